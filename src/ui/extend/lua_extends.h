#pragma once

#include <optional>

#include "engine/base/callback.h"
#include "engine/math/curve.h"
#include "engine/scene/component.h"

namespace qx {

class UiGroup;
class UiImage;
class UiText;

// Fades the group beside it towards an alpha, at a rate that slows near the end.
class UICanvasGroupExtend : public Component {
 public:
  void SetAlpha(float target_alpha);
  void SetAlphaSlow(float target_alpha, float speed);
  // Through the curve when there is one, else kept within 0 and 1.
  float GetConvertAlpha(float alpha_value) const;

  void Update() override;

  Handle<UiGroup> CurrentCanvasGroup;
  std::optional<Curve> AlphaCurve;
  bool CurrentAlphaIsTarget = false;
  float CurrentAlpha = 1, TargetAlpha = 1;
  float AlphaSpeed = 1;  // A second.

 private:
  bool FindGroup();
};

// The same for the fill of the image beside it.
class UIImageLuaExtend : public Component {
 public:
  void SetFillAmount(float target_fill);
  void SetFillAmountSlow(float target_fill, float speed);
  // Starts from `start_fill` as it is.
  void SetFillAmountSlowByStart(float start_fill, float target_fill, float speed);
  void CloseSlowFill() { CurrentIsTarget = true; }
  float GetConvertFill(float fill_value) const;

  void Update() override;

  std::optional<Curve> FillCurve;
  Handle<UiImage> CurrentImage;
  bool CurrentIsTarget = false;
  float CurrentFill = 0, TargetFill = 0, Speed = 0;

 private:
  bool FindImage();
};

// Counts the number in the text beside it up or down to a whole target, and tells once it is shown.
class UITextLuaExtend : public Component {
 public:
  void LerpSetTargetValue(int target_value, float speed, Callback<void()> call_back);

  void Update() override;

  Handle<UiText> CurrentText;
  float CurrentValue = 0;
  int TargetValue = 0;
  float Speed = 1;  // A second.
  bool CurrentIsTarget = false;
  Callback<void()> OnArriveTargetCallBack;
};

// Writes a text over the one that the widget beside it shows, a character at a time.
class TextTypeWriter : public Component {
 public:
  // An empty text writes the last one again.
  void SetStrAndTime(const std::string& end_str, float duration);
  void Init();

  std::string m_endText;
  float m_duration = 0;  // Seconds.
};

}  // namespace qx
