/*
 * Finds the program's main display object through the display root and registers most of the
 * interface's methods for use by name.
 */
#include "game/data/IMain.h"

#include "platform/display/Lib.h"
#include "runtime/Error.h"

namespace game {

IMain& IMain::get() {
  const rt::Ref<platform::Sprite>& root = platform::Lib::get_current();
  // The count is tested before getChildAt(0) is asked; no root, no child and a child of another
  // type all end at the throw.
  if (root && root->get_numChildren() > 0) {
    if (auto* main = dynamic_cast<IMain*>(root->getChildAt(0).get())) return *main;
  }
  throw rt::Error("The root container's first child is not the main object");
}

GX_DEFINE_CLASS(IMain, "game.data.IMain") {
  c.method("setFPSCap", &IMain::setFPSCap)
      .method("getFPSCap", &IMain::getFPSCap)
      .method("changeFPSColor", &IMain::changeFPSColor)
      .method("toggleFPS", &IMain::toggleFPS)
      .method("get_watermarks", &IMain::get_watermarks)
      .method("set_watermarks", &IMain::set_watermarks);
}

}  // namespace game
