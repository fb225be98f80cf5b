#pragma once

#include <memory>
#include <string>

#include "core/containers/linked_list.h"
#include "engine/base/time.h"

namespace qx {

// Free objects, reused in the order of their return. Nothing is reset: that is for the user to do.
template <class T>
class ObjectPool {
 public:
  std::shared_ptr<T> New() {
    ++LiveCount;
    ActiveTime = static_cast<float>(Time::UnscaledNow());
    return Count() > 0 ? mObjectStack.RemoveFirst() : std::make_shared<T>();
  }
  // Return each object once.
  void Recycle(std::shared_ptr<T> object) {
    --LiveCount;
    mObjectStack.AddLast(std::move(object));
  }
  void Clear() {
    LiveCount = 0;
    mObjectStack.Clear();
  }

  int Count() const { return mObjectStack.Count(); }
  bool Contains(const std::shared_ptr<T>& object) const { return mObjectStack.Contains(object); }
  FLinkedList<std::shared_ptr<T>>& Values() { return mObjectStack; }

  float ActiveTime = 0;  // Of the last New, in real seconds.
  int LiveCount = 0;
  int ID = 0;
  std::string Descption;

 private:
  FLinkedList<std::shared_ptr<T>> mObjectStack;
};

}  // namespace qx
