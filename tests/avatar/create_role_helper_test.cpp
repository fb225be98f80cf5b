/*
 * Covers the helpers of the character creation screen: colours to and from HTML text, and the
 * share text that carries a character's settings encrypted in Base64. The C++ tests fix exact
 * output, sizes and failures, and the last one runs the same calls from a script and reads the
 * result from the clipboard. Unreadable colours give black and an error, an unreadable share text
 * gives no value, and a key of the wrong length throws.
 */
#include "avatar/create_role_helper.h"
#include "core/log_subsystem.h"
#include "engine/device/clipboard.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

class CreationScreen : public EngineTest {
 protected:
  CreationScreen() { LogSubsystem::bPrintLogImmediate = true; }
};

// Sixteen bytes long, the shortest of the three key lengths that AES accepts.
constexpr const char* kKey = "0123456789abcdef";

TEST_F(CreationScreen, ColoursBecomeUpperCaseDigitsAndReadBackFromHtmlText) {
  // Channels are rounded, not cut off: 0.5 * 255 = 127.5 becomes 128, hex 80.
  EXPECT_EQ(CreateRoleHelper::ToHtmlStringRGB({1, 0.5f, 0, 1}), "FF8000");
  // Channels are clamped first, so 2 gives FF and -1 gives 00.
  EXPECT_EQ(CreateRoleHelper::ToHtmlStringRGB({2, -1, 0, 1}), "FF0000");
  EXPECT_EQ(CreateRoleHelper::ToHtmlStringRGBA({0, 0, 1, 0.2f}), "0000FF33");

  // Short forms double each digit, so f80 reads as FF8800 and the last 8 of F808 as an alpha of
  // 88, which is 136. Without alpha digits the colour is opaque, and spaces around the text are
  // ignored.
  const struct {
    const char* text;
    Color32 color;
  } cases[] = {
      {"  #FF8000 ", {255, 128, 0, 255}}, {"#0000ff33", {0, 0, 255, 51}}, {"#f80", {255, 136, 0, 255}},
      {"#F808", {255, 136, 0, 136}},      {"Teal", {0, 128, 128, 255}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Color32::From(CreateRoleHelper::TryParseHtmlString(c.text)), c.color) << c.text;
  EXPECT_THAT(TakeErrors(), IsEmpty());

  // Black is also a valid result, so only the logged error tells a failure apart. The message
  // quotes the text without its outer spaces.
  EXPECT_EQ(CreateRoleHelper::TryParseHtmlString("  "), kBlack);
  EXPECT_EQ(CreateRoleHelper::TryParseHtmlString(" FF8000"), kBlack);  // Digits need their "#".
  EXPECT_EQ(CreateRoleHelper::TryParseHtmlString("#12345"), kBlack);
  EXPECT_THAT(TakeErrors(),
              ElementsAre(HasSubstr("TryParseHtmlString Color Parsing failed  htmlString == null"),
                          HasSubstr("TryParseHtmlString Color Parsing failed  htmlString == FF8000"),
                          HasSubstr("htmlString == #12345")));
}

TEST_F(CreationScreen, TheShareTextIsAesUnderTheScriptsKeyInBase64) {
  // The same text and key always give the same share text, which other clients must read.
  EXPECT_EQ(CreateRoleHelper::Encrypt("face=3;hair=FF8000", kKey),
            "YrKAvdtokrJ9i4/xxDHlA8TAvHSSBv6ZKeKr/inBwLs=");
  EXPECT_EQ(CreateRoleHelper::Encrypt("", kKey).size(), 24u);
  // A text that fills its block exactly still gets padding, a whole block more: 32 bytes, which
  // are 44 characters in Base64.
  EXPECT_EQ(CreateRoleHelper::Encrypt("sixteen bytes!!!", kKey).size(), 44u);

  for (const std::string text : {"", "a", "sixteen bytes!!!", "脸型=3 发色=#FF8000"}) {
    const std::string shared = CreateRoleHelper::Encrypt(text, kKey);
    EXPECT_EQ(CreateRoleHelper::Decrypt(shared, kKey), text);
    // A wrong key usually breaks the padding and gives no value, but by chance it may leave valid
    // padding and a garbled text. The test therefore asks only that the result differs.
    const auto other = CreateRoleHelper::Decrypt(shared, "fedcba9876543210");
    EXPECT_NE(other, text);
  }
  // The second text is valid Base64 but decodes to 12 bytes, less than one block; the last one
  // lacks its closing padding sign.
  for (const char* broken :
       {"not base64!", "YrKAvdtokrJ9i4/x", "YrKA=dto", "", "YrKAvdtokrJ9i4/xxDHlA8TAvHSSBv6ZKeKr/inBwLs"})
    EXPECT_EQ(CreateRoleHelper::Decrypt(broken, kKey), std::nullopt) << broken;

  EXPECT_THAT(ErrorOf([] { CreateRoleHelper::Encrypt("x", "short"); }), HasSubstr("16, 24 or 32 bytes"));
  EXPECT_THAT(ErrorOf([] { CreateRoleHelper::Decrypt("YrKAvdtokrJ9i4/x", "short"); }),
              HasSubstr("16, 24 or 32"));
  // The key is checked before the text, so a bad key throws even where the text alone would give
  // no value.
  EXPECT_THAT(ErrorOf([] { CreateRoleHelper::Decrypt("!", "short"); }), HasSubstr("16, 24 or 32"));
}

TEST_F(CreationScreen, ScriptsCopyTheShareTextAndGetNilForAForeignOne) {
  // The script's key has 32 bytes, the longest length allowed, and a failed Decrypt arrives in the
  // script as nil.
  RunScript(R"(
    local key = '0123456789abcdef0123456789abcdef'
    local shared = CreateRoleHelper.Encrypt('hair=' .. CreateRoleHelper.ToHtmlStringRGB(Color.New(1, 0.5, 0, 1)), key)
    CreateRoleHelper.SetCopyBuffer(shared, key)
    CreateRoleHelper.SetCopyBuffer('', key)
    assert(CreateRoleHelper.Decrypt(shared, key) == 'hair=FF8000')
    assert(CreateRoleHelper.Decrypt('garbage', key) == nil)
    local c = CreateRoleHelper.TryParseHtmlString('#FF8000')
    assert(c.r == 1 and c.b == 0)
  )");
  // A single Decrypt gives the plain text back, so the clipboard holds the share text as it was
  // passed in, not encrypted a second time.
  EXPECT_EQ(CreateRoleHelper::Decrypt(Clipboard::Text(), "0123456789abcdef0123456789abcdef"), "hair=FF8000");
}

}  // namespace
}  // namespace qx
