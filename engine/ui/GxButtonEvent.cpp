/*
 * Pairs a callback with a sound and plays both on fire(), staying valid when the callback destroys
 * the event.
 */
#include "engine/ui/GxButtonEvent.h"

#include "engine/util/GxDestroyUtil.h"

namespace gx {

void GxButtonEvent::construct(rt::Ref<rt::Function> callback0, rt::Ref<GxSound> sound0) {
  rt::Object::construct();
  callback = std::move(callback0);
  sound = std::move(sound0);
}

void GxButtonEvent::fire() {
  // Held: the callback may destroy the button and with it this event.
  rt::Ref<GxButtonEvent> self(this);
  // destroy() clears the callback and may run inside this call, so a local reference keeps the
  // function alive. The sound is read only afterwards, when it may have changed.
  if (rt::Ref<rt::Function> f = callback) f->call(rt::Args());
  if (sound) sound->play(true);
}

void GxButtonEvent::destroy() {
  callback = nullptr;
  sound = GxDestroyUtil::destroy(sound);
}

GX_DEFINE_CLASS(GxButtonEvent, "gx.ui.GxButton.GxButtonEvent") {
  c.implements<IGxDestroyable>()
      .field("callback", &GxButtonEvent::callback)
      .field("sound", &GxButtonEvent::sound)
      .method("fire", &GxButtonEvent::fire)
      .method("destroy", &GxButtonEvent::destroy)
      .constructor<rt::Ref<rt::Function>, rt::Ref<GxSound>>({rt::Value(), rt::Value()});
}

}  // namespace gx
