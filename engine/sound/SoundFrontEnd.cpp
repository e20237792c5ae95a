#include "engine/sound/SoundFrontEnd.h"

#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "runtime/Reflect.h"

namespace gx {

void SoundFrontEnd::construct() {
  rt::Object::construct();
  volume = 1;
  muted = false;
  if (!GxG::save || !GxG::save->data) return;
  rt::Value data(GxG::save->data);
  rt::Value v = rt::field(data, "volume");
  if (v.isNumber()) volume = v.asNumber();
  rt::Value m = rt::field(data, "mute");
  if (m.isBool()) muted = m.asBool();
}

GX_DEFINE_CLASS(SoundFrontEnd, "gx.system.frontEnds.SoundFrontEnd") {
  c.field("volume", &SoundFrontEnd::volume)
      .field("muted", &SoundFrontEnd::muted)
      .method("update", &SoundFrontEnd::update)
      .method("destroy", &SoundFrontEnd::destroy, {false})
      .method("onFocus", &SoundFrontEnd::onFocus)
      .method("onFocusLost", &SoundFrontEnd::onFocusLost);
}

}  // namespace gx
