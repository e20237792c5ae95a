/*
 * Starts the tray inactive and centres it horizontally on the stage.
 */
#include "engine/sound/GxSoundTray.h"

#include "platform/display/Lib.h"

namespace gx {

void GxSoundTray::construct() {
  platform::Sprite::construct();
  active = false;
}

void GxSoundTray::screenCenter() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  // A stage 800 wide and a tray 160 wide give x = 320; without a stage x is unchanged.
  if (stage) x = 0.5 * (stage->get_stageWidth() - get_width());
}

GX_DEFINE_CLASS(GxSoundTray, "gx.system.ui.GxSoundTray") {
  c.field("active", &GxSoundTray::active)
      .method("update", &GxSoundTray::update)
      .method("screenCenter", &GxSoundTray::screenCenter);
}

}  // namespace gx
