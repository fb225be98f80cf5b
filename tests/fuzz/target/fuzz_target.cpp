// One fuzz target for each door: QX_DOOR names the door's function.
#include "tests/fuzz/client.h"
#include "tests/fuzz/doors.h"

// The client is set up, and the content that the seeds refer to loaded, before the first input is timed.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::fuzz::WarmUp(QX_DOOR_NAME, qx::fuzz::QX_DOOR);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::QX_DOOR(qx::ByteView(data, size));
  return 0;
}
