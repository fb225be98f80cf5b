/*
 * Holds a list of server endpoints, which is kept free of nulls so that a null from Get can only
 * mean an index past the end.
 */
#include "net/connect_info.h"

#include "engine/base/error.h"
#include "engine/math/random.h"

namespace qx {
namespace {

constexpr int kSortRange = 5000;

// ToString reads through each entry without a test, so a null must be stopped here.
ConnectInfoCollection::Entry Required(ConnectInfoCollection::Entry info) {
  if (!info) throw Error("the endpoint is missing");
  return info;
}

}  // namespace

ConnectInfo::ConnectInfo(std::string ip, int port, uint32_t net_type)
    : IP(std::move(ip)), Port(port), Sort(Random::Shared().Range(0, kSortRange)), ProtoType(net_type) {}

std::string ConnectInfo::ToString() const {
  return fmt::format("[IP={} Port={} ProtoType={} Sort={}]", IP, Port, ProtoType, Sort);
}

void ConnectInfoCollection::Add(std::string ip, int port, uint32_t net_type) {
  AddInfo(std::make_shared<ConnectInfo>(std::move(ip), port, net_type));
}

void ConnectInfoCollection::AddInfo(Entry info) { entries_.push_back(Required(std::move(info))); }

void ConnectInfoCollection::Remove(const Entry& info) {
  // Compares pointers, not contents: another object with the same address and port is not found.
  // Only the first match goes.
  if (const auto found = std::ranges::find(entries_, info); found != entries_.end()) entries_.erase(found);
}

void ConnectInfoCollection::RemoveAt(int index) {
  // An empty list accepts whatever index it is given. Otherwise, with two entries, an index of 2
  // or -1 throws.
  if (entries_.empty()) return;
  if (!Get(index)) throw Error("there is no endpoint {}", index);
  entries_.erase(entries_.begin() + index);
}

ConnectInfoCollection::Entry ConnectInfoCollection::Get(int index) const {
  if (index < 0) throw Error("there is no endpoint {}", index);
  return index < Count() ? entries_[index] : nullptr;
}

void ConnectInfoCollection::Set(int index, Entry info) {
  // Past the end the new entry is not looked at, so even a null passes quietly there.
  if (Get(index)) entries_[index] = Required(std::move(info));
}

std::string ConnectInfoCollection::ToString() const {
  std::string text;
  for (const Entry& entry : entries_) text += entry->ToString();
  return text;
}

}  // namespace qx
