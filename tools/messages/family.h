#pragma once

#include <string>
#include <vector>

namespace qx {

// One .proto file, in the terms of the code that is written from it.
struct Family {
  struct Field {
    std::string name;  // With its leading underscore.
    std::string type;  // In C++.
    std::string key;   // A constant expression.
  };
  struct Class {
    std::string name;
    std::vector<Field> fields;
  };
  struct Enumeration {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
  };

  std::string stem;              // "protocol/world/map_logic"
  std::string host_namespace;    // "ProtoMapLogic"
  std::string script_namespace;  // "PROTO_MAP_LOGIC"
  std::vector<std::string> imported_stems;
  std::vector<Class> classes;
  std::vector<Enumeration> enumerations;
  bool published = true, plain = false, keyed_by_name = false;
};

// From a descriptor set with source info, since the tags that docs/protocol.md lists stand in comments.
std::vector<Family> ReadFamilies(const std::string& descriptor_set);

// "TSM_UNIT_SYNC" gives "TsmUnitSync". A name with a small letter in it stays as it is.
std::string PascalCase(std::string_view name);

}  // namespace qx
