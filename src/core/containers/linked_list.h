#pragma once

#include <deque>

#include "engine/base/error.h"

namespace qx {

template <class T>
class FLinkedList;

// Valid as long as its list, but a removed node is given to the next value that is added.
template <class T>
class FLinkedListNode {
 public:
  // All three are null for a removed node.
  FLinkedList<T>* List() const { return list_; }
  FLinkedListNode* Next() const { return list_ && next_ != list_->First() ? next_ : nullptr; }
  FLinkedListNode* Previous() const { return list_ && this != list_->First() ? prev_ : nullptr; }

  T Value{};

 private:
  friend FLinkedList<T>;
  FLinkedList<T>* list_ = nullptr;
  FLinkedListNode *next_ = nullptr, *prev_ = nullptr;
};

// A ring of nodes that keeps removed ones for reuse, so it stops allocating at its largest size.
template <class T>
class FLinkedList {
 public:
  using Node = FLinkedListNode<T>;

  FLinkedList() = default;
  FLinkedList(const FLinkedList&) = delete;
  FLinkedList& operator=(const FLinkedList&) = delete;

  int Count() const { return count_; }
  Node* First() const { return head_; }
  Node* Last() const { return head_ ? head_->prev_ : nullptr; }
  std::string Description() const {
    return fmt::format("Count - {} UnusedCount - {} CreateCount - {}", count_, nodes_.size() - count_,
                       nodes_.size());
  }

  Node* AddFirst(T value) { return head_ = AddLast(std::move(value)); }
  Node* AddLast(T value) {
    Node* node = unused_ ? std::exchange(unused_, unused_->next_) : &nodes_.emplace_back();
    node->Value = std::move(value);
    node->list_ = this;
    if (!head_) head_ = node->prev_ = node;
    node->next_ = head_;
    node->prev_ = head_->prev_;
    head_->prev_ = head_->prev_->next_ = node;
    ++count_;
    return node;
  }

  Node* Find(const T& value) const {
    Node* node = head_;
    while (node && !(node->Value == value)) node = node->Next();
    return node;
  }
  bool Contains(const T& value) const { return Find(value) != nullptr; }

  bool Remove(const T& value) { return Remove(Find(value)); }
  // False for a node that is not in this list.
  bool Remove(Node* node) {
    if (!node || node->list_ != this) return false;
    Take(*node);
    return true;
  }
  // Both give the value, and throw on an empty list.
  T RemoveFirst() { return Take(Require(First())); }
  T RemoveLast() { return Take(Require(Last())); }
  void Clear() {
    while (head_) Take(*head_);
  }

  // For loops that leave the list as it is.
  struct Iterator {
    T& operator*() const { return node->Value; }
    void operator++() { node = node->Next(); }
    bool operator==(const Iterator&) const = default;
    Node* node;
  };
  Iterator begin() const { return {head_}; }
  Iterator end() const { return {nullptr}; }

 private:
  static Node& Require(Node* node) {
    if (!node) throw Error("LinkedListEmpty");
    return *node;
  }

  // The value is handed out, so that its destructor finds the list whole.
  T Take(Node& node) {
    node.next_->prev_ = node.prev_;
    node.prev_->next_ = node.next_;
    if (head_ == &node) head_ = count_ > 1 ? node.next_ : nullptr;
    --count_;
    node.list_ = nullptr;
    node.next_ = std::exchange(unused_, &node);
    return std::exchange(node.Value, T{});
  }

  std::deque<Node> nodes_;
  Node *head_ = nullptr, *unused_ = nullptr;
  int count_ = 0;
};

}  // namespace qx
