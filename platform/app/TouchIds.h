#pragma once
// The platform's touch contacts, (touch device, finger) pairs of 64-bit
// numbers, as the kit's 32-bit touch point ids. A pair keeps its id while the
// finger is down. Ids come from a counter (the next one not held by a finger
// that is down, wrapping back to the first before the int32 maximum) rather
// than the smallest free one: a finger that lands just after another lifted
// gets a new id, so the engine's touch of the lifted finger, still listed for
// a few steps, is not pressed again and its swipe is kept.
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

class TouchIds {
 public:
  static constexpr int32_t kFirst = 1;
  static constexpr int32_t kLast = INT32_MAX - 1;

  // next: the first id handed out (tests of the wrap start near kLast).
  explicit TouchIds(int32_t next = kFirst) : next_(next < kFirst || next > kLast ? kFirst : next) {}

  // A finger went down: its new id (a pair already down keeps its own).
  int32_t press(int64_t device, int64_t finger);
  // The id of a pair that is down.
  std::optional<int32_t> find(int64_t device, int64_t finger) const;
  // A finger lifted: its id, now forgotten; none for a pair never seen down.
  std::optional<int32_t> release(int64_t device, int64_t finger);
  // Every pair forgotten (the window lost focus).
  void clear() { down_.clear(); }
  size_t downCount() const { return down_.size(); }

 private:
  struct Contact {
    int64_t device;
    int64_t finger;
    int32_t id;
  };
  bool held(int32_t id) const;
  int32_t take();
  // Only the fingers that are down: a handful, so a vector keeps the
  // lookups cheap and steady touching allocation-free.
  std::vector<Contact> down_;
  int32_t next_;
};

}  // namespace platform
