/*
 * Builds the analog stick records and their optional settings, and registers both classes by name.
 * A settings object starts empty, takes the fields a model wants to change, and is then handed to
 * construct, which copies each present field and puts a default in place of each absent one. The
 * stick keeps no reference to the settings, so changing them afterwards does not alter a stick
 * already built.
 */
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

// Leaves threshold and mode absent, so a stick constructed from the result gets 0.5 and BOTH.
rt::Ref<GxGamepadAnalogStickSettings> GxGamepadAnalogStickSettings::directions(int32_t up0, int32_t down0,
                                                                               int32_t left0, int32_t right0) {
  auto s = rt::New<GxGamepadAnalogStickSettings>();
  s->up = up0, s->down = down0, s->left = left0, s->right = right0;
  return s;
}

void GxGamepadAnalogStick::construct(int32_t x0, int32_t y0, const rt::Ref<GxGamepadAnalogStickSettings>& settings) {
  x = x0;
  y = y0;
  // Every field gets its default before the null test, so a stick without settings is still
  // complete. A raw id of -1 means no input, and the pad's getButton answers none for it.
  rawUp = rawDown = rawLeft = rawRight = -1;
  digitalThreshold = 0.5;
  mode = GxAnalogToDigitalMode::BOTH;
  if (!settings) return;
  // Each field falls back on its own: settings holding only up = 12 give rawUp 12, the other three
  // directions -1, and a threshold of 0.5.
  mode = settings->mode.value_or(GxAnalogToDigitalMode::BOTH);
  rawUp = settings->up.value_or(-1);
  rawDown = settings->down.value_or(-1);
  rawLeft = settings->left.value_or(-1);
  rawRight = settings->right.value_or(-1);
  digitalThreshold = settings->threshold.value_or(0.5);
}

std::string GxGamepadAnalogStick::toString() const {
  return GxStringUtil::getDebugString(
      {LabelValuePair::weak("x", x), LabelValuePair::weak("y", y), LabelValuePair::weak("rawUp", rawUp),
       LabelValuePair::weak("rawDown", rawDown), LabelValuePair::weak("rawLeft", rawLeft),
       LabelValuePair::weak("rawRight", rawRight), LabelValuePair::weak("digitalThreshold", digitalThreshold),
       LabelValuePair::weak("mode", rt::ToValue<GxAnalogToDigitalMode>::get(mode))});
}

GX_DEFINE_CLASS(GxGamepadAnalogStickSettings, "gx.input.gamepad.GxGamepadAnalogStickSettings") {
  c.field("up", &GxGamepadAnalogStickSettings::up)
      .field("down", &GxGamepadAnalogStickSettings::down)
      .field("left", &GxGamepadAnalogStickSettings::left)
      .field("right", &GxGamepadAnalogStickSettings::right)
      .field("threshold", &GxGamepadAnalogStickSettings::threshold)
      .field("mode", &GxGamepadAnalogStickSettings::mode)
      .constructor<>();
}

GX_DEFINE_CLASS(GxGamepadAnalogStick, "gx.input.gamepad.GxGamepadAnalogStick") {
  c.field("x", &GxGamepadAnalogStick::x)
      .field("y", &GxGamepadAnalogStick::y)
      .field("rawUp", &GxGamepadAnalogStick::rawUp)
      .field("rawDown", &GxGamepadAnalogStick::rawDown)
      .field("rawLeft", &GxGamepadAnalogStick::rawLeft)
      .field("rawRight", &GxGamepadAnalogStick::rawRight)
      .field("digitalThreshold", &GxGamepadAnalogStick::digitalThreshold)
      .field("mode", &GxGamepadAnalogStick::mode)
      .method("toString", &GxGamepadAnalogStick::toString)
      .constructor<int32_t, int32_t, rt::Ref<GxGamepadAnalogStickSettings>>();
}

}  // namespace gx
