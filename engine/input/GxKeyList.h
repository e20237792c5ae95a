#pragma once
// The keyboard's key-status lists: one boolean per key name, so screens ask
// GxG.keys->justPressed->get_ENTER() (by name "justPressed.ENTER").
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxKeyTable.h"

namespace gx {

class GxKeyList : public GxBaseKeyList {
  GX_CLASS(GxKeyList, GxBaseKeyList)
 public:

  void construct(int32_t status0 = 0, GxKeyManager* manager = nullptr) { GxBaseKeyList::construct(status0, manager); }

#define GX_KEY_GETTER(name_, code_) \
  bool get_##name_() const { return check(code_); }
  GX_KEY_TABLE(GX_KEY_GETTER)
#undef GX_KEY_GETTER
};

}  // namespace gx
