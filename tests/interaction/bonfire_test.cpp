/*
 * Places orders of food on a bonfire and checks what its slots show as the server clock moves on.
 * An order enters through BonfireUnitComponent, whose visual puts a model on each food point and
 * exchanges raw for cooked once the order's ripe time has passed. Models and answers arrive late,
 * so the tests call Load before they look. Several tests remove or replace orders while a model or
 * the whole body is still loading. Others follow taps, the get button and the search for a free
 * slot out to the scripts.
 */
#include "interaction/bonfire_node_point.h"
#include "interaction/bonfire_unit_component.h"
#include "net/server_time.h"
#include "tests/units/units_test.h"

namespace qx {
namespace {

constexpr const char* kRaw = "Items/Food/RawMeat";
constexpr const char* kCooked = "Items/Food/CookedMeat";

// The sample's bonfire: slot 1 with food points 2 and 1 in that order, slot 2 with 1 and 2, slot 3 with one.
class BonfireTest : public UnitsTest {
 protected:
  BonfireTest() {
    // The ripe times in these tests are read against this clock: 900 is already past, 1030 is half
    // a minute off, and 2000 is not reached.
    ServerTimeManager::Instance().SetServerTime(1000);
    unit_ = &Create<WorldUnit>(7, Model("Items/Bonfire"), {2, 0, 0});
    bonfire_ = static_cast<BonfireUnitComponent*>(unit_->AddUnitComponent(WorldUnitComponentType::Bonfire));
    Load(*unit_);
  }

  BonfireUnitComponentVisual& Visual() const {
    return *dynamic_cast<BonfireUnitComponentVisual*>(bonfire_->ComponentVisual());
  }
  // Searches by the slot's own number, so callers need not know the order of the array.
  BonfireNodePoint& Slot(int number) const {
    for (const auto& slot : Visual().mBonfireNodePointArr) {
      if (slot->mCurrentIndex == number) return *slot;
    }
    throw Error("no slot {}", number);
  }
  // The model shown on each of the slot's food points, or "-".
  std::string Shown(int number) const {
    std::string shown;
    for (const auto& point : Slot(number).mParentObjList) {
      const std::string& name = point->ChildCount() == 0 ? "-" : point->Child(0).Name();
      // Cuts the name at the first bracket, so that a suffix on an instance does not matter; a
      // name without one is kept whole. Each point adds a trailing space, also after the last.
      shown += name.substr(0, name.find('('));
      shown += ' ';
    }
    return shown;
  }
  void Cook(int slot, std::vector<int> points, double ripe_time) {
    // The turn, offset and scale are fixed here; the first test checks them on the piece that is
    // shown.
    bonfire_->AddBonfireItem(slot, std::move(points), {0, 90, 0}, {0, 0.05f, 0}, 2, kRaw, kCooked, "Sparks",
                             "Sparks", ripe_time);
    Load(*unit_);
  }
  void Pass(double seconds) {
    // The clock moves first, then a few frames let the fire notice it, and Load brings in the
    // cooked model that this may ask for.
    ServerTimeManager::Instance().SetServerTime(ServerTimeManager::Instance().GetServerTime() + seconds);
    Step(3);
    Load(*unit_);
  }

  WorldUnit* unit_ = nullptr;
  BonfireUnitComponent* bonfire_ = nullptr;
};

TEST_F(BonfireTest, ShowsAnOrderRawOnItsFoodPointsAndCookedOnceItsTimeHasPassed) {
  ASSERT_TRUE(Visual().CurrentIsInit);
  EXPECT_FALSE(Slot(1).Object().IsActiveSelf());
  Script("ripened = 0");
  bonfire_->SetOrderRipeChangeCallBack([] { Script("ripened = ripened + 1"); });
  Load(*unit_);

  // Slot 1 has two food points, so point 3 is refused with a log entry while 1 and 2 still get
  // their food.
  Cook(1, {1, 3, 2}, 1030);
  EXPECT_TRUE(WasLogged("AddBonfireItem mParentObjList is null or index > Count"));
  EXPECT_EQ(Shown(1), "RawMeat RawMeat ");
  const SceneObject& piece = Slot(1).mParentObjList[0]->Child(0);
  EXPECT_THAT(piece.LocalPosition(), IsNear(Vector3(0, 0.05f, 0)));
  EXPECT_THAT(piece.LocalScale(), IsNear(Vector3(2)));
  EXPECT_NEAR(piece.LocalEulerAngles().y, 90, 1e-3f);
  // One receiver for each piece shown. The count is the same after cooking, so the raw pieces must
  // give theirs up when they are replaced.
  EXPECT_EQ(ObjectOnClickMonitor::Instance()->CurrentReceiverOnClick.size(), 2u);
  EXPECT_EQ(Visual().GetRipeOrderTransList().size(), 0u);

  // The clock reads 1010, short of 1030; the next step of 30 takes it to 1040.
  Pass(10);
  EXPECT_EQ(Shown(1), "RawMeat RawMeat ");
  Pass(30);
  EXPECT_EQ(Shown(1), "CookedMeat CookedMeat ");
  // Called once for the order, not once for each of its two pieces.
  EXPECT_EQ(Script("return ripened").ToText(), "1");
  EXPECT_EQ(ObjectOnClickMonitor::Instance()->CurrentReceiverOnClick.size(), 2u);
  const auto ripe = Visual().GetRipeOrderTransList();
  ASSERT_EQ(ripe.size(), 1u);
  EXPECT_EQ(ripe[0].RipeOrderIndex, 1);
  EXPECT_EQ(ripe[0].RipeOrderTransform, Slot(1).mParentObjList[0]);
  TakeErrors();
}

TEST_F(BonfireTest, AnOrderThatIsAlreadyCookedNeverCallsTheRipeCallback) {
  Script("ripened = 0");
  bonfire_->SetOrderRipeChangeCallBack([] { Script("ripened = ripened + 1"); });
  // Ripe since 900 on a clock that reads 1000, so the cooked model comes first and nothing changes
  // that could be reported.
  Cook(3, {1}, 900);
  Pass(1);
  EXPECT_EQ(Shown(3), "CookedMeat ");
  EXPECT_EQ(Script("return ripened").ToText(), "0");
  // A slot with one food point shows its order on itself.
  EXPECT_EQ(Visual().GetRipeOrderTransList().at(0).RipeOrderTransform, Handle(&Slot(3).Object()));

  // Removal must also take the tap receivers away, or a tap could still reach food that is gone.
  bonfire_->RemoveBonfireItem(3);
  Load(*unit_);
  Step();
  EXPECT_EQ(Shown(3), "- ");
  EXPECT_FALSE(Slot(3).Object().IsActiveSelf());
  EXPECT_THAT(ObjectOnClickMonitor::Instance()->CurrentReceiverOnClick, IsEmpty());
}

TEST_F(BonfireTest, TapsAndTheGetButtonTellTheScriptsOfTheSlot) {
  // Writes each event as unit, kind and slot. The slot is read from index 0 or, failing that,
  // index 1.
  Script(
      "taps = {} require('Arena.UnitEventProxy').clicked:Connect(function(id, kind, parameters) "
      "table.insert(taps, tostring(id) .. ':' .. kind .. ':' .. tostring(parameters[0] or parameters[1])) "
      "end)");
  Cook(2, {1, 2}, 2000);
  Cook(3, {1}, 900);
  // A tap is reported for a slot whose food is still raw, unlike the get button.
  Slot(2).GetBonfireItem()->OnClick();
  bonfire_->OnBonfireGetBtnClick();  // Only the ripe slot counts.
  Load(*unit_);
  EXPECT_EQ(Script("return table.concat(taps, ' ')").ToText(), "7:4:2 7:4:3");
}

TEST_F(BonfireTest, ScriptsReachItThroughItsUnit) {
  // The ripe time of 999 is one second before the clock, so the order is in the ripe list without
  // any waiting.
  Script(
      "local bonfire = UnitManager.Instance:GetUnitByDig(7):GetUnitComponent(WorldUnitComponentType.Bonfire) "
      "bonfire:AddBonfireItem(3, {1}, Vector3.New(0, 0, 0), Vector3.New(0, 0, 0), 1, 'Items/Food/RawMeat', "
      "'Items/Food/CookedMeat', '', '', 999) "
      "bonfire:GetRipeOrderTransList(function(ripe) "
      "  found = ripe.Count .. ':' .. ripe[0].RipeOrderIndex .. ':' .. ripe[0].RipeOrderTransform.name end)");
  Load(*unit_);
  EXPECT_EQ(Script("return found").ToText(), "1:3:Slot_3");
}

TEST_F(BonfireTest, FindsTheFreeSlotNearestToThePlayerOrTheNextOneRoundTheFire) {
  // Starts at -2 so that an answer of -1, meaning no slot, differs from no answer at all.
  Script("free = -2");
  const auto ask = [&] {
    bonfire_->GetEmptyIndex([](int index) { Script(fmt::format("free = {}", index)); });
    Load(*unit_);
    return Script("return free").ToText();
  };
  EXPECT_EQ(ask(), "-1");  // No local player.
  // The fire stands at x = 2, so the player is 0.6 m to one side of it, nearest to slot 3. Once
  // that is taken the search wraps round to slot 1.
  Create<LocalCharactor>(1, CharacterModels(), {2.6f, 0, 0});
  EXPECT_EQ(ask(), "3");
  Cook(3, {1}, 2000);
  EXPECT_EQ(ask(), "1");
  Cook(1, {1}, 2000);
  Cook(2, {1}, 2000);
  EXPECT_EQ(ask(), "-1");
}

TEST_F(BonfireTest, AnOrderRemovedBeforeItsModelHasArrivedLeavesTheSlotFreeForTheNext) {
  BonfireNodeData order{.Index = 2, .DisplayNum = {1, 2}, .ModelPath = kRaw, .RipeModelPath = kCooked};
  order.RipeTime = 2000;
  // Goes straight to the visual, with no Load before the removal, so the model is still on its way
  // when its order disappears.
  Visual().AddBonfireItem(order, {});
  Visual().RemoveBonfireItem(2);
  Load(*unit_);
  EXPECT_EQ(Shown(2), "- - ");
  // The second order is cooked and the first was raw, so a late model from the first would show up
  // as RawMeat.
  order.RipeTime = 900;
  Visual().AddBonfireItem(order, {});
  Load(*unit_);
  EXPECT_EQ(Shown(2), "CookedMeat CookedMeat ");
}

TEST_F(BonfireTest, FoodRemovedBeforeTheModelHasLoadedNeverShows) {
  // The body streams out, and orders come and go before it streams in again.
  const Handle<SceneObject> body = Visual().VisualMainObj();
  // From here on the component has no slots to fill and must keep the orders itself.
  Visual().OnTemplateUnLoad(body);
  for (int slot : {1, 2}) Cook(slot, {1, 2}, 2000);
  bonfire_->RemoveBonfireItem(1);
  Load(*unit_);
  // Loading models must not bring the body back; only OnTemplateLoad does.
  ASSERT_FALSE(Visual().CurrentIsInit);
  Visual().OnTemplateLoad(body);
  Load(*unit_);
  ASSERT_TRUE(Visual().CurrentIsInit);
  // Slot 1 was ordered and removed while the body was away, so only the order for slot 2 may be
  // replayed.
  EXPECT_TRUE(Slot(1).mBonfireItemList.empty());
  EXPECT_FALSE(Slot(1).Object().IsActiveSelf());
  EXPECT_EQ(Shown(2), "RawMeat RawMeat ");
}

TEST_F(BonfireTest, RefusesOrdersForSlotsThatItHasNot) {
  Cook(4, {1}, 2000);
  EXPECT_TRUE(WasLogged("AddBonfireItem BonfireItemArr is nil or length < index"));
  bonfire_->AddBonfireItem(1, {1}, kZero, kZero, 1, "", kCooked, "", "", 2000);
  Load(*unit_);
  EXPECT_TRUE(WasLogged("AddBonfireItem modelPath is null"));
  // A name with an underscore but no number after it gives 0; a name without an underscore gives
  // -1.
  EXPECT_EQ(BonfireNodePoint::GetNameIndex("FoodPoint_x"), 0);
  EXPECT_EQ(BonfireNodePoint::GetNameIndex("FoodPoint"), -1);
  TakeErrors();
}

}  // namespace
}  // namespace qx
