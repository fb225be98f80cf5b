/*
 * Checks the Lua codec against the protobuf library, with the compiled schema as common ground.
 * The fixture hands the schema to the script, and the first test builds the same types from it in
 * C++. Messages filled by Populate are serialized by the library, decoded and encoded again by
 * Lua, and compared as hex. The second test pins exact bytes and an error.
 */
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>

#include "engine/base/text.h"
#include "protocol/message_class.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

namespace proto = google::protobuf;

// Gives every field a value of its own, and every list two.
void Populate(proto::Message& message, int depth, int& serial) {
  // The serial runs on through nested messages and from class to class, so values put in the wrong
  // field show up.
  const proto::Reflection& access = *message.GetReflection();
  for (int i = 0; i < message.GetDescriptor()->field_count(); ++i) {
    const proto::FieldDescriptor* field = message.GetDescriptor()->field(i);
    const bool repeated = field->is_repeated();
// Picks the adder for a list and the setter otherwise. Both have the same signature for a given
// kind, which lets one expression choose between them.
#define PUT(Kind, value) \
  (access.*(repeated ? &proto::Reflection::Add##Kind : &proto::Reflection::Set##Kind))(&message, field, value)
    for (int item = 0; item < (repeated ? 2 : 1); ++item, ++serial) {
      // clang-format off
      switch (field->cpp_type()) {
        // Negative values take ten bytes as varints, the longest form.
        case field->CPPTYPE_INT32: PUT(Int32, -serial); break;
        case field->CPPTYPE_UINT32: PUT(UInt32, 0xF0000000 + serial); break;
        case field->CPPTYPE_INT64: PUT(Int64, (int64_t{1} << 60) + serial); break;
        case field->CPPTYPE_UINT64: PUT(UInt64, ~uint64_t{0} - serial); break;
        case field->CPPTYPE_FLOAT: PUT(Float, serial * 0.1f); break;
        case field->CPPTYPE_BOOL: PUT(Bool, serial % 2); break;
        case field->CPPTYPE_ENUM: PUT(EnumValue, field->enum_type()->value(1)->number()); break;
        // Each fifth serial gives an empty string, which is still set. The others hold a
        // multi-byte character and a zero byte, so text cut at the zero would differ.
        case field->CPPTYPE_STRING: PUT(String, serial % 5 ? fmt::format("雪{}{}", '\0', serial) : ""); break;
        // clang-format on
        default:
          // Ends the recursion for types that contain themselves; the field stays unset.
          if (depth == 0) break;
          Populate(*(repeated ? access.AddMessage(&message, field) : access.MutableMessage(&message, field)),
                   depth - 1, serial);
      }
    }
  }
}

class Codec : public EngineTest {
 protected:
  Codec() {
    Scripts().Globals().Set("schema", schema_);
    // Stands in for the game's describer before the codec script is loaded, so that the script
    // finds the schema whenever it asks.
    RunScript("ProtoBuffDescriber = {GetDescribe = function() return schema end}");
    codec_ = RunScript(ReadTextFile(SourceFolder() / "sample/scripts/Network/Codec.lua"));
  }

  const std::string schema_ = ReadTextFile(BuildFolder() / "sample/schema/Network/Schema.bytes");
  lua::Value codec_;
};

TEST_F(Codec, RoundTripsEveryPublishedClassByteForByte) {
  proto::FileDescriptorSet files;
  ASSERT_TRUE(files.ParseFromString(schema_));
  proto::DescriptorPool pool;
  // A file builds only if its imports are in the pool already, so the set's order matters.
  for (const auto& file : files.file()) pool.BuildFile(file);
  proto::DynamicMessageFactory factory(&pool);

  int serial = 1;
  for (const MessageClass* type : PublishedMessageClasses()) {
    const auto name = codec_.Get("NameOf").Call<std::string>(
        Scripts().Global(type->full_name).Get("New").Call<lua::Value>());
    const std::unique_ptr<proto::Message> message(
        factory.GetPrototype(pool.FindMessageTypeByName(name))->New());
    // Depth 4 fills five levels, counting the message itself. Fields left unset at the bottom are
    // why the partial form of serializing is used.
    Populate(*message, 4, serial);
    const std::string bytes = message->SerializePartialAsString();

    const auto decoded = codec_.Get("Decode").Call<lua::Value>(name, bytes);
    EXPECT_EQ(decoded.ToText(), type->full_name);
    EXPECT_EQ(ToHex(AsBytes(codec_.Get("Encode").Call<std::string>(decoded))), ToHex(AsBytes(bytes))) << name;
  }
}

TEST_F(Codec, FollowsTheWireFormatAndRefusesDamage) {
  const auto encode = [&](const char* name, const char* fields) {
    const auto message =
        codec_.Get("Build").Call<lua::Value>(name, RunScript(fmt::format("return {}", fields)));
    return ToHex(AsBytes(codec_.Get("Encode").Call<std::string>(message)));
  };
  // 0a is field 1 with a length, 04 the length, and the rest the text.
  EXPECT_EQ(encode("qx.ProtoAssetGm.TCM_GM", "{data = 'help'}"), "0a0468656c70");
  EXPECT_EQ(encode("qx.ProtoAssetGm.TCM_GM", "{data = ''}"), "0a00");
  EXPECT_EQ(encode("qx.ProtoAssetGm.TCM_GM", "{}"), "");
  // Field 1 is written as zero though the table omits it, and -1 is extended to 64 bits, hence ten
  // bytes.
  EXPECT_EQ(encode("qx.ProtoFightLogic.TPropItem", "{value = -1}"), "080010ffffffffffffffffff01");
  // Announces 127 bytes and then ends.
  EXPECT_THAT(ErrorOf([&] { codec_.Get("Decode").Call("qx.ProtoAssetGm.TCM_GM", "\x0a\x7f"); }),
              HasSubstr("malformed"));
}

}  // namespace
}  // namespace qx
