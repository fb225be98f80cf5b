/*
 * Offers packing, signing and publishing as three subcommands of one program. Each binds its
 * options to local variables of Run and leaves its work to a callback, which CLI11 calls while
 * parsing, once the values are filled in. Errors from that work reach main as exceptions.
 */
#include <fmt/format.h>

#include <CLI/CLI.hpp>

#include "engine/assets/signing.h"
#include "tools/pack/packer.h"
#include "tools/pack/publisher.h"

namespace qx {
namespace {

int Run(int argc, char** argv) {
  CLI::App app("Packs, signs and publishes QXGame content", "qxpack");
  // Exactly one subcommand must be given, which is why they can share key, input and output below.
  app.require_subcommand(1);
  // The key is taken by reference because CLI11 writes to it only when it parses, long after this
  // lambda has returned. A copy would leave the caller's path empty.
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
    // The signature covers the output's file name without its folder: "out/patch.bin" is signed as
    // "patch.bin".
    WriteFile(output, SignedFile(output.filename().string(), ReadFile(input), LoadOrCreateKey(key)));
  });

  PublishOptions publishing;
  // A vector keeps the releases in the order of the command line, which matters because the
  // built-in one comes first.
  std::vector<std::pair<std::string, Path>> releases;
  std::map<std::string, int64_t> forced;
  CLI::App* publish = app.add_subcommand("publish", "Publish packed content as a CDN tree");
  publish->add_option("--release", releases, "A version and its packed folder; the built-in one first")
      ->required();
  publish->add_option("--force", forced, "A version, and the Unix time until which players must install it");
  publish->add_option("--prepare", publishing.prepare, "The files that are updated first")
      ->capture_default_str();
  publish->add_option("--optional", publishing.optional, "Files that players can go on without");
  publish->add_option("--package-size", publishing.package_size, "Bytes that close a package")
      ->capture_default_str();
  publish->add_option("--out", output, "The folder to write")->required();
  publish->callback([&] {
    for (const auto& [version, folder] : releases)
      publishing.releases.push_back({version, folder, forced[version]});
    Publish(publishing, output);
  });

  // The macro returns from Run with CLI11's own exit code on a usage error or a request for help.
  // Other exceptions pass through to main, which returns 2.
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
