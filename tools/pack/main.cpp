#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/assets/signing.h"
#include "tools/pack/packer.h"

namespace qx {
namespace {

int Run(int argc, char** argv) {
  CLI::App app("Packs, signs and publishes QXGame content", "qxpack");
  app.require_subcommand(1);
  const auto add_key = [](CLI::App* command, Path& key) {
    command->add_option("--key", key, "The publisher's private key; made if it does not exist")->required();
  };
  Path key, input, output;

  PackSources sources;
  CLI::App* pack = app.add_subcommand("pack", "Pack source folders into bundles and a catalogue");
  pack->add_option("--content", sources.content, "Content folders; later ones lie over earlier ones");
  pack->add_option("--scripts", sources.scripts, "Script folders, likewise");
  pack->add_option("--out", output, "The folder to write")->required();
  add_key(pack, key);
  pack->callback([&] { Pack(sources, LoadOrCreateKey(key), output); });

  CLI::App* sign =
      app.add_subcommand("sign", "Sign one file, such as a code patch, under the name of the output");
  sign->add_option("file", input, "The file to sign")->required();
  sign->add_option("--out", output, "The file to write")->required();
  add_key(sign, key);
  sign->callback([&] {
    WriteFile(output, SignedFile(output.filename().string(), ReadFile(input), LoadOrCreateKey(key)));
  });

  CLI11_PARSE(app, argc, argv);
  return 0;
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) {
  try {
    return qx::Run(argc, argv);
  } catch (const std::exception& error) {
    fmt::print(stderr, "qxpack: {}\n", error.what());
    return 2;
  }
}
