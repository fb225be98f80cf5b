/*
 * Checks the message classes that C++ and Lua share: how scripts find fields by hashed key, how
 * values convert, when validity flags rise, and how objects and arrays are shared between the two
 * sides. The fixture publishes the keys to Lua as the table K and the families as I, and the tests
 * run short scripts on these and compare results or error texts. The last tests look at access by
 * name from C++ and at turning a script's message into one for the host.
 */
#include <set>

#include "net/lua_to_host_message_convert.h"
#include "protocol/account/activity.script.h"
#include "protocol/items/asset_use_item.script.h"
#include "protocol/items/building.script.h"
#include "protocol/message_class.h"
#include "protocol/world/map_logic.host.h"
#include "protocol/world/map_logic.script.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using namespace Network::Info;

// Pins the hash at compile time. Scripts pass these numbers, so a changed hash would make them
// miss their fields.
static_assert(FieldKey("_x") == 0xCE02B7F1 && FieldKey("_id") == 0xC2B24CE7 &&
              FieldKey("_pos") == 0x163705E0);
// Names that differ only in case have different keys.
static_assert(FieldKey("_inst_Id") == 0x88AC87C8 && FieldKey("_inst_id") == 0x33BDF468);
static_assert(FieldKey("_liquid_collector_unit") == 0x9187F6C3);

class Messages : public EngineTest {
 protected:
  Messages() {
    // A key depends on the name alone, so a name found in several classes just stores the same
    // number again.
    lua::Value key = RunScript("return function(name, key) K = K or {} K[name] = key end");
    for (const MessageClass* type : PublishedMessageClasses()) {
      for (const MessageField& field : type->fields) key.Call(field.name, FieldKey(field.name));
    }
    // A global, because each RunScript call is a chunk of its own and would not see another's
    // locals.
    RunScript("I = Network.Info");
  }
};

TEST_F(Messages, ScriptsSeeThePublishedFamiliesAndNoFlags) {
  EXPECT_EQ(RunScript("local n = 0 for _ in pairs(I) do n = n + 1 end return n").As<int>(), 38);
  // The chain yields the first value that is neither nil nor false, so one family or flag that is
  // visible and set fails the test.
  EXPECT_FALSE(
      RunScript("return I.PROTO_VISION_LOGIC or I.PROTO_EMAIL or I.PROTO_FOG.TCM_FOG_UPDATE.New()._x_valid"));
  EXPECT_EQ(RunScript("return I.PROTO_MAP_FLAG.TMapFlag.New()").ToText(),
            "Network.Info.PROTO_MAP_FLAG.TMapFlag");
  // The constructor takes no arguments and refuses extra ones instead of ignoring them.
  EXPECT_THAT(ErrorOf([&] { RunScript("I.PROTO_MAP_FLAG.TMapFlag.New(1)"); }),
              HasSubstr("invalid arguments to ctor method: Network.Info.PROTO_MAP_FLAG.TMapFlag.New"));

  for (const MessageClass* type : PublishedMessageClasses()) {
    // Keys need to be unique only within a class, since a lookup searches the fields of one class.
    // Two fields with one key could not be told apart.
    std::set<uint32_t> keys;
    for (const MessageField& field : type->fields) EXPECT_TRUE(keys.insert(field.key).second) << field.name;
  }
  EXPECT_TRUE(PROTO_MAP_LOGIC::TWorldUnit::kClass.Find(0x78A58B15));
  EXPECT_TRUE(PROTO_ACTIVITY::TNOTICE::kClass.Find(FieldKey("_template")));
}

TEST_F(Messages, ValuesConvertOrAreRefused) {
  // Halves round to the even neighbour, and the range is checked after rounding: 2.5 gives 2, 3.5
  // gives 4, -0.4 gives 0, but -0.6 becomes -1 and overflows an unsigned field. In the same way
  // 2147483647.5 rounds up to 2147483648, one too many for a signed one. 9007199254740993 is 2^53
  // + 1, which a Lua number cannot hold, so it comes as a string. A key that the class lacks is no
  // error: the value is dropped and reads back as nil.
  const struct {
    const char *type, *field, *value, *result;
  } cases[] = {
      {"MAIN.TRoleInfo", "_Level", "2.5", "2"},
      {"MAIN.TRoleInfo", "_Level", "3.5", "4"},
      {"MAIN.TRoleInfo", "_Level", "-0.4", "0"},
      {"MAIN.TRoleInfo", "_Level", "-0.6", "overflow"},
      {"MAIN.TRoleInfo", "_Level", "4294967295", "4294967295"},
      {"MAIN.TRoleInfo", "_Level", "4294967296", "overflow"},
      {"MAIN.TRoleInfo", "_Level", "0/0", "overflow"},
      {"MAIN.TRoleInfo", "_Level", "' +12 '", "12"},
      {"MAIN.TRoleInfo", "_Level", "'-1'", "overflow"},
      {"MAIN.TRoleInfo", "_Level", "'1.5'", "format"},
      {"MAIN.TRoleInfo", "_Level", "true", "1"},
      {"MAIN.TRoleInfo", "_Level", "{}", "invalid cast"},
      {"MAIN.TRoleInfo", "_CreateTime", "UInt64.New('18446744073709551615')", "18446744073709551615"},
      {"MAIN.TRoleInfo", "_CreateTime", "'9007199254740993'", "9007199254740993"},
      {"MAIN.TRoleInfo", "_CreateTime", "Int64.New(-1)", "overflow"},
      {"MAIN.TRoleInfo", "_CreateTime", "2^64", "overflow"},
      {"MAIN.TRoleInfo", "_GuideFinish", "' TRUE '", "true"},
      {"MAIN.TRoleInfo", "_GuideFinish", "0", "false"},
      {"MAIN.TRoleInfo", "_GuideFinish", "'yes'", "format"},
      {"MAIN.TRoleInfo", "_RoleName", "nil", "nil"},
      {"MAIN.TRoleInfo", "_RoleName", "''", ""},
      {"MAIN.TRoleInfo", "_RoleName", "12", "12"},
      {"MAIN.TRoleInfo", "_RoleName", "false", "False"},
      {"MAIN.TRoleInfo", "_RoleName", "I.PROTO_MAIN.TEquip.New()", "Network.Info.PROTO_MAIN.TEquip"},
      {"MAIN.TRoleInfo", "_ShapeInfo", "'é'", "é"},
      {"MAIN.TRoleInfo", "_ShapeInfo", "1", "invalid cast"},
      {"MAIN.TRoleInfo", "_Equips", "{}", "invalid cast"},
      {"MAIN.TRoleInfo", "_x", "1", "nil"},
      {"MAIN.Position", "_x", "'0.25'", "0.25"},
      {"MAIN.Position", "_x", "' -1.5e2 '", "-150"},
      {"MAIN.Position", "_x", "'inf'", "format"},
      {"MAIN.Position", "_x", "'-Infinity'", "format"},
      {"MAIN.Position", "_x", "'nan'", "format"},
      {"MAIN.Position", "_x", "'nan(1)'", "format"},
      {"MAIN.TSM_QUERY_POS", "_pos", "I.PROTO_MAP_LOGIC.Position.New()", "invalid cast"},
      {"REBORN.TDamage", "_value", "-2147483648", "-2147483648"},
      {"REBORN.TDamage", "_value", "2147483647.5", "overflow"},
  };
  // The result is either the field's text or the reason cut from the error, the letters and spaces
  // between "SetValue: " and the next colon. Without tostring, a field that reads nil or false
  // would fall through to the branch for errors.
  for (const auto& [type, field, value, result] : cases) {
    // The key goes in unsigned and is read back signed.
    const lua::Value outcome = RunScript(fmt::format(R"(
      local message, key = I.PROTO_{}.New(), K.{}
      local ok, problem = pcall(message.SetValue, message, key, {})
      return ok and tostring(message:GetValue(bit.tobit(key))) or problem:match('SetValue: ([%a ]+):'))",
                                                     type, field, value));
    EXPECT_EQ(outcome.ToText(), result) << field << " = " << value;
  }
}

// A number stored under a number key takes a shorter way than other values and keys, and both must read the
// key alike: by its low 32 bits once truncated, from a number, a numeric string or a 64-bit integer.
TEST_F(Messages, SetValueReadsEveryFormOfAKeyAlikeWhateverTheValue) {
  // Truncation comes first, so k + 0.5 is still k while k - 0.25 becomes k - 1. Adding or taking
  // away 2^32 leaves the low 32 bits alone, and so does 2^52, a multiple of it. NaN, infinity and
  // 2^64 name no field. K._value is a sound key, but of a field that neither class here has.
  const struct {
    const char* key;
    bool names_the_field;
  } cases[] = {
      {"k", true},
      {"bit.tobit(k)", true},
      {"k + 0.5", true},
      {"k - 0.25", false},
      {"k + 2^32", true},
      {"k - 2^32", true},
      {"k + 2^52", true},
      {"-k", false},
      {"tostring(k)", true},
      {"' ' .. k .. ' '", true},
      {"string.format('0x%x', k)", true},
      {"Int64.New(bit.tobit(k))", true},
      {"UInt64.New(tostring(k))", true},
      {"0/0", false},
      {"1/0", false},
      {"2^64", false},
      {"'0'", false},
      {"K._value", false},
  };
  // The key's text is put in twice and evaluated anew each time, first with k as the key of _Level
  // and then as that of _x. Doubled braces are literal ones for the formatter.
  for (const auto& [key, names_the_field] : cases) {
    // A whole number, a number that the field rounds, and a numeric string.
    const lua::Value outcome = RunScript(fmt::format(R"(
      local k, results = K._Level, {{}}
      for _, value in ipairs({{7, 2.5, '9'}}) do
        local message = I.PROTO_MAIN.TRoleInfo.New()
        message:SetValue({}, value)
        results[#results + 1] = tostring(message._Level)
      end
      local position = I.PROTO_MAP_LOGIC.Position.New()
      k = K._x
      position:SetValue({}, 0.5)
      results[#results + 1] = tostring(position._x)
      return table.concat(results, ' '))",
                                                     key, key));
    // 2.5 is stored as 2 by the rounding to even. A key that names nothing raises no error, and
    // the four fields keep their zeros.
    EXPECT_EQ(outcome.ToText(), names_the_field ? "7 2 9 0.5" : "0 0 0 0") << key;
  }
}

TEST_F(Messages, OnlySetValueAndNewArrSetFlags) {
  // Plain assignment stores 3 in _layer but raises no flag, and neither does setting nil. Setting
  // -1 fails and leaves the 5 in _level, yet raises its flag, so the flag does not prove that a
  // conversion succeeded. A zero counts as a value. NewArr refuses lengths below 0 or above 65536
  // before it touches the field.
  const auto piece = RunScript(R"(
    local piece = I.PROTO_BUILDING.PIECE_INFO.New()
    piece._layer = 3
    piece:SetValue(K._dataID, nil)
    piece._level = 5
    pcall(piece.SetValue, piece, K._level, -1)
    piece:SetValue(K._attach, 0)
    assert(not pcall(piece.NewArr, piece, K._piece_link_infos, -1))
    assert(not pcall(piece.NewArr, piece, K._piece_link_infos, 65537))
    return piece)")
                         .As<std::shared_ptr<PROTO_BUILDING::PIECE_INFO>>();
  EXPECT_EQ(piece->_layer, 3);
  EXPECT_EQ(piece->_level, 5);
  EXPECT_FALSE(piece->_layer_valid || piece->_dataID_valid || piece->_piece_link_infos_valid);
  EXPECT_TRUE(piece->_level_valid && piece->_attach_valid);
  // Length zero makes an empty array, which is not the same as having none.
  piece->NewArr(FieldKey("_piece_link_infos"), 0);
  EXPECT_TRUE(piece->_piece_link_infos_valid && piece->_piece_link_infos);
  // The largest length allowed; it replaces the empty array.
  piece->NewArr(FieldKey("_piece_link_infos"), 65536);
  EXPECT_EQ(piece->_piece_link_infos->size(), 65536u);
}

// Lua paces its collector by the memory it knows of. If it counted only the small userdata, a
// hundred dropped arrays could pile up before it ran. The weak keys let the script count the
// pieces not yet collected without keeping them alive.
TEST_F(Messages, ArraysOfDroppedMessagesGoAboutAsSoonAsTheyWouldInTheScriptsOwnMemory) {
  // Each array takes a megabyte behind a userdata of a few dozen bytes.
  const int most_alive = RunScript(R"(
    local alive, most = setmetatable({}, {__mode = "k"}), 0
    for i = 1, 100 do
      local piece = I.PROTO_BUILDING.PIECE_INFO.New()
      piece:NewArr(K._piece_link_infos, 65536)
      alive[piece] = true
      local count = 0
      for _ in pairs(alive) do count = count + 1 end
      most = math.max(most, count)
    end
    return most)")
                             .As<int>();
  // Not 1, because the current piece is still in use and the collector works in steps behind the
  // allocations.
  EXPECT_LE(most_alive, 4);
}

TEST_F(Messages, RecordsAndArraysAreSharedByReference) {
  // With no array in _part, writing an element does nothing, and NewArr does nothing for _pos,
  // which is not an array field. After list takes the array from item, an element written through
  // one is seen through the other. Of the indices -1, 1 and 2 only 1 lies within the length of 2,
  // and the others are ignored without an error. A class of the same name from another family is
  // refused, as is an array of another element class, and the failed calls leave the stored
  // element as it was.
  RunScript(R"(
    local C = I.PROTO_ASSET_CONTAINER
    local item, part, list = C.TSM_ITEM.New(), C.TSM_ITEM.New(), C.TCM_DELETE_ITEM.New()
    item:SetArrValue(K._part, 0, part)
    item:NewArr(K._pos, 2)
    assert(item:GetValue(K._part) == nil and item:GetArrLength(K._part) == 0 and item:GetArrLength(K._pos) == 0)

    item:NewArr(K._part, 2)
    list:SetValue(K._item, item:GetValue(K._part))
    for _, index in ipairs({-1, 1, 2}) do item:SetArrValue(K._part, index, part) end
    assert(list._item.Length == 2 and list:GetArrValue(K._item, 1) == part)
    assert(tostring(list._item) == "Network.Info.PROTO_ASSET_CONTAINER.TSM_ITEM[]")
    assert(list:GetArrValue(K._item, 0) == nil and list:GetArrValue(K._item, 2) == nil)

    assert(not pcall(item.SetArrValue, item, K._part, 1, I.PROTO_ASSET_ITEM_STORE.TSM_ITEM.New()))
    local ok, problem = pcall(item.SetValue, item, K._item_param, list._item)
    assert(problem:find("does not convert to Network.Info.PROTO_ASSET_CONTAINER.TSM_ITEM_PARAM[]", 1, true))
    assert(not pcall(item.SetValue, list, K._pos, 1))
    assert(item._part[1] == part))");
}

TEST_F(Messages, AccessorsNameWhatTheyFoundInPlaceOfTheirObject) {
  // These are globals so that the chunks of the cases below can use them. The helper insists that
  // the call fails and returns the error text.
  RunScript(R"(
    B = I.PROTO_BUILDING
    home, piece = B.TSM_HOME_INFO.New(), B.PIECE_INFO.New()
    function why(...) local ok, problem = pcall(...) assert(not ok) return problem end)");
  // The error describes what stood in the object's place: another message by its C++ class, nil
  // and numbers by their value, and tables and foreign userdata by their Lua type. The method is
  // named in Lua's dotted form and the expected class in C++ form.
  const struct {
    const char *call, *error;
  } cases[] = {
      {"B.PIECE_INFO.SetValue(home, K._layer, 1)",
       "Network.Info.PROTO_BUILDING.PIECE_INFO.SetValue: argument 1: expected "
       "Network::Info::PROTO_BUILDING::PIECE_INFO but found Network::Info::PROTO_BUILDING::TSM_HOME_INFO"},
      {"B.PIECE_INFO.SetValue(nil, K._layer, 1)",
       "Network.Info.PROTO_BUILDING.PIECE_INFO.SetValue: argument 1: expected "
       "Network::Info::PROTO_BUILDING::PIECE_INFO but found nil"},
      {"B.PIECE_INFO.GetValue(5, K._layer)",
       "Network.Info.PROTO_BUILDING.PIECE_INFO.GetValue: argument 1: expected "
       "Network::Info::PROTO_BUILDING::PIECE_INFO but found 5"},
      {"B.TSM_HOME_INFO.SetArrValue(Vector3.New(1, 2, 3), K._piece_info, 0, piece)",
       "Network.Info.PROTO_BUILDING.TSM_HOME_INFO.SetArrValue: argument 1: expected "
       "Network::Info::PROTO_BUILDING::TSM_HOME_INFO but found table"},
      {"B.PIECE_INFO.NewArr(newproxy(), K._piece_link_infos, 1)",
       "Network.Info.PROTO_BUILDING.PIECE_INFO.NewArr: argument 1: expected "
       "Network::Info::PROTO_BUILDING::PIECE_INFO but found userdata"},
  };
  // The call sits inside a Lua function on the first line of its chunk, which is the position that
  // the prefix reports.
  for (const auto& [call, error] : cases)
    EXPECT_EQ(RunScript(fmt::format("return why(function() {} end)", call)).As<std::string>(),
              fmt::format("chunk:1: {}", error));
}

TEST_F(Messages, OfSeveralWrongArgumentsTheFirstIsNamed) {
  RunScript(R"(
    B = I.PROTO_BUILDING
    home, piece = B.TSM_HOME_INFO.New(), B.PIECE_INFO.New()
    function why(...) local ok, problem = pcall(...) assert(not ok) return problem end)");
  // The key is argument 2 because the object itself is argument 1. Numeric strings do pass as
  // keys, but this text is no number.
  constexpr const char* kKey = "argument 2: expected an integer in range but found string";
  // Checking goes from left to right. A bad index is named only once the key is good, and the
  // table given to SetValue is not reached while the key is bad.
  const struct {
    const char *call, *error;
  } cases[] = {
      {"home:SetArrValue('key', 'index', piece)", kKey},
      {"home:SetArrValue(K._piece_info, 'index', piece)", "argument 3: expected a number but found string"},
      {"home:GetArrValue('key', 'index')", kKey},
      {"piece:NewArr('key', 'length')", kKey},
      {"piece:SetValue('key', {})", kKey},
  };
  // Only the ending is compared, since the start varies with the class and method.
  for (const auto& [call, error] : cases)
    EXPECT_THAT(RunScript(fmt::format("return why(function() {} end)", call)).As<std::string>(),
                ::testing::EndsWith(error))
        << call;
}

// Each state's constructors and finalisers keep to the state's own record of which userdata stands for which
// object, however the two states' objects come and go.
TEST_F(Messages, EachStateFindsTheUserdataOfItsOwnMessagesThroughTheOtherStatesCollections) {
  // Declared before the function taken from it, so it is destroyed after that function's handle.
  lua::State other;
  // The key is written into the script as a number, because the second state has no table K. The
  // message holds all fifty pieces on the C++ side, while the Lua table holds their userdata.
  // After the first collection each piece must come back as the very same userdata. Then the even
  // ones are dropped from the table and collected, though their objects live on in the array, and
  // the odd ones must still be found. rawequal compares identity and bypasses any metamethod.
  const std::string script = fmt::format(R"(
    local B, list = Network.Info.PROTO_BUILDING, {}
    return function(round)
      local home = B.TSM_HOME_INFO.New()
      home:NewArr(list, 50)
      local pieces = {{}}
      for i = 0, 49 do
        pieces[i] = B.PIECE_INFO.New()
        home:SetArrValue(list, i, pieces[i])
      end
      collectgarbage()
      for i = 0, 49 do
        if not rawequal(home:GetArrValue(list, i), pieces[i]) then return "piece " .. i .. " in round " .. round end
      end
      for i = 0, 49, 2 do pieces[i] = nil end
      collectgarbage()
      for i = 1, 49, 2 do
        if not rawequal(home:GetArrValue(list, i), pieces[i]) then return "kept piece " .. i .. " in round " .. round end
      end
      return "whole"
    end)",
                                         FieldKey("_piece_info"));
  const lua::Value ours = RunScript(script), theirs = other.Run(script);
  // The rounds alternate, so each state collects its leftovers while the other has records of its
  // own. Stopping at the first failure keeps the piece and round it names in view.
  for (int round = 0; round < 20; ++round) {
    ASSERT_EQ(ours.Call<std::string>(round), "whole");
    ASSERT_EQ(theirs.Call<std::string>(round), "whole");
  }
}

// No Lua state is needed here. The number becomes text without a decimal point, and a name in the
// wrong case matches no field and is passed over without an error.
TEST(NameKeyedMessages, TakeExactNames) {
  PROTO_ASSET_USE_ITEM::TSM_USE_ITEM message;
  message.SetValue("_role_id", 42.0);
  message.SetValue("_USE_EVENT", 1.0);
  EXPECT_EQ(message._role_id, "42");
  EXPECT_FALSE(message._use_event_valid);
}

TEST_F(Messages, AMoveFromScriptsConvertsOnlyWhenItIsWhole) {
  // Reads the global again on each call, so changes made by scripts in between are seen.
  const auto parse = [&](int command) {
    return LuaToHostMessageConvert::Parse(101, command, RunScript("return move").As<AnyRef>());
  };
  // The terminal position is present and the target position is not, so the error has to name the
  // latter.
  RunScript(R"(
    M = I.PROTO_MAP_LOGIC
    move = M.TSM_TARGETMOVE.New()
    move._object_movedata = M.TargetMoveData.New()
    move._object_movedata._terminal_pos = M.Position.New())");
  EXPECT_THAT(ErrorOf([&] { parse(3); }), HasSubstr("_target_pos"));
  RunScript("move._object_movedata._target_pos = M.Position.New() move._object_movedata._target_pos._z = 9");
  // The cast is to a reference, so a message of another type throws instead of giving null. The
  // parsed message lives until the end of the statement, long enough to read from it.
  EXPECT_EQ(dynamic_cast<ProtoMapLogic::TsmTargetmove&>(*parse(3)).object_movedata().target_pos().z(), 9);
  // The same object under another command gives null, not an error.
  EXPECT_EQ(parse(4), nullptr);
}

}  // namespace
}  // namespace qx
