#pragma once
// The graphics cache (GxG.bitmap). For now only what the game loop and the
// facade call, doing nothing: nothing is cached yet. The graphics cache
// issue fills it. The operations are virtual so tests can watch the loop.
#include "runtime/ClassBuilder.h"

namespace gx {

class BitmapFrontEnd : public rt::Object {
  GX_CLASS(BitmapFrontEnd, rt::Object)
  void construct() { rt::Object::construct(); }

  // Removes and destroys every cached graphic.
  virtual void reset() {}
  // Removes the graphics that are not persistent and not used.
  virtual void clearCache() {}
  // Restores the graphics dumped by a loss of the render context.
  virtual void onContext() {}
  // The asset registry's "change": graphics loaded from assets reload.
  virtual void onAssetsReload(const rt::Value& event = rt::Value()) { (void)event; }
};

}  // namespace gx
