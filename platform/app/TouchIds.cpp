/*
 * Holds the fingers that are down in an unordered list searched from the front, while next_ moves
 * on independently of it to supply new ids.
 */
#include "platform/app/TouchIds.h"

#include <algorithm>

namespace platform {

bool TouchIds::held(int32_t id) const {
  return std::any_of(down_.begin(), down_.end(), [&](const Contact& c) { return c.id == id; });
}

int32_t TouchIds::take() {
  // At most down_.size() ids are held, so this ends within that many tries.
  for (;;) {
    int32_t id = next_;
    // next_ moves on even when the id proves to be held, so the next try is a different one.
    next_ = next_ >= kLast ? kFirst : next_ + 1;
    if (!held(id)) return id;
  }
}

int32_t TouchIds::press(int64_t device, int64_t finger) {
  if (std::optional<int32_t> id = find(device, finger)) return *id;
  int32_t id = take();
  down_.push_back({device, finger, id});
  return id;
}

std::optional<int32_t> TouchIds::find(int64_t device, int64_t finger) const {
  for (const Contact& c : down_)
    if (c.device == device && c.finger == finger) return c.id;
  return std::nullopt;
}

std::optional<int32_t> TouchIds::release(int64_t device, int64_t finger) {
  for (size_t i = 0; i < down_.size(); ++i) {
    if (down_[i].device != device || down_[i].finger != finger) continue;
    int32_t id = down_[i].id;
    // Order carries no meaning, so the last contact fills the gap; the id was copied out first
    // because this overwrites it.
    down_[i] = down_.back();
    down_.pop_back();
    return id;
  }
  return std::nullopt;
}

}  // namespace platform
