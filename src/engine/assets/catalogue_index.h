#pragma once

#include <string>
#include <vector>

#include "engine/base/ordered_map.h"

namespace qx {

// What the catalogue file says. The packer writes it through the same declaration.
struct CatalogueIndex {
  static constexpr const char* kFileName = "catalog.json";
  // The top folder whose files are the built-in resources.
  static constexpr std::string_view kResourcesFolder = "Resources/";

  struct Entry {
    std::string address;  // Several files of different kinds may share one.
    std::string bundle;
    std::vector<std::string> labels;
  };

  static CatalogueIndex Parse(std::string_view text);
  std::string ToText() const;

  OrderedMap<std::string, Entry> files;  // By path within the content.
  // For each bundle, every other that its files refer to, directly or not.
  OrderedMap<std::string, std::vector<std::string>> needs;
  // Made by Parse: the paths under each address. The first that can be the wanted type is loaded.
  TextMap<std::vector<std::string>> paths;
};

// A path without its extension, which is everything from the first dot of the file's name.
std::string_view WithoutExtension(std::string_view path);

}  // namespace qx
