#pragma once
// Animates named numeric fields of any object, by name through the object's
// accessors, from the values they hold when the first run leaves its delay
// to the targets of the properties object. A path such as "scale.x" leads
// through the object's fields to the one it names.
#include <string>
#include <vector>

#include "engine/tweens/GxTween.h"
#include "runtime/ClassInfo.h"

namespace gx {

// One tweened field, with its member looked up once so that a step does no
// name lookup (records are looked up by name).
struct VarTweenProperty {
  rt::Value object;
  std::string field;
  double startValue = 0;
  double range = 0;
  const rt::MemberInfo* member = nullptr;

  rt::Value read() const;
  void write(double v) const;
};

class VarTween : public GxTween {
  GX_CLASS(VarTween, GxTween)
 public:
  rt::Ref<VarTween> tween(const rt::Value& object, const rt::Value& properties, double duration);
  void update(double elapsed) override;
  bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
  void destroy() override;

 private:
  void initializeVars();
  void setStartValues();
  // By name: the property records as {object, field, startValue, range}
  // records (a copy: the update reads its own typed records).
  rt::Value propertyInfosValue() const;

  rt::Value _object;
  rt::Value _properties;
  std::vector<VarTweenProperty> _propertyInfos;
  bool destroyed_ = false;
};

}  // namespace gx
