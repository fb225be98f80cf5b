/*
 * Declares the debugging types to reflection and passes Init on to ITOS, returning false where the
 * asset has none.
 */
#include "animation/state_machine/animator_debugging.h"

#include "engine/reflection/declare.h"

namespace qx {

QX_TYPE(EditorITOS) {}
QX_TYPE(QXAnimatorEditorITOS, DataAsset) { type.Field("ITOS", &QXAnimatorEditorITOS::ITOS); }
QX_TYPE(QXAnimParamDebugger, Component) {}

bool QXAnimatorEditorITOS::Init() {
  if (!ITOS) return false;
  ITOS->Init();
  return true;
}

}  // namespace qx
