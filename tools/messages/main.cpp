/*
 * Reads a descriptor set and writes three headers for each schema and one table of fields for them
 * all, leaving files alone whose text has not changed. Failures travel as exceptions to main,
 * which prints them and returns 1.
 */
#include <fstream>

#include "engine/base/error.h"
#include "tools/messages/writers.h"

namespace qx {
namespace {

using Path = std::filesystem::path;

std::string Read(const Path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads as empty. Update then takes it as changed and writes it,
  // and Generate finds no schema in it.
  return {std::istreambuf_iterator<char>(file), {}};
}

// A file that stays the same keeps its date, so what includes it is not compiled again.
void Update(const Path& path, const std::string& text) {
  if (Read(path) == text) return;
  std::filesystem::create_directories(path.parent_path());
  // The flush comes before the test, since an error on closing in the destructor would go
  // unnoticed.
  if (!(std::ofstream(path, std::ios::binary) << text << std::flush))
    throw Error("cannot write {}", path.string());
}

void Generate(const Path& descriptor_set, const Path& folder) {
  const std::vector<Family> families = ReadFamilies(Read(descriptor_set));
  if (families.empty()) throw Error("there is no schema in {}", descriptor_set.string());
  for (const Family& family : families) {
    Update(folder / (family.stem + ".script.h"), ScriptHeader(family));
    Update(folder / (family.stem + ".fwd.h"), ForwardHeader(family));
    Update(folder / (family.stem + ".host.h"), HostHeader(family));
  }
  Update(folder / "protocol/field_tables.cpp", FieldTables(families));
}

}  // namespace
}  // namespace qx

int main(int argc, char** argv) try {
  if (argc != 3) throw qx::Error("usage: qxmessages DESCRIPTOR_SET OUTPUT_FOLDER");
  qx::Generate(argv[1], argv[2]);
} catch (const std::exception& error) {
  fmt::print(stderr, "qxmessages: {}\n", error.what());
  return 1;
}
