#pragma once

#include <memory>
#include <string>
#include <vector>

namespace qx {

// One endpoint of a game server.
struct ConnectInfo {
  ConnectInfo(std::string ip, int port, uint32_t net_type);
  std::string ToString() const;

  std::string IP;
  int Port;
  int Sort;  // Random, and only shown.
  uint32_t ProtoType;
};

class ConnectInfoCollection {
 public:
  using Entry = std::shared_ptr<ConnectInfo>;

  void Add(std::string ip, int port, uint32_t net_type);
  void AddInfo(Entry info);
  void Remove(const Entry& info);
  void RemoveAt(int index);

  // An index past the end gives null and sets nothing; a negative one throws.
  Entry Get(int index) const;
  void Set(int index, Entry info);
  int Count() const { return static_cast<int>(entries_.size()); }
  std::string ToString() const;

  Entry Current() const { return cursor_ < 0 ? nullptr : Get(cursor_); }
  bool MoveNext() { return ++cursor_ < Count(); }
  void Reset() { cursor_ = -1; }

  // Only passed back in the session's status records.
  bool Reconnect = false;

 private:
  std::vector<Entry> entries_;
  int cursor_ = -1;
};

}  // namespace qx
