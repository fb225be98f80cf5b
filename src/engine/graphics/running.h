#pragma once

#include <vector>

namespace qx {

// Base of the components of which the pipeline keeps a list while they are running. Joining and leaving take
// constant time, so the list is in no particular order.
template <class T>
class Running {
 public:
  static const std::vector<T*>& All() { return List(); }

 protected:
  void Enlist() {
    place_ = List().size();
    List().push_back(static_cast<T*>(this));
  }

  bool IsListed() const { return place_ < List().size() && List()[place_] == this; }
  // Its index in All() while it is listed.
  size_t Place() const { return place_; }

  void Delist() {
    std::vector<T*>& list = List();
    if (place_ >= list.size() || list[place_] != this) return;
    static_cast<Running*>(list[place_] = list.back())->place_ = place_;
    list.pop_back();
  }

 private:
  static std::vector<T*>& List() {
    static auto& list = *new std::vector<T*>;
    return list;
  }

  size_t place_ = 0;
};

}  // namespace qx
