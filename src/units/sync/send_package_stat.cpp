/*
 * Tallies the reported messages into totals and a one-second bucket; the first message starts a
 * timer that closes the bucket and rearms itself until Reset cancels it.
 */
#include "units/sync/send_package_stat.h"

#include "engine/base/time.h"

namespace qx {
SendPackageStat& SendPackageStat::Instance() {
  static SendPackageStat stat;
  return stat;
}

void SendPackageStat::StatSendPkg(bool by_difference, int bytes) {
  m_rLastSendTime = static_cast<float>(Time::Real());
  if (TotalPkg == 0) {
    m_rBeginSendTime = m_rLastSendTime;
    m_rCurCallback = Scheduler::After(1, SecondEnded());
  }
  ++m_iPkgInCurSecond;
  ++TotalPkg;
  TotalSize += bytes;
  ++(by_difference ? DiffPkg : FullPkg);
  (by_difference ? DiffPkgSize : FullPkgSize) += bytes;
}

void SendPackageStat::EndSecond() {
  SendPackageStat& stat = Instance();
  stat.PkgInLastSencond = std::exchange(stat.m_iPkgInCurSecond, 0);
  stat.MaxPkgInOneSecond = std::max(stat.MaxPkgInOneSecond, stat.PkgInLastSencond);
  stat.m_rCurCallback = Scheduler::After(1, SecondEnded());
}

// Made once, since it is rescheduled every second.
const Callback<void()>& SendPackageStat::SecondEnded() {
  static const auto& call = *new Callback<void()>(&EndSecond);
  return call;
}

void SendPackageStat::Reset() {
  // The pending call has to go first: the assignment below wipes its id, and the next first
  // message would then start a second timer chain beside the old one.
  Scheduler::Cancel(m_rCurCallback);
  *this = {};
}

}  // namespace qx
