#pragma once
// The game portal's session glue. Nothing logs in in this program, so only
// the flag the screens test before using the portal exists: always false.
#include "runtime/ClassBuilder.h"

namespace game {

class PXio : public rt::Object {
  GX_CLASS(PXio, rt::Object)
 public:
  static bool isLoggedIn;
};

}  // namespace game
