#pragma once

#include "engine/base/bytes.h"

// A signed file is its content, then the publisher's signature over its name and the content's SHA-256, then
// a mark.
namespace qx {

Bytes SignedFile(std::string_view name, ByteView content, ByteView private_key);

// The content, if the publisher signed it under this name. Throws otherwise.
ByteView VerifiedContent(std::string_view name, ByteView file, ByteView public_key);
// The content of a file that is trusted for where it lies.
ByteView TrustedContent(ByteView file);

// The "public_key" setting in hexadecimal, or else the key in the built-in content. Empty if there is
// neither.
Bytes PublisherKey();
constexpr const char* kPublisherKeyFile = "publisher.pub";

}  // namespace qx
