/*
 * Holds the running totals of sent messages and works out rates and mean sizes from them when
 * asked.
 */
#pragma once

#include "engine/scene/scheduler.h"

namespace qx {

// Counts the unit sync messages that are sent. An average over no packets is not a number.
class SendPackageStat {
 public:
  static SendPackageStat& Instance();

  void StatSendPkg(bool by_difference, int bytes);
  void Reset();

  // Runs from the first message to the latest, not to now, so the rates do not sink while nothing
  // is sent.
  float TotalSecond() const { return m_rLastSendTime - m_rBeginSendTime; }
  float AveragePkgPerSecond() const { return PerSecond(TotalPkg); }
  float AverageSizePerSecond() const { return PerSecond(TotalSize); }
  float AveragePkgSize() const { return Ratio(TotalSize, TotalPkg); }
  float AverageFullPkgSize() const { return Ratio(FullPkgSize, FullPkg); }
  float AverageDiffPkgSize() const { return Ratio(DiffPkgSize, DiffPkg); }

  int MaxPkgInOneSecond = 0, PkgInLastSencond = 0;
  int TotalPkg = 0, TotalSize = 0;
  int FullPkg = 0, FullPkgSize = 0;
  int DiffPkg = 0, DiffPkgSize = 0;

 private:
  static float Ratio(int a, int b) { return static_cast<float>(a) / static_cast<float>(b); }
  float PerSecond(int count) const {
    // Spans up to 0.0001 s count as one second, so a single packet gives 1 rather than a division
    // by zero; 30 packets over 1.5 s give 20.
    return static_cast<float>(count) / (TotalSecond() > 1e-4f ? TotalSecond() : 1);
  }
  static void EndSecond();
  static const Callback<void()>& SecondEnded();

  float m_rLastSendTime = 0, m_rBeginSendTime = 0;
  int m_iPkgInCurSecond = 0;
  Scheduler::Id m_rCurCallback = 0;
};

}  // namespace qx
