#include "engine/input/replay.h"

#include <algorithm>

#include "engine/base/text.h"
#include "engine/base/time.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/reflection/type_info.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

// How long, in real time, `until` waits for its line. A server that has gone away never writes it, and a
// replay that waited on would hang its client. The update's retries take half a minute, and a build with
// sanitizers runs several times slower.
constexpr int64_t kLogWaitMilliseconds = 120'000;
// The most of one frame's real time that counts towards that wait. A machine that stalls the client, or a
// frame that loads for long, has made no frame run meanwhile: the line may well come in the next one.
constexpr int64_t kMostCountedOfAFrameMilliseconds = 1'000;

std::string_view TakeWord(std::string_view& text) {
  const std::string_view word = text.substr(0, text.find(' '));
  text = Trim(text.substr(word.size()));
  return word;
}

float TakeNumber(std::string_view& text) {
  const std::string_view word = TakeWord(text);
  if (const auto number = ParseNumber<float>(word); number && std::isfinite(*number)) return *number;
  throw Error("expected a number but found \"{}\"", word);
}

Key TakeKey(std::string_view& text) {
  const std::string_view word = TakeWord(text);
  for (const auto& [name, number] : TypeOf<Key>().enumerators) {
    if (ToLower(name) == ToLower(word)) return static_cast<Key>(number);
  }
  throw Error("unknown key \"{}\"", word);
}

}  // namespace

InputReplay::InputReplay(std::string_view text) {
  int number = 0;
  for (const std::string_view line : Split(text, '\n')) {
    ++number;
    try {
      if (!Trim(line).empty() && !Trim(line).starts_with('#')) Parse(Trim(line));
    } catch (const Error& error) {
      throw Error("input line {}: {}", number, error.what());
    }
  }
  Log::Written().Add({this, &InputReplay::Hear});
}

void InputReplay::Parse(std::string_view line) {
  const auto at_once = [this](auto action) { steps_.push_back([action] { return action(), true; }); };
  const std::string_view command = TakeWord(line);

  if (command == "wait") {
    const double seconds = static_cast<double>(TakeNumber(line)) / 1000 - 1e-6;
    steps_.push_back([this, seconds] { return Time::UnscaledNow() - step_began_ >= seconds; });
  } else if (command == "until") {
    ++log_waits_left_;
    steps_.push_back(
        [this, wanted = std::string(line), waited = int64_t{0}, last = std::optional<int64_t>()]() mutable {
          bool found = false;
          for (; !found && !heard_.empty(); heard_.pop_front()) found = Contains(heard_.front(), wanted);
          log_waits_left_ -= found;
          waits_for_log_ = !found;
          // A clock that is set back counts as no time at all.
          const int64_t now = Time::UnixMilliseconds();
          if (last) waited += std::clamp<int64_t>(now - *last, 0, kMostCountedOfAFrameMilliseconds);
          last = now;
          if (!found && waited >= kLogWaitMilliseconds) GiveUp(wanted);
          return found;
        });
  } else if (command == "hold" || command == "release" || command == "press") {
    const Key key = TakeKey(line);
    if (command != "release") at_once([key] { Input::InjectKey(key, true); });
    if (command != "hold") at_once([key] { Input::InjectKey(key, false); });
  } else if (command == "down" || command == "move" || command == "up" || command == "tap") {
    AddTouch(command, line);
  } else if (command == "type") {
    at_once([text = std::string(line)] { Input::InjectText(text); });
  } else if (command == "quit") {
    at_once([] { FrameLoop::RequestQuit(); });
  } else {
    throw Error("unknown command \"{}\"", command);
  }
}

void InputReplay::AddTouch(std::string_view action, std::string_view arguments) {
  const float x = TakeNumber(arguments), y = TakeNumber(arguments);
  const int finger = arguments.empty() ? 0 : TruncateToInt(TakeNumber(arguments));
  const auto add = [&](bool down) {
    steps_.push_back([=] {
      return Input::InjectTouch(finger, Vector2(x, y) * Vector2(Screen::Width(), Screen::Height()), down),
             true;
    });
  };
  if (action != "up") add(true);
  if (action == "up" || action == "tap") add(false);
}

void InputReplay::Hear(const LogEntry& entry) {
  if (log_waits_left_ > 0) heard_.push_back(entry.text);
}

void InputReplay::GiveUp(std::string_view wanted) {
  Log::Error("The input replay waited {} s for a log line with \"{}\", and gives up",
             kLogWaitMilliseconds / 1000, wanted);
  FrameLoop::RequestQuit(2);
  waits_for_log_ = false;
  given_up_ = true;
}

void InputReplay::Advance() {
  while (!given_up_ && !steps_.empty() && steps_.front()()) {
    steps_.pop_front();
    step_began_ = Time::UnscaledNow();
  }
}

}  // namespace qx
