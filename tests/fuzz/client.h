#pragma once

#include <functional>

#include "engine/assets/asset.h"
#include "engine/base/files.h"

// What the doors share: one headless client for the whole process, as a test has, with the sample's content.
namespace qx::fuzz {

// Sets the client up on the first call.
void EnterClient();
// Enters the door with nothing and then with each of its seeds, so that the content that they refer to is
// loaded before the first input is timed.
void WarmUp(const char* door, void (*enter)(ByteView input));
// A folder of the client's own for files that a door reads or writes, emptied for each input.
Path ScratchFolder();
// Runs `read`, which may refuse the input with a qx::Error. Any other exception is left to escape.
bool Refused(const std::function<void()>& read);
// LuaJIT keeps its heap where the leak checker does not look, so what only a script holds would seem lost.
// What `work` allocates is taken as held, and so is all that it refers to later.
void OutOfLeakSight(const std::function<void()>& work);
// Has the loader for files ending in `ending` make a `type` of the input, as the catalogue would. The file
// may refer to things inside itself; other references are looked up in the content.
Ref<Asset> LoadInput(ByteView input, std::string ending, const TypeInfo& type);

}  // namespace qx::fuzz
