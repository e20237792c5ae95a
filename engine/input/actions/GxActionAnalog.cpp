/*
 * Creates the analog bindings and adds the callback and text form to the shared evaluation. Each
 * add method builds one kind of binding and hands it to add, which puts it in the base class's
 * list. During a check those bindings fill _x and _y, which get_x and get_y then read.
 */
#include "engine/input/actions/GxActionAnalog.h"

#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace gx {

namespace {

// Keeps an axis nothing has written apart from one that reported 0, a difference get_x and get_y
// do not show.
std::string valueText(const std::optional<double>& v) { return v ? rt::numberToString(*v) : "null"; }

}  // namespace

GxActionAnalog* GxActionAnalog::addMouseClickAndDragMotion(int32_t buttonID, int32_t trigger, int32_t axis,
                                                           int32_t pixelsPerUnit, double deadZone, bool invertY,
                                                           bool invertX) {
  return add(rt::New<GxActionInputAnalogClickAndDragMouseMotion>(buttonID, trigger, axis, pixelsPerUnit, deadZone,
                                                                 invertY, invertX));
}

GxActionAnalog* GxActionAnalog::addMouseMotion(int32_t trigger, int32_t axis, int32_t pixelsPerUnit, double deadZone,
                                               bool invertY, bool invertX) {
  return add(rt::New<GxActionInputAnalogMouseMotion>(trigger, axis, pixelsPerUnit, deadZone, invertY, invertX));
}

GxActionAnalog* GxActionAnalog::addMousePosition(int32_t trigger, int32_t axis) {
  return add(rt::New<GxActionInputAnalogMousePosition>(trigger, axis));
}

GxActionAnalog* GxActionAnalog::addGamepad(int32_t inputID, int32_t trigger, int32_t axis, int32_t gamepadID) {
  return add(rt::New<GxActionInputAnalogGamepad>(inputID, trigger, axis, gamepadID));
}

std::string GxActionAnalog::toString() const {
  // With name move, _x at 0.5 and _y empty, this gives "GxAction(ANALOG) name:move x/y:0.5,null".
  return GxAction::toString() + " x/y:" + valueText(_x) + "," + valueText(_y);
}

bool GxActionAnalog::check() {
  bool result = GxAction::check();
  // After a fresh evaluation the callback can read the x and y just reported. On a cached true the
  // base check has already emptied them, so it reads 0.
  if (result && callback) rt::call(rt::Value(callback), {rt::Value(rt::Ref<rt::Object>(this))});
  return result;
}

GX_DEFINE_CLASS(GxActionAnalog, "gx.input.actions.GxActionAnalog") {
  using Mode = GxAnalogAxisMode;
  // The default arguments repeat those in the class declaration; change both together, or calls by
  // name and calls from C++ will differ.
  c.field("callback", &GxActionAnalog::callback)
      .property("x", &GxActionAnalog::get_x)
      .property("y", &GxActionAnalog::get_y)
      .method("add", &GxActionAnalog::add)
      .method("addMouseClickAndDragMotion", &GxActionAnalog::addMouseClickAndDragMotion,
              {rt::Value(), rt::Value(), Mode::EITHER_AXIS, 10, 0.1, false, false})
      .method("addMouseMotion", &GxActionAnalog::addMouseMotion,
              {rt::Value(), Mode::EITHER_AXIS, 10, 0.1, false, false})
      .method("addMousePosition", &GxActionAnalog::addMousePosition, {rt::Value(), Mode::EITHER_AXIS})
      .method("addGamepad", &GxActionAnalog::addGamepad,
              {rt::Value(), rt::Value(), Mode::EITHER_AXIS, GxInputDeviceID::FIRST_ACTIVE})
      .method("update", &GxActionAnalog::update)
      .method("destroy", &GxActionAnalog::destroy)
      .method("toString", &GxActionAnalog::toString)
      .method("check", &GxActionAnalog::check)
      .constructor<std::optional<std::string>, rt::Ref<rt::Function>>();
}

}  // namespace gx
