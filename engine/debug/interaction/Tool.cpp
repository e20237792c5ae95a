#include "engine/debug/interaction/Tool.h"

#include "engine/debug/interaction/Interaction.h"

namespace gx {

void Tool::construct() {
  cursorInUse.clear();
  _name = "(Unknown tool)";
  platform::Sprite::construct();
}

Tool* Tool::init(Interaction* brain) {
  _brain = brain;
  return this;
}

GX_DEFINE_CLASS(Tool, "gx.system.debug.interaction.tools.Tool") {
  c.field("button", &Tool::button)
      .field("cursor", &Tool::cursor)
      .field("cursorInUse", &Tool::cursorInUse)
      .field("_name", &Tool::_name)
      .field("_shortcut", &Tool::_shortcut)
      .field("_brain", &Tool::_brain)
      .method("init", &Tool::init)
      .method("update", &Tool::update)
      .method("draw", &Tool::draw)
      .method("activate", &Tool::activate)
      .method("deactivate", &Tool::deactivate)
      .method("destroy", &Tool::destroy)
      .method("getName", &Tool::getName)
      .constructor<>();
}

}  // namespace gx
