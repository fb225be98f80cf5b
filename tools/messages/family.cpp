/*
 * Turns a compiled set of .proto files into Family records, which hold the names, types and keys
 * that the writers put into C++ text. ReadFamilies builds the files one after another in a pool,
 * and ReadFamily goes through the messages and enumerations of each. Tags in trailing comments
 * change the outcome: those behind the package statement hold for the whole file, those behind a
 * field for that field. Whatever has no counterpart in scripts ends the run with an Error.
 */
#include "tools/messages/family.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <sstream>

#include "engine/base/error.h"

namespace qx {
namespace {

namespace proto = google::protobuf;

// Enumerations are plain numbers to scripts.
const std::map<std::string, std::string> kScalarTypes = {{"uint32", "uint32_t"},
                                                         {"int32", "int32_t"},
                                                         {"enum", "int32_t"},
                                                         {"uint64", "uint64_t"},
                                                         {"float", "float"},
                                                         {"bool", "bool"},
                                                         {"string", "std::optional<std::string>"},
                                                         {"bytes", "std::optional<Bytes>"}};

// The word that follows `tag` in a trailing comment, which may be empty; none without the tag.
std::optional<std::string> FindTag(const proto::SourceLocation& location, std::string_view tag) {
  // Words are split at white space, so a tag counts only when it stands alone.
  std::istringstream words(location.trailing_comments);
  for (std::string word; words >> word;) {
    // A tag at the very end gives an empty word rather than none, so has_value() still sees tags
    // such as "@plain" that take no word.
    if (word == tag) return words >> word ? word : "";
  }
  return std::nullopt;
}

std::string StemOf(const proto::FileDescriptor& file) {
  // "protocol/world/map_logic.proto" gives "protocol/world/map_logic". Only the last dot counts,
  // and a name without one stays whole.
  return file.name().substr(0, file.name().rfind('.'));
}

std::string HostNamespaceOf(const proto::FileDescriptor& file) {
  if (!file.package().starts_with("qx.Proto"))
    throw Error("{}: the package must be qx.Proto...", file.name());
  // The check above makes sure of the dot after "qx", so "qx.ProtoMapLogic" gives "ProtoMapLogic".
  return file.package().substr(file.package().find('.') + 1);
}

std::string ScriptNamespaceOf(const proto::FileDescriptor& file) {
  std::string name;
  for (const char letter : HostNamespaceOf(file)) {
    // Each capital but the first starts a new word: "ProtoMapLogic" gives "PROTO_MAP_LOGIC", and a
    // run such as "TSMInfo" gives "T_S_M_INFO".
    if (std::isupper(letter) && !name.empty()) name += '_';
    name += static_cast<char>(std::toupper(letter));
  }
  return name;
}

std::string ElementTypeOf(const proto::FieldDescriptor& field, const proto::SourceLocation& location) {
  // The namespace is that of the file which defines the message, so a field can name a type from
  // an import. A pointer needs no more than a declaration, which lets messages refer to themselves
  // or to later ones.
  if (const proto::Descriptor* record = field.message_type())
    return fmt::format("std::shared_ptr<{}::{}>", ScriptNamespaceOf(*record->file()), record->name());
  // The word behind "@script" replaces the field's own type in the lookup: a uint64 field tagged
  // "@script uint32" becomes uint32_t. A type outside the table, such as double, is an error.
  const auto scalar = kScalarTypes.find(FindTag(location, "@script").value_or(field.type_name()));
  if (scalar == kScalarTypes.end()) throw Error("{}: scripts have no such type", field.full_name());
  return scalar->second;
}

Family::Field ReadField(const proto::FieldDescriptor& field) {
  proto::SourceLocation location;
  // Without source info the location stays empty, so no tag is found and the defaults apply.
  field.GetSourceLocation(&location);
  const std::string name = "_" + field.name(), element = ElementTypeOf(field, location);
  // A field "id" is named "_id", and its key is FieldKey("_id") unless "@key" gives another
  // expression.
  return {name, field.is_repeated() ? fmt::format("MessageArray<{}>", element) : element,
          FindTag(location, "@key").value_or(fmt::format("FieldKey(\"{}\")", name))};
}

Family ReadFamily(const proto::FileDescriptor& file) {
  Family family{StemOf(file), HostNamespaceOf(file), ScriptNamespaceOf(file)};
  proto::SourceLocation package;
  // A source location is found by a path of field numbers; this one leads to the package
  // statement.
  file.GetSourceLocation({proto::FileDescriptorProto::kPackageFieldNumber}, &package);
  family.published = !FindTag(package, "@unpublished");
  family.plain = FindTag(package, "@plain").has_value();
  family.keyed_by_name = FindTag(package, "@keyed-by-name").has_value();

  for (int i = 0; i < file.dependency_count(); ++i)
    family.imported_stems.push_back(StemOf(*file.dependency(i)));
  for (int i = 0; i < file.message_type_count(); ++i) {
    const proto::Descriptor& message = *file.message_type(i);
    // The reference holds for this turn of the loop, as classes grows again only with the next
    // message.
    auto& fields = family.classes.emplace_back(Family::Class{message.name()}).fields;
    for (int j = 0; j < message.field_count(); ++j) fields.push_back(ReadField(*message.field(j)));
  }
  for (int i = 0; i < file.enum_type_count(); ++i) {
    const proto::EnumDescriptor& type = *file.enum_type(i);
    auto& values = family.enumerations.emplace_back(Family::Enumeration{type.name()}).values;
    for (int j = 0; j < type.value_count(); ++j)
      values.emplace_back(type.value(j)->name(), type.value(j)->number());
  }
  return family;
}

}  // namespace

std::vector<Family> ReadFamilies(const std::string& descriptor_set) {
  proto::FileDescriptorSet files;
  if (!files.ParseFromString(descriptor_set)) throw Error("the descriptor set is malformed");
  // The pool owns all descriptors and goes away on return. A Family keeps strings and numbers of
  // its own, so nothing in the result points back into it.
  proto::DescriptorPool pool;
  std::vector<Family> families;
  for (const proto::FileDescriptorProto& source : files.file()) {
    // BuildFile finds imports only among files already in the pool, so the set must list each file
    // after those it imports. It gives null otherwise.
    const proto::FileDescriptor* file = pool.BuildFile(source);
    if (!file) throw Error("{} does not fit the other files", source.name());
    families.push_back(ReadFamily(*file));
  }
  return families;
}

std::string PascalCase(std::string_view name) {
  if (std::ranges::any_of(name, [](char letter) { return std::islower(letter); })) return std::string(name);
  std::string result;
  // Starting as if behind an underscore keeps the first letter a capital.
  char previous = '_';
  for (const char letter : name) {
    // In "TSM_UNIT" the T stays, S and M become small, the underscore is dropped but remembered,
    // and so the U stays: "TsmUnit".
    if (letter != '_') result += previous == '_' ? letter : static_cast<char>(std::tolower(letter));
    previous = letter;
  }
  return result;
}

}  // namespace qx
