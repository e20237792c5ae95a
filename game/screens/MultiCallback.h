#pragma once
// Joins several completions into one: each add() hands out a part function,
// and the callback runs when the last outstanding part fires. A part fires
// once; a part added after completion makes the next firing complete again.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace game {

class MultiCallback : public rt::Object {
  GX_CLASS(MultiCallback, rt::Object)
 public:
  void construct(rt::Ref<rt::Function> callback = nullptr, std::optional<std::string> logId = std::nullopt);

  rt::Ref<rt::Function> add(const std::string& id = "untitled");
  std::vector<std::string> getFired() const { return fired; }
  std::vector<std::string> getUnfired() const;

  ~MultiCallback() override {
    if (alive_) *alive_ = false;
  }

 private:
  // The parts reach the joiner through a plain pointer guarded by this flag,
  // so the stored parts do not keep it alive (no cycle); a part fired after
  // the joiner has gone does nothing.
  std::shared_ptr<bool> alive_;

  void fire(const std::string& id);
  void log(const std::string& message) const;

  rt::Ref<rt::Function> callback;
  std::optional<std::string> logId;  // progress lines under this name; none: silent
  int32_t length = 0;
  int32_t numRemaining = 0;
  std::map<std::string, rt::Ref<rt::Function>> unfired;
  std::vector<std::string> fired;
};

}  // namespace game
