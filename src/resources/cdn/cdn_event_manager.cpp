/*
 * Holds the single sink that receives the updater's events and creates a silent default when none
 * is registered.
 */
#include "resources/cdn/cdn_event_manager.h"

namespace qx {
namespace {

constexpr int kRetrySeconds = 2;

// Allocated and never freed, so it stays usable while other statics are destroyed at exit.
std::shared_ptr<ICDNEventDispatcher>& m_CDNUIEventDispather = *new std::shared_ptr<ICDNEventDispatcher>;

}  // namespace

void CDNEventManager::RegisteCDNEventHandler(std::shared_ptr<ICDNEventDispatcher> sink) {
  m_CDNUIEventDispather = std::move(sink);
}

std::shared_ptr<ICDNEventDispatcher> CDNEventManager::Sink() {
  if (!m_CDNUIEventDispather) m_CDNUIEventDispather = std::make_shared<ICDNEventDispatcher>();
  return m_CDNUIEventDispather;
}

void CDNEventManager::RetryLater(bool showWaitUI, E_CDNErrorLogCode reason, Callback<void()> retry) {
  ShowWaitUI(showWaitUI, reason);
  Sink()->ShowCountdown(kRetrySeconds, std::move(retry));
}

}  // namespace qx
