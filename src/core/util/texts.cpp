/*
 * Makes, formats and examines short texts, and rounds integers to powers of two. The label getters
 * return references into static maps that keep one finished text per number, so a repeated number
 * costs only a lookup. Format copies plain text, and for each braced index it lets the argument's
 * type choose a FormatValue, which hands numbers with a pattern to FormatNumber. Nothing locks the
 * maps or the scratch string, so their users must not run at the same time.
 */
#include <bit>
#include <regex>

#include "core/game_util.h"
#include "engine/base/error.h"
#include "engine/base/ordered_map.h"
#include "engine/base/text.h"

namespace qx {
namespace {

using TextCache = std::unordered_map<int, std::string>;

constexpr int kHighestFps = 90;

// Runs `make` only for a new key. Entries are never erased, and the map does not move them as it
// grows, so the returned reference stays good.
template <class Make>
const std::string& Cached(TextCache& cache, int key, Make make) {
  if (const std::string* text = FindValue(cache, key)) return *text;
  return cache.emplace(key, make()).first->second;
}

// Halves round away from zero, as a player expects.
std::string FormatNumber(double value, std::string_view pattern) {
  int whole_digits = 1, least_decimals = 0, most_decimals = 0;
  // The pattern must not be empty, which both number overloads of FormatValue see to. A letter
  // with no count after it gets the default: two decimals for F, one digit for D.
  const auto count = ParseNumber<uint8_t>(pattern.substr(1));
  if (const char kind = pattern[0]; kind == 'F' || kind == 'f') {
    least_decimals = most_decimals = count.value_or(2);
  } else if (kind == 'D' || kind == 'd') {
    whole_digits = count.value_or(1);
  } else {
    if (pattern.find_first_not_of("0#.") != pattern.npos)
      throw Error("unknown number pattern \"{}\"", pattern);
    // A 0 is a digit that must appear and a # one that may: "0.0#" asks for one whole digit and
    // one to two decimals.
    const auto halves = Split(pattern, '.');
    whole_digits = static_cast<int>(std::ranges::count(halves[0], '0'));
    if (halves.size() > 1) {
      most_decimals = static_cast<int>(halves[1].size());
      least_decimals = static_cast<int>(std::ranges::count(halves[1], '0'));
    }
  }
  // Rounding is done here because formatting alone would take an exact half to the even digit:
  // 0.125 with two decimals becomes 12.5, then 13, then 0.13.
  const double scale = std::pow(10.0, most_decimals), rounded = std::round(value * scale) / scale;
  const int width = whole_digits + (most_decimals > 0 ? most_decimals + 1 : 0);
  // The sign is chosen after rounding, so -0.4 without decimals gives "0", and it stands outside
  // the padding, so -42 with "D4" gives "-0042".
  std::string text = fmt::format("{}{:0{}.{}f}", rounded < 0 ? "-" : "", std::abs(rounded),
                                 std::max(width, 1), most_decimals);
  // Counting places keeps the whole part's zeros: 10 with "0.##" goes from "10.00" to "10.", and
  // then loses the point, but never becomes "1".
  for (int places = most_decimals; places > least_decimals && text.ends_with('0'); --places) text.pop_back();
  if (text.ends_with('.')) text.pop_back();
  return text;
}

std::string FormatValue(const std::string& text, std::string_view) { return text; }
// With a pattern the number passes through a double, which is exact only up to 2^53 in size.
std::string FormatValue(int64_t number, std::string_view pattern) {
  return pattern.empty() ? std::to_string(number) : FormatNumber(static_cast<double>(number), pattern);
}
template <std::floating_point Real>
std::string FormatValue(Real number, std::string_view pattern) {
  return pattern.empty() ? FloatText(number) : FormatNumber(static_cast<double>(number), pattern);
}

// Latin, Greek, Cyrillic and full-width Latin capitals, whatever the process's locale.
bool IsCapital(char16_t unit) {
  // The gap at 0xD7 leaves out the multiplication sign, which lies among the Latin capitals.
  constexpr std::pair<char16_t, char16_t> kRanges[] = {{'A', 'Z'},     {0xC0, 0xD6},   {0xD8, 0xDE},
                                                       {0x391, 0x3A9}, {0x400, 0x42F}, {0xFF21, 0xFF3A}};
  return std::ranges::any_of(kRanges,
                             [&](auto range) { return unit >= range.first && unit <= range.second; });
}

}  // namespace

const std::string& GameUtil::GetFpsStr(int fps) {
  static TextCache cache;
  // Clamping before the lookup limits the cache to 91 texts.
  fps = Clamp(fps, 0, kHighestFps);
  return Cached(cache, fps, [&] { return fmt::format("FPS {}", fps); });
}

const std::string& GameUtil::GetProcessingStr(int percent) {
  static TextCache cache;
  return Cached(cache, percent,
                [&] { return fmt::format("{}{}", percent, percent >= 0 && percent <= 100 ? "%" : ""); });
}

const std::string& GameUtil::GetTimeStr(int number) {
  static TextCache cache;
  return Cached(cache, number, [&] { return fmt::format("{:02}", number); });
}

const std::string& GameUtil::GetDegreeStr(int degrees) {
  static TextCache cache;
  return Cached(cache, degrees, [&] { return fmt::format("{}°", degrees); });
}

const std::string& GameUtil::GetCDFormatStr(int tenths, std::string_view format) {
  static TextMap<TextCache> caches;
  TextCache* cache = FindValue(caches, format);
  if (!cache) cache = &caches[std::string(format)];
  return Cached(*cache, tenths, [&] {
    // Dividing as a float keeps the tenth: 15 is formatted as 1.5.
    const FormatArgument seconds[] = {static_cast<float>(tenths) / 10};
    return Format(format, seconds);
  });
}

// All callers share this one string, so its text must be used or copied before the next call
// empties it.
std::string& GameUtil::GetStringBuilder() {
  static std::string scratch;
  scratch.clear();
  return scratch;
}

std::string GameUtil::Format(std::string_view format, std::span<const FormatArgument> arguments) {
  std::string text;
  for (size_t at = 0; at < format.size(); ++at) {
    const char c = format[at];
    const bool is_brace = c == '{' || c == '}', doubled = is_brace && format.substr(at + 1).starts_with(c);
    if (!is_brace || doubled) {
      text += c;
      at += doubled;
      continue;
    }
    // For a lone or unclosed brace the length wraps round and substr takes the rest of the format;
    // the test below then throws.
    const size_t close = format.find('}', at);
    const auto parts = Split(format.substr(at + 1, close - at - 1), ':');
    const auto index = ParseNumber<size_t>(parts[0]);
    if (c == '}' || close == format.npos || !index || *index >= arguments.size()) {
      throw Error("the format \"{}\" does not fit its {} arguments", format, arguments.size());
    }
    const std::string_view pattern = parts.size() > 1 ? parts[1] : "";
    // For example, "{0:F1}s" with 2.25 gives "2.3s".
    text += std::visit([&](const auto& value) { return FormatValue(value, pattern); }, arguments[*index]);
    at = close;
  }
  return text;
}

int GameUtil::GetStringLength(std::string_view text, bool as_width) {
  int length = 0;
  // It counts UTF-16 units, so a character beyond 0xFFFF counts twice. As a width, "a?é" is 1 + 2
  // + 2 = 5.
  for (const char16_t unit : ToUtf16(text)) length += as_width && (unit >= 0x80 || unit == '?') ? 2 : 1;
  return length;
}

bool GameUtil::StringContainUpper(std::string_view text) {
  return std::ranges::any_of(ToUtf16(text), IsCapital);
}

// Works both ways: it is enough that either text begins with the other. An empty `a` fails, but an
// empty `b` matches any other `a`.
bool GameUtil::StringStartsWith(std::string_view a, std::string_view b) {
  return !a.empty() && (a.starts_with(b) || b.starts_with(a));
}

bool GameUtil::StringEndsWith(std::string_view a, std::string_view b) {
  return !a.empty() && (a.ends_with(b) || b.ends_with(a));
}

std::string GameUtil::CutOutStr(const std::string& source, const std::string& start, const std::string& end) {
  constexpr auto kFlags = std::regex::ECMAScript | std::regex::multiline;
  std::smatch opening, closing;
  if (!std::regex_search(source, opening, std::regex(start, kFlags))) return {};
  // The search starts behind the opening match, so the prefix returned below is just the text
  // between the two matches.
  if (!std::regex_search(opening[0].second, source.end(), closing, std::regex(end, kFlags))) return {};
  return closing.prefix();
}

int GameUtil::CeilToNextPowerOfTwo(int number) {
  return number == 0 ? 0 : number < 0 ? 2 : static_cast<int>(std::bit_ceil(static_cast<uint32_t>(number)));
}

int GameUtil::RoundToNextPowerOfTwo(int number) {
  const int above = CeilToNextPowerOfTwo(number);
  // A tie goes up: 5 is 1 from 4 and 3 from 8 and gives 4, while 6 is 2 from both and gives 8.
  return number - above / 2 < above - number ? above / 2 : above;
}

}  // namespace qx
