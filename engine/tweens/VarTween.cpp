/*
 * Animates several numeric fields, each found by name. tween resolves every path in the properties
 * to the object that owns the field and stores a record whose start value is NaN, meaning not yet
 * captured. The first update that finds the delay over reads the real start values and turns the
 * stored targets into differences. From then on each update runs the base step and writes start
 * plus difference times scale.
 */
#include "engine/tweens/VarTween.h"

#include <cmath>
#include <limits>

#include "engine/tweens/TweenValues.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

#include "engine/tweens/GxTweenManager.h"

namespace gx {
namespace {

// Null stands for a target that is no instance, an unknown name or a method; read and write then
// go by name instead.
const rt::MemberInfo* memberOf(const rt::Value& object, std::string_view name) {
  rt::Object* o = object.asObject();
  if (!o || o->kind() != rt::ObjectKind::Instance) return nullptr;
  const rt::MemberInfo* m = o->classInfo().findMember(name);
  return m && m->kind != rt::MemberKind::Method ? m : nullptr;
}

}  // namespace

rt::Value VarTweenProperty::read() const {
  if (!member) return rt::getProperty(object, field);
  rt::Object& o = *object.asObject();
  if (member->getter) return member->getter(o);
  // A property without a getter reads as null, which setStartValues reports as a missing property.
  return member->kind == rt::MemberKind::Field ? member->load(o) : rt::Value();
}

void VarTweenProperty::write(double v) const {
  if (!member) {
    rt::setProperty(object, field, rt::Value(v));
    return;
  }
  rt::Object& o = *object.asObject();
  // A setter is preferred even for a field, so that its side effects take place. A member that has
  // no setter and is no field cannot be written.
  if (member->setter) member->setter(o, rt::Value(v));
  else if (member->kind == rt::MemberKind::Field) member->store(o, rt::Value(v));
  else throw rt::Error(std::string(rt::kInvalidField) + field);
}

rt::Ref<VarTween> VarTween::tween(const rt::Value& object, const rt::Value& properties, double d) {
  _object = object;
  _properties = properties;
  _propertyInfos.clear();
  duration = d;
  start();
  initializeVars();
  return rt::Ref<VarTween>(this);
}

void VarTween::initializeVars() {
  if (!isStructuredValue(_properties))
    throw rt::Error("Unsupported properties container - use an object containing key/value pairs.");
  for (const std::string& name : rt::fields(_properties)) {
    rt::Value target = _object;
    size_t from = 0;
    // For "scale.x" the loop steps into "scale" and leaves from at 6, so the field is "x". A name
    // without a dot skips the loop and stays on _object.
    for (size_t dot; (dot = name.find('.', from)) != std::string::npos; from = dot + 1) {
      const std::string component = name.substr(from, dot - from);
      target = rt::getProperty(target, component);
      if (!isStructuredValue(target))
        throw rt::Error("The object does not have the property \"" + component + "\" in \"" + name + "\"");
    }
    VarTweenProperty p;
    p.object = target;
    p.field = name.substr(from);
    p.startValue = std::numeric_limits<double>::quiet_NaN();
    // Holds the target value for now; setStartValues subtracts the start from it. A target of 10
    // with a start of 4 leaves 6, so scale 0.5 writes 7.
    p.range = rt::getProperty(_properties, name).asNumber();
    p.member = memberOf(target, p.field);
    _propertyInfos.push_back(std::move(p));
  }
}

void VarTween::setStartValues() {
  for (VarTweenProperty& p : _propertyInfos) {
    const rt::Value v = p.read();
    if (v.isNull()) throw rt::Error("The object does not have the property \"" + p.field + "\"");
    // Only a number starts a tween: text, objects and records (a point
    // field such as `scale`) are not numeric, so they fail here instead of
    // being written over with a number.
    const rt::Value again = p.read();
    const double d = again.isNumber() ? again.asNumber() : std::numeric_limits<double>::quiet_NaN();
    if (std::isnan(d)) throw rt::Error("The property \"" + p.field + "\" is not numeric.");
    p.startValue = d;
    p.range -= d;
  }
}

void VarTween::update(double elapsed) {
  // No start value is read during the delay, so changes made to the fields until then still count.
  if (_secondsSinceStart < delayInForce()) {
    GxTween::update(elapsed);
    return;
  }
  // A tween without records has nothing to capture or write; it still runs.
  if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
  rt::Ref<VarTween> self(this);
  GxTween::update(elapsed);
  if (destroyed_) return;  // a callback cancelled the tween
  for (const VarTweenProperty& p : _propertyInfos) p.write(p.startValue + p.range * scale);
}

bool VarTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
  for (const VarTweenProperty& p : _propertyInfos) {
    // Compares with the resolved owner: a tween of "scale.x" matches the scale object and "x", not
    // the object given to tween.
    if (!(p.object == object)) continue;
    if (field.isNull() || field.asString() == p.field) return true;
  }
  return false;
}

void VarTween::destroy() {
  GxTween::destroy();
  // Tells an update still in progress to write nothing more, and makes propertyInfosValue return
  // null.
  destroyed_ = true;
  _object = rt::Value();
  _properties = rt::Value();
  _propertyInfos.clear();
}

rt::Value VarTween::propertyInfosValue() const {
  if (destroyed_) return rt::Value();
  auto list = rt::newArray();
  for (const VarTweenProperty& p : _propertyInfos) {
    auto r = rt::newRecord();
    r->set("object", p.object);
    r->set("field", rt::Value(p.field));
    r->set("startValue", rt::Value(p.startValue));
    r->set("range", rt::Value(p.range));
    list->push(rt::Value(r));
  }
  return rt::Value(list);
}

GX_DEFINE_CLASS(VarTween, "gx.tweens.misc.VarTween") {
  c.field("_object", &VarTween::_object)
      .field("_properties", &VarTween::_properties)
      .property("_propertyInfos", &VarTween::propertyInfosValue)
      .method("tween", &VarTween::tween)
      .method("update", &VarTween::update)
      .method("isTweenOf", &VarTween::isTweenOf)
      .method("destroy", &VarTween::destroy)
      .method("initializeVars", &VarTween::initializeVars)
      .method("setStartValues", &VarTween::setStartValues)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
