/*
 * Turns the command line into Options for the host and into Device settings for everything else.
 * The named options are checked and stored first, the --set pairs go over them, and the release
 * check comes last so that it sees the final values. Asking for help gives no options, and
 * whatever is wrong is thrown for the caller to print.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/assets/catalogue_index.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/device/device.h"

namespace qx {
namespace {

// A check whose description stays out of the help, which names the value's kind instead.
CLI::Validator Quiet(CLI::Validator check) { return check.description(""); }

// Goes up from the program file to its folder and on to that one's parent: /opt/qx/bin/qxclient
// gives /opt/qx/sample/content.
Path DefaultContentFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "sample/content";
}

// An empty XDG_DATA_HOME counts as unset. Only the HOME branch gets .local/share, and without HOME
// it lies under the working folder.
Path DefaultDataFolder() {
  const char *data_home = std::getenv("XDG_DATA_HOME"), *home = std::getenv("HOME");
  return (data_home && *data_home ? Path(data_home) : Path(home ? home : ".") / ".local/share") / "qxgame";
}

// Everything that the game keeps goes there, so a folder that cannot be written is told at once, rather than
// as an update that keeps failing.
void CheckDataFolder(const Path& data) {
  std::error_code error;
  std::filesystem::create_directories(data, error);
  if (!error) {
    // A folder that already exists raises no error even if it is read-only, so only creating a
    // file in it shows that it can be written.
    const Path probe = data / ".written";
    if (std::FILE* file = std::fopen(probe.c_str(), "we")) {
      std::fclose(file);
      std::filesystem::remove(probe, error);
      return;
    }
    // errno must be read before another call can change it.
    error.assign(errno, std::generic_category());
  }
  throw Error("the data folder {} cannot be written: {}. Choose another with --data", data.string(),
              error.message());
}

void ApplySetting(std::string_view setting) {
  // Only the first equals sign splits: a=b=c sets a to b=c, and a= sets an empty value. An empty
  // key is refused.
  const size_t equals = setting.find('=');
  if (equals == 0 || equals == setting.npos) throw Error("--set wants KEY=VALUE, not \"{}\"", setting);
  Device::Set(setting.substr(0, equals), std::string(setting.substr(equals + 1)));
}

// A release build runs what the publisher signed: no loose scripts over it, and no other key to check it by.
void RefuseDevelopmentAids() {
  if (Device::IsDevelopmentBuild()) return;
  std::vector<std::string_view> refused;
  // Also catches values that came through --set. Both are taken back with a warning, and the
  // client still starts.
  if (!Device::Setting("scripts").empty()) refused.push_back("--scripts"), Device::Set("scripts", "");
  if (Device::Unset("public_key")) refused.push_back("public_key");
  if (!refused.empty())
    Log::Warning("A release build refuses {}, and runs only what the publisher signed",
                 fmt::join(refused, " and "));
}

}  // namespace

std::optional<Options> ParseCommandLine(int argc, const char* const* argv) {
  Options options;
  std::string content = DefaultContentFolder(), data = DefaultDataFolder(), launcher = Device::Launcher(),
              scripts;
  std::vector<std::string> settings;
  bool headless = false;

  CLI::App app("The QXGame client", "qxclient");
  // Applies to the options added after it: of one given twice the last counts, except for --set,
  // which keeps them all.
  app.option_defaults()->take_last();
  app.add_option("--content", content, "Packed built-in content")->type_name("DIR");
  app.add_option("--scripts", scripts, "Loose Lua files laid over the catalogue")
      ->check(Quiet(CLI::ExistingDirectory))
      ->type_name("DIR");
  app.add_option("--data", data, "The persistent data folder")->type_name("DIR");
  app.add_option("--launcher", launcher, "The launcher")->type_name("HOST[:PORT]");
  app.add_option("--set", settings, "Another device setting")
      ->type_name("KEY=VALUE")
      ->take_all()
      ->allow_extra_args(false);
  app.add_flag("--headless", headless, "No window and no sound device");
  app.add_option("--step", options.step_milliseconds,
                 "Every frame lasts MS of game time (0.001 to 60000), unpaced")
      ->check(Quiet(CLI::Range(0.001, 60000.0)))
      ->type_name("MS");
  app.add_option("--frames", options.frames, "Quit after N frames")
      ->check(Quiet(CLI::Range(1, 2000000000)))
      ->type_name("N");
  app.add_option("--input", options.input_file, "Timed touches and keys")
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  app.add_option("--screenshot", options.screenshot_file, "Write the last frame as PNG")->type_name("FILE");
  try {
    // Other parse errors are not caught here and reach main as exceptions.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    fmt::print("{}", app.help());
    return std::nullopt;
  }

  if (!FileExists(Path(content) / CatalogueIndex::kFileName))
    throw Error("there is no packed content in {}", content);
  Device::Set("content", std::filesystem::absolute(content));
  CheckDataFolder(std::filesystem::absolute(data));
  Device::Set("data", std::filesystem::absolute(data));
  Device::Set("scripts", scripts);
  // A launcher without a port gets 8000: play.local becomes play.local:8000.
  Device::Set("launcher", Contains(launcher, ":") ? launcher : launcher + ":8000");
  Device::Set("headless", headless ? "1" : "0");
  // Later than the named options, so a pair such as headless=1 wins over the flag.
  std::for_each(settings.begin(), settings.end(), ApplySetting);
  RefuseDevelopmentAids();
  return options;
}

}  // namespace qx
