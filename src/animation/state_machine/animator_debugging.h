#pragma once

#include "animation/state_machine/debug_descriptions.h"
#include "engine/assets/asset.h"
#include "engine/scene/component.h"

// Aids for looking into a character's animator while the game runs. None of them changes what is played.
namespace qx {

class QXParamMgr;

// Carries the id-to-name lookup of the controllers' records with the content, for the descriptions in logs.
class QXAnimatorEditorITOS : public DataAsset {
 public:
  // False when the asset carries no lookup.
  bool Init();

  std::optional<EditorITOS> ITOS;
};

// Marks a model whose parameters a debugger may show. It holds nothing itself.
class QXAnimParamDebugger : public Component {};

// The parameters to print for each unit, by its guid. No debugger is built into the client, so nothing is
// kept: every question is answered with nothing.
class QXParamDebuger {
 public:
  static void SetParamMgr(uint64_t /*guid*/, QXParamMgr* /*params*/) {}
  static void AddParamToPrint(uint64_t /*guid*/, int32_t /*id*/) {}
  static void RemoveParamFromPrint(uint64_t /*guid*/, int32_t /*id*/) {}
  // Null: no parameter of the unit is printed.
  static const std::vector<int32_t>* GetParamToPrint(uint64_t /*guid*/) { return nullptr; }
  static bool IsParamPrinting(uint64_t /*guid*/, int32_t /*id*/) { return false; }

 private:
  static inline std::vector<int32_t> t_rResult;
};

}  // namespace qx
