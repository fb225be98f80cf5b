#pragma once

#include "tools/messages/family.h"

// Each gives the text of one generated file. docs/protocol.md tells which is for what.
namespace qx {

std::string ScriptHeader(const Family& family);
std::string ForwardHeader(const Family& family);
std::string HostHeader(const Family& family);
std::string FieldTables(const std::vector<Family>& families);

}  // namespace qx
