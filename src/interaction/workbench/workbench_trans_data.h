#pragma once

#include "engine/base/callback.h"
#include "engine/base/handle.h"

namespace qx {

class SceneObject;

// A callback without arguments or result: what runs when a camera mode has been entered or left.
using VoidFunctionCallback = Callback<void()>;

// What the workbench view is given when it becomes current. It owns nothing that it names.
struct WorkbenchTransData {
  WorkbenchTransData() = default;
  WorkbenchTransData(Handle<SceneObject> trans, std::string guid, int workType, VoidFunctionCallback callback)
      : m_Transform(trans), m_MateDataID(workType), m_Guid(std::move(guid)), mCallback(std::move(callback)) {}

  Handle<SceneObject> m_Transform;  // The bench, below which the camera's targets are found by name.
  int m_MateDataID = 0;             // Its row of the WorkBenchUnit table.
  std::string m_Guid;               // Its unit's guid.
  VoidFunctionCallback mCallback;   // Once the first flight after entry has ended; may be empty.
};

}  // namespace qx
