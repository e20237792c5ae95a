#pragma once
// A pad's button status lists: pad.justPressed.START, pad.released.ANY.
// They keep only a status and the pad, and answer from the pad's inputs and
// mapping when asked (nothing is stored, nothing allocates).
#include "engine/input/gamepad/GxGamepadInputTable.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepad;

class GxBaseGamepadList : public rt::Object {
  GX_CLASS(GxBaseGamepadList, rt::Object)
 public:
  int32_t status = 0;
  GxGamepad* gamepad = nullptr;  // the owner; never null once constructed

  void construct(int32_t status0 = 0, GxGamepad* gamepad0 = nullptr) {
    status = status0;
    gamepad = gamepad0;
  }
  // ANY and NONE ask the pad; any other id goes through the mapping.
  bool check(int32_t id) const;
  // The button at the raw id has the list's status (false outside buttons).
  bool checkRaw(int32_t rawID) const;
  bool get_ANY() const;
  bool get_ALL() const;
  bool get_NONE() const;
};

class GxGamepadButtonList : public GxBaseGamepadList {
  GX_CLASS(GxGamepadButtonList, GxBaseGamepadList)
 public:
  void construct(int32_t status0 = 0, GxGamepad* gamepad0 = nullptr) { GxBaseGamepadList::construct(status0, gamepad0); }

#define GX_GAMEPAD_LIST_GETTER(name_, code_, label_) \
  bool get_##name_() const { return check(code_); }
  GX_GAMEPAD_INPUT_TABLE(GX_GAMEPAD_LIST_GETTER)
#undef GX_GAMEPAD_LIST_GETTER
};

}  // namespace gx
