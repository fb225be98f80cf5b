/*
 * Breaks a text into placed lines in two passes. ReadLetters strips the tags and gives each letter
 * its style and advance. EndOfLine then finds where each line ends by width, and LayOutText sets
 * pen positions, baselines and the total size. Lines are index ranges into one list of letters,
 * each beginning where the one before ended. The list of open tags belongs to the thread, so a
 * thread can use just one StyleStack at a time.
 */
#include "engine/canvas/text_layout.h"

#include "engine/base/text.h"
#include "engine/canvas/font.h"

namespace qx {
namespace {

using Letter = TextLayout::Letter;

// Keeps the search for a tag's end short in a text full of "<".
constexpr size_t kLongestTag = 32;

std::optional<Color> ParseColor(std::string_view text) {
  constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"white", "#FFFFFF"},  {"black", "#000000"},  {"grey", "#808080"},
      {"red", "#FF0000"},    {"green", "#008000"},  {"blue", "#0000FF"},
      {"yellow", "#FFFF00"}, {"orange", "#FFA500"}, {"cyan", "#00FFFF"}};
  for (const auto& [name, digits] : kNames) {
    if (text == name) text = digits;
  }
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
  // Six digits get an opaque alpha: FF8000 becomes FF8000FF. Eight digits fill the 32 bits
  // exactly, so neither form overflows.
  if (text.size() == 7) bits = bits << 8 | 0xFF;
  return Color::FromVector(Vector4(bits >> 24, bits >> 16 & 0xFF, bits >> 8 & 0xFF, bits & 0xFF) / 255.0f);
}

// The tags that are open, each with the style that holds inside it.
class StyleStack {
 public:
  // The tags open at once are few, and their list is kept for the next text.
  explicit StyleStack(const TextStyle& base) : open_(Scratch()) {
    open_.clear();
    open_.emplace_back("", base);
  }
  const TextStyle& Style() const { return open_.back().second; }

  // Takes a tag off the front of the text, if there is one that makes sense here.
  bool TakeTag(std::string_view& text) {
    const size_t end = text.starts_with('<') ? text.substr(0, kLongestTag).find('>') : text.npos;
    // An opening bracket with no closing one in the first 32 bytes stays in the text, and
    // ReadLetters takes it as a plain letter.
    if (end == text.npos) return false;
    const std::string_view tag = text.substr(1, end - 1);
    if (!(tag.starts_with('/') ? Close(tag.substr(1)) : Open(tag))) return false;
    text.remove_prefix(end + 1);
    return true;
  }

 private:
  bool Open(std::string_view tag) {
    const std::string_view name = tag.substr(0, tag.find('='));
    // The min keeps substr in range for a tag without "=": "size=40" gives "40", and a bare "size"
    // gives nothing.
    const std::string_view value = tag.substr(std::min(name.size() + 1, tag.size()));
    TextStyle style = Style();
    if (tag == "b") {
      style.bold = true;
    } else if (tag == "i") {
      style.italic = true;
    } else if (name == "size" && ParseNumber<uint8_t>(value)) {
      style.size = *ParseNumber<uint8_t>(value);
    } else if (name == "color" && ParseColor(value)) {
      style.color = ParseColor(value);
    } else {
      return false;
    }
    open_.emplace_back(name, style);
    return true;
  }

  bool Close(std::string_view name) {
    // Tags close innermost first, so a "/b" while an "i" is open inside it is refused and shown as
    // text. The base style is never popped, as Style() needs one entry.
    if (open_.size() == 1 || open_.back().first != name) return false;
    open_.pop_back();
    return true;
  }

  using Tags = std::vector<std::pair<std::string_view, TextStyle>>;
  static Tags& Scratch() {
    static thread_local Tags tags;
    return tags;
  }

  Tags& open_;
};

void ReadLetters(std::string_view text, Font& font, const TextOptions& options,
                 std::vector<Letter>& letters) {
  letters.clear();
  StyleStack styles(options.style);
  while (!text.empty()) {
    if (options.rich && styles.TakeTag(text)) continue;
    const char32_t character = TakeCodePoint(text);
    // Tabs and carriage returns vanish here. A newline stays as a letter of no width, for
    // EndOfLine to find.
    if (character < ' ' && character != '\n') continue;
    const float advance = character == '\n' ? 0 : font.Advance(character) * styles.Style().size;
    letters.push_back({.character = character, .style = styles.Style(), .advance = advance});
  }
}

bool MayBreakBetween(char32_t before, char32_t after) {
  constexpr char32_t kFirstIdeograph = 0x2E80;
  constexpr std::u32string_view kNeverFirst = U" ,.!?:;)，。、！？：；）》」”", kNeverLast = U"(（《「“";
  // Only the last of a run of spaces allows a break, so the whole run stays on the line it ends.
  if (before == ' ') return after != ' ';
  if (kNeverFirst.find(after) != kNeverFirst.npos || kNeverLast.find(before) != kNeverLast.npos) return false;
  return before >= kFirstIdeograph || after >= kFirstIdeograph;
}

// Always past `begin`, unless the text ends there.
size_t EndOfLine(const std::vector<Letter>& letters, size_t begin, float max_width) {
  // A box made exactly as wide as its text must hold it despite rounding.
  constexpr float kSlack = 0.01f;
  float width = 0;
  size_t last_break = begin;
  for (size_t i = begin; i < letters.size(); ++i) {
    const char32_t character = letters[i].character;
    if (character == '\n') return i + 1;
    // Noted before the width test, so that the letter that overflows can itself begin the next
    // line. With advances of 10 and a limit of 35, "ab cd" breaks before "c", while "abcdef" has
    // no such place and is cut before "d".
    if (i > begin && MayBreakBetween(letters[i - 1].character, character)) last_break = i;
    width += letters[i].advance;
    // A line takes at least one letter however narrow the limit, or LayOutText would loop for
    // ever. Spaces may hang past the limit.
    if (width > max_width + kSlack && i > begin && character != ' ')
      return last_break > begin ? last_break : i;
  }
  return letters.size();
}

}  // namespace

TextLayout LayOutText(std::string_view text, Font& font, const TextOptions& options) {
  TextLayout layout;
  LayOutText(text, font, options, layout);
  return layout;
}

void LayOutText(std::string_view text, Font& font, const TextOptions& options, TextLayout& layout) {
  ReadLetters(text, font, options, layout.letters);
  layout.lines.clear();
  layout.size = {};
  float top = 0;
  for (size_t begin = 0, end; begin < layout.letters.size(); begin = end) {
    end = EndOfLine(layout.letters, begin, options.max_width);
    const bool wrapped = end < layout.letters.size();
    float pen = 0, width = 0, em = 0;
    for (Letter& letter : std::span(layout.letters).subspan(begin, end - begin)) {
      letter.x = pen;
      pen += letter.advance;
      // Spaces at the end of a line do not widen it, except on the text's last line.
      if (letter.character > ' ' || !wrapped) width = pen;
      em = std::max(em, letter.style.size);
    }
    layout.lines.push_back({begin, end, width, -top - font.Ascent() * em});
    layout.size = {std::max(layout.size.x, width), top + font.LineHeight() * em};
    top += font.LineHeight() * em * options.line_spacing;
  }
}

}  // namespace qx
