/*
 * Writes the generated C++ as text, from names and types that are already worked out in Family.
 * The script header declares a kClass in each message that is not plain, and the field tables
 * define it, so both sides must agree on names, on fields and on which families are plain. The
 * forward and host headers serve the side that uses protoc's own classes, and give those a second
 * name in Pascal case.
 */
#include "tools/messages/writers.h"

namespace qx {
namespace {

// Collects the text of one file, which begins with the notice that the constructor writes.
class Code {
 public:
  Code() { Line("// Written by qxmessages. Change the .proto files instead."); }

  template <class... Args>
  void Line(fmt::format_string<Args...> format, Args&&... args) {
    // Every format goes through fmt, even one without arguments, so a brace meant for the output
    // is doubled. Braces inside an argument are left as they are.
    text += fmt::vformat(format, fmt::make_format_args(args...)) + '\n';
  }

  std::string text;
};

void DefineClass(Code& code, const Family& family, const Family::Class& type) {
  // A plain family has bare structs: no base, no kClass and no flags. FieldTables leaves it out
  // for the same reason.
  if (family.plain) {
    code.Line("\nstruct {} {{", type.name);
  } else {
    const char* base = family.keyed_by_name ? "NameKeyedMessage" : "Message";
    code.Line("\nstruct {0} : {1} {{\n  static const MessageClass kClass;\n  {0}() : {1}(kClass) {{}}",
              type.name, base);
  }
  // The empty braces give every field a start value, so numbers begin at zero: "uint32_t _id{};".
  for (const Family::Field& field : type.fields) code.Line("  {} {}{{}};", field.type, field.name);
  // The flags come last, where they need no padding.
  for (const Family::Field& field : type.fields) {
    // The name brings its own underscore, so "_id" has the flag "_id_valid".
    if (!family.plain) code.Line("  bool {}_valid = false;", field.name);
  }
  code.Line("}};");
}

void DescribeClass(Code& code, const Family& family, const Family::Class& type) {
  // C++ has no arrays of length zero, so a message without fields passes "{}" in place of an
  // array's name.
  const std::string fields = type.fields.empty() ? "{}" : type.name + "_fields";
  if (!type.fields.empty()) {
    code.Line("constexpr MessageField {}[] = {{", fields);
    for (const Family::Field& field : type.fields)
      code.Line("    QX_MESSAGE_FIELD({}, {}, {}),", type.name, field.name, field.key);
    code.Line("}};");
  }
  // With constinit the class descriptions are ready before any code runs at start-up, so other
  // static objects can use them in any order.
  code.Line(
      "constinit const MessageClass {0}::kClass = MessageClass::Of<{0}>(\"Network.Info.{1}.{0}\", {2});",
      type.name, family.script_namespace, fields);
}

}  // namespace

std::string ScriptHeader(const Family& family) {
  Code code;
  code.Line("#pragma once\n\n#include \"protocol/message.h\"");
  // Fields may name message types of the imported files, so their script headers come first.
  for (const std::string& stem : family.imported_stems) code.Line("#include \"{}.script.h\"", stem);
  code.Line("\nnamespace qx::Network::Info::{} {{\n", family.script_namespace);
  for (const auto& [name, values] : family.enumerations) {
    code.Line("enum class {} {{", name);
    for (const auto& [value, number] : values) code.Line("  _{} = {},", value, number);
    code.Line("}};\n");
  }
  // All structs are declared before the first is defined, so a field may point to one further
  // down.
  for (const Family::Class& type : family.classes) code.Line("struct {};", type.name);
  for (const Family::Class& type : family.classes) DefineClass(code, family, type);
  code.Line("\n}}");
  return code.text;
}

std::string ForwardHeader(const Family& family) {
  Code code;
  code.Line("#pragma once\n\nnamespace qx::{} {{\n", family.host_namespace);
  for (const auto& [name, values] : family.enumerations) {
    // If the Pascal form is the same as the name, a definition here would clash with the
    // enumeration that protoc writes.
    if (PascalCase(name) == name) continue;  // The name is protoc's own.
    code.Line("enum class {} {{", PascalCase(name));
    for (const auto& [value, number] : values) code.Line("  {} = {},", PascalCase(value), number);
    code.Line("}};\n");
  }
  for (const auto& [name, fields] : family.classes) {
    code.Line("class {};", name);
    // "TSM_UNIT_SYNC" is declared under that name and gets the alias "TsmUnitSync"; a name that is
    // already in Pascal form needs none.
    if (PascalCase(name) != name) code.Line("using {} = {};", PascalCase(name), name);
  }
  code.Line("\n}}");
  return code.text;
}

std::string HostHeader(const Family& family) {
  Code code;
  code.Line("#pragma once\n\n#include \"{0}.fwd.h\"\n#include \"{0}.pb.h\"", family.stem);
  for (const std::string& stem : family.imported_stems) code.Line("#include \"{}.fwd.h\"", stem);
  return code.text;
}

std::string FieldTables(const std::vector<Family>& families) {
  Code code;
  code.Line("#include \"protocol/message_class.h\"");
  for (const Family& family : families) code.Line("#include \"{}.script.h\"", family.stem);
  // The list is gathered while the tables are written and goes out in one function at the end, so
  // it keeps the order of the families and their messages.
  std::string published;
  for (const Family& family : families) {
    if (family.plain) continue;
    code.Line("\nnamespace qx::Network::Info::{} {{", family.script_namespace);
    for (const Family::Class& type : family.classes) {
      DescribeClass(code, family, type);
      // An unpublished family still gets its definitions, which its structs need, but does not
      // appear in the list.
      if (family.published)
        published += fmt::format("    &Network::Info::{}::{}::kClass,\n", family.script_namespace, type.name);
    }
    code.Line("}}");
  }
  // The return type stands before the qualified function name and needs its own "qx::", while
  // names in the body are looked up within qx.
  code.Line("\nstd::span<const qx::MessageClass* const> qx::PublishedMessageClasses() {{");
  code.Line("  static constexpr const MessageClass* kClasses[] = {{\n{}  }};\n  return kClasses;\n}}",
            published);
  return code.text;
}

}  // namespace qx
