/*
 * Checks how rows of a Lua table become typed C++ records: how each column is converted, when a
 * whole row counts as missing, and how long a result is kept. Two small record types describe a
 * table that the fixture's script creates under TableData. The tests write rows in Lua and read
 * them back through GameTableManager, mostly by a helper that takes a fresh id each time, so that
 * a kept result can't answer for a new row.
 */
#include "script/tables/building_records.h"
#include "script/tables/combat_records.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/item_records.h"
#include "script/tables/map_records.h"
#include "script/tables/role_records.h"
#include "script/tables/system_records.h"
#include "script/tables/world_unit_records.h"
#include "tests/support/game_test.h"

namespace qx::Data {

struct _PartSpecimen : SubRecord {
  QX_COLUMN(int, Count);
  QX_COLUMN(OptionalText, Name);
};

struct Specimen : Record<Specimen> {
  QX_COLUMN(int, _Whole);
  QX_COLUMN(float, _Real);
  QX_COLUMN(Text, _Text);
  QX_COLUMN(List<int>, _List);
  QX_COLUMN(ById<_PartSpecimen>, _Parts);
};

namespace {

class TablesTest : public GameTest {
 protected:
  TablesTest() {
    // The metatable supplies the columns that a row leaves out, so a test writes just the one it
    // is about.
    StartGame(R"(
      TableData = {Specimen = {}}
      local defaults = {_Whole = 1, _Real = 1, _Text = "", _List = {}, _Parts = {}}
      function Row(id, row) TableData.Specimen[id] = setmetatable(row, {__index = defaults}) end)");
  }

  // The doubled braces leave one Lua table: a first call with "_Whole = 5" runs Row(1, {_Whole =
  // 5}). Ids count up from 1 in each test, which the tests that name ids rely on.
  std::shared_ptr<const Specimen> RowOf(std::string_view columns) {
    Lua(fmt::format("Row({}, {{{}}})", ++last_id_, columns));
    return GameTableManager::GetData<Specimen>(last_id_);
  }

  int last_id_ = 0;
};

TEST_F(TablesTest, EveryValuePassesThroughItsText) {
  // A fraction, or 2^31, one more than an int holds, reads as 0 and leaves the row valid.
  for (const auto& [value, whole] :
       {std::pair{"-7", -7}, {"' 42 '", 42}, {"2.5", 0}, {"2^31", 0}, {"true", 0}}) {
    EXPECT_EQ(RowOf(fmt::format("_Whole = {}", value))->_Whole, whole) << value;
  }
  for (const auto& [value, text] :
       {std::pair{"3", "3"}, {"2.5", "2.5"}, {"1e20", "1E+20"}, {"0.00001", "1E-05"}, {"true", "True"}}) {
    EXPECT_EQ(RowOf(fmt::format("_Text = {}", value))->_Text, text);
  }
  EXPECT_EQ(RowOf("_Real = '1,000.5'")->_Real, 1000.5f);
  EXPECT_EQ(RowOf("_Real = 'many'")->_Real, 0);
  EXPECT_THAT(RowOf("_List = {1, '2'}")->_List, ElementsAre(1, 2));
  const _PartSpecimen part = RowOf("_Parts = {[4] = {Count = 2}}")->_Parts.at(4);
  EXPECT_EQ(std::pair(part.Count, part.Name), std::pair(2, OptionalText()));
}

TEST_F(TablesTest, AMalformedRowIsMissingAndReadAgainNextTime) {
  // Inside a list or a part, a fraction costs the whole row instead. In the last case the keys 1
  // and '1' both give id 1.
  for (const char* columns : {"_List = {1, 2.5}", "_List = 1", "_Parts = {{Count = 1.5}}", "_Parts = {3}",
                              "_Parts = {[1] = {}, ['1'] = {}}"}) {
    EXPECT_EQ(RowOf(columns), nullptr) << columns;
  }
  // Written without Row, this has no defaults behind it.
  Lua("TableData.Specimen[50] = {_Whole = 1}");
  EXPECT_EQ(GameTableManager::GetData<Specimen>(50), nullptr);
  Lua("Row(50, {})");
  EXPECT_NE(GameTableManager::GetData<Specimen>(50), nullptr);
}

TEST_F(TablesTest, RowsAndMissesAreKeptUntilTheScriptsRestart) {
  const auto first = RowOf("_Whole = 5");
  // This miss is kept, so the list below still pairs 2 with null, while id 3, not asked for
  // before, is read.
  EXPECT_EQ(GameTableManager::GetData<Specimen>(2), nullptr);
  Lua("Row(1, {}) Row(2, {}) Row(3, {}) TableData.Specimen.length = 3");
  EXPECT_EQ(GameTableManager::GetData<Specimen>(1), first);
  EXPECT_THAT(
      *GameTableManager::GetDataList<Specimen>(),
      ElementsAre(testing::Pair(1, first), testing::Pair(2, nullptr), testing::Pair(3, testing::NotNull())));
  EXPECT_NE(ErrorOf(GameTableManager::GetDataList<Audio>), "");

  Lua("LuaKernelProxy.ResetLuaKernel(0, 0)");
  Step();
  Lua("Row(1, {}) Row(2, {})");
  // The restart drops both the kept 5 and the kept miss.
  EXPECT_EQ(GameTableManager::GetData<Specimen>(1)->_Whole, 1);
  EXPECT_NE(GameTableManager::GetData<Specimen>(2), nullptr);
}

}  // namespace
}  // namespace qx::Data
