/*
 * Answers the key-status lists' questions through their manager and registers both list classes.
 * get_ANY asks checkStatus for each key, while checkStatus sends the ANY and NONE codes back to a
 * list; this ends because a registered key is expected to carry a real code.
 */
#include "engine/input/GxKeyList.h"

#include <cstring>

#include "engine/input/GxKeyManager.h"

namespace gx {

bool GxBaseKeyList::check(int32_t keyCode) const { return keyManager && keyManager->checkStatus(keyCode, status); }

bool GxBaseKeyList::get_ANY() const {
  // Without a manager ANY is false, which makes NONE true.
  if (!keyManager) return false;
  for (const auto& input : keyManager->_keyListArray)
    if (input && keyManager->checkStatus(input->ID, status)) return true;
  return false;
}

GX_DEFINE_CLASS(GxBaseKeyList, "gx.input.GxBaseKeyList") {
  c.field("status", &GxBaseKeyList::status)
      .field("keyManager", &GxBaseKeyList::keyManager)
      .property("ANY", &GxBaseKeyList::get_ANY)
      .property("NONE", &GxBaseKeyList::get_NONE)
      .method("check", &GxBaseKeyList::check)
      .constructor<int32_t, GxKeyManager*>();
}

// The properties follow the key table, except that the list names the
// numpad digits from one to nine and then zero.
GX_DEFINE_CLASS(GxKeyList, "gx.input.keyboard.GxKeyList") {
// NUMPADZERO is skipped at its own place in the table and added straight after NUMPADNINE.
#define GX_KEY_PROPERTY(name_, code_)                                              \
  if (std::strcmp(#name_, "NUMPADZERO") != 0) c.property(#name_, &GxKeyList::get_##name_); \
  if (std::strcmp(#name_, "NUMPADNINE") == 0) c.property("NUMPADZERO", &GxKeyList::get_NUMPADZERO);
  GX_KEY_TABLE(GX_KEY_PROPERTY)
#undef GX_KEY_PROPERTY
  c.constructor<int32_t, GxKeyManager*>();
}

}  // namespace gx
