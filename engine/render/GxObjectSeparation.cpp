// The collision separation: class operations of GxObject. Both axes run the
// same steps over an axis description; only the hulls' cross axis (x uses
// the position at the start of the update, y the current x that separateX
// may just have corrected) and the carrying rule of y differ.
#include <cmath>

#include "engine/render/GxBaseTilemap.h"
#include "engine/render/GxObject.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace gx {

rt::Value GxObject::_separateFunctions[GxObject::SEPARATE_FUNCTIONS];

namespace {

struct Axis {
  double GxObject::*position;
  double GxPoint::*component;  // of last and of velocity
  double (GxObject::*setPosition)(double);
  double (GxPoint::*setVelocity)(double);
  double (GxObject::*size)() const;
  double (GxObject::*crossSize)() const;
  // The hull's start on the cross axis.
  double (*crossStart)(const GxObject&);
  int32_t lowSide, highSide;  // LEFT and RIGHT, or UP and DOWN
};

const Axis kX{&GxObject::x,        &GxPoint::x,        &GxObject::set_x,
              &GxPoint::set_x,     &GxObject::get_width, &GxObject::get_height,
              [](const GxObject& o) { return o.last->y; }, GxObject::LEFT, GxObject::RIGHT};
const Axis kY{&GxObject::y,        &GxPoint::y,         &GxObject::set_y,
              &GxPoint::set_y,     &GxObject::get_height, &GxObject::get_width,
              [](const GxObject& o) { return o.x; }, GxObject::UP, GxObject::DOWN};

double delta(const GxObject& o, const Axis& a) { return o.*a.position - (*o.last).*a.component; }

// The movement hull on the axis: the old and the new position together.
void hull(const GxObject& o, const Axis& a, double d, GxRect& r) {
  double along = d > 0 ? o.*a.position - d : o.*a.position;
  double alongSize = (o.*a.size)() + std::abs(d);
  double cross = a.crossStart(o), crossSize = (o.*a.crossSize)();
  // Along x the rectangle is (along, cross); along y it is (cross, along).
  if (&a == &kX) r.set(along, cross, alongSize, crossSize);
  else r.set(cross, along, crossSize, alongSize);
}

bool hullsOverlap(const GxRect& a, const GxRect& b) {
  return a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y && a.y < b.y + b.height;
}

// Adds the sides when both objects allow them; the overlap, else 0.
double touch(GxObject& o1, int32_t side1, GxObject& o2, int32_t side2, double overlap) {
  if (!(o1.allowCollisions & side1) || !(o2.allowCollisions & side2)) return 0;
  o1.touching |= side1;
  o2.touching |= side2;
  return overlap;
}

double computeOverlap(GxObject& o1, GxObject& o2, bool checkMaxOverlap, const Axis& a, GxRect& hull1, GxRect& hull2,
                      double bias) {
  const double d1 = delta(o1, a), d2 = delta(o2, a);
  if (d1 == d2) return 0;
  hull(o1, a, d1, hull1);
  hull(o2, a, d2, hull2);
  if (!hullsOverlap(hull1, hull2)) return 0;
  const double maxOverlap = std::abs(d1) + std::abs(d2) + bias;
  if (d1 > d2) {
    double overlap = o1.*a.position + (o1.*a.size)() - o2.*a.position;
    if (checkMaxOverlap && overlap > maxOverlap) return 0;
    return touch(o1, a.highSide, o2, a.lowSide, overlap);
  }
  if (d1 < d2) {
    double overlap = o1.*a.position - (o2.*a.size)() - o2.*a.position;
    if (checkMaxOverlap && -overlap > maxOverlap) return 0;
    return touch(o1, a.lowSide, o2, a.highSide, overlap);
  }
  return 0;  // a NaN delta: no direction
}

void setVelocity(GxObject& o, const Axis& a, double v) { ((*o.velocity).*a.setVelocity)(v); }

// Steps 4 to 7 of the separation along an axis: positions, then velocities.
void pushApart(GxObject& o1, GxObject& o2, double overlap, const Axis& a) {
  const double u1 = (*o1.velocity).*a.component, u2 = (*o2.velocity).*a.component;
  if (!o1.immovable && !o2.immovable) {
    overlap *= 0.5;
    (o1.*a.setPosition)(o1.*a.position - overlap);
    (o2.*a.setPosition)(o2.*a.position + overlap);
    // No check of the masses: 0 or opposite signs give non-finite velocities.
    double w1 = std::sqrt(u2 * u2 * o2.mass / o1.mass) * (u2 > 0 ? 1 : -1);
    double w2 = std::sqrt(u1 * u1 * o1.mass / o2.mass) * (u1 > 0 ? 1 : -1);
    double average = (w1 + w2) * 0.5;
    setVelocity(o1, a, average + (w1 - average) * o1.elasticity);
    setVelocity(o2, a, average + (w2 - average) * o2.elasticity);
  } else if (!o1.immovable) {
    (o1.*a.setPosition)(o1.*a.position - overlap);
    setVelocity(o1, a, u2 - u1 * o1.elasticity);
  } else {
    (o2.*a.setPosition)(o2.*a.position + overlap);
    setVelocity(o2, a, u1 - u2 * o2.elasticity);
  }
}

// An object landing on a moving immovable object is carried by its
// horizontal movement of this update.
void carry(GxObject& rider, const GxObject& carrier, bool landed) {
  if (rider.collisonXDrag && carrier.active && carrier.moves && landed)
    rider.set_x(rider.x + (carrier.x - carrier.last->x));
}

}  // namespace

void GxObject::bootStatics() {
  if (!_firstSeparateGxRect) _firstSeparateGxRect = GxRect::get();
  if (!_secondSeparateGxRect) _secondSeparateGxRect = GxRect::get();
  if (_separateFunctions[SEPARATE].isNull()) {
    const char* names[SEPARATE_FUNCTIONS] = {"separate", "separateX", "separateY", "updateTouchingFlagsX",
                                             "updateTouchingFlagsY"};
    for (int i = 0; i < SEPARATE_FUNCTIONS; ++i)
      _separateFunctions[i] = rt::getStatic(rt::classValueOf<GxObject>(), names[i]);
  }
}

bool GxObject::separable(const GxObject* o1, const GxObject* o2) {
  return o1 && o2 && o1->last && o2->last && o1->velocity && o2->velocity;
}

bool GxObject::tilemapHandOff(GxObject& o1, GxObject& o2, SeparateFunction callback, bool& result) {
  // The order flag tells the tilemap that it was the second of the pair.
  if (auto* map = o1.gxType == KIND_TILEMAP ? dynamic_cast<GxBaseTilemap*>(&o1) : nullptr) {
    result = map->overlapsWithCallback(rt::Ref<GxObject>(&o2), _separateFunctions[callback], false, nullptr);
    return true;
  }
  if (auto* map = o2.gxType == KIND_TILEMAP ? dynamic_cast<GxBaseTilemap*>(&o2) : nullptr) {
    result = map->overlapsWithCallback(rt::Ref<GxObject>(&o1), _separateFunctions[callback], true, nullptr);
    return true;
  }
  return false;
}

double GxObject::computeOverlapX(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2, bool checkMaxOverlap) {
  if (!separable(o1.get(), o2.get())) return 0;
  return computeOverlap(*o1, *o2, checkMaxOverlap, kX, *_firstSeparateGxRect, *_secondSeparateGxRect,
                        SEPARATE_BIAS);
}

double GxObject::computeOverlapY(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2, bool checkMaxOverlap) {
  if (!separable(o1.get(), o2.get())) return 0;
  return computeOverlap(*o1, *o2, checkMaxOverlap, kY, *_firstSeparateGxRect, *_secondSeparateGxRect,
                        SEPARATE_BIAS);
}

bool GxObject::separateX(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  if (!separable(o1.get(), o2.get()) || (o1->immovable && o2->immovable)) return false;
  bool handed = false;
  if (tilemapHandOff(*o1, *o2, SEPARATE_X, handed)) return handed;
  double overlap = computeOverlapX(o1, o2);
  if (overlap == 0) return false;
  pushApart(*o1, *o2, overlap, kX);
  return true;
}

bool GxObject::separateY(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  if (!separable(o1.get(), o2.get()) || (o1->immovable && o2->immovable)) return false;
  bool handed = false;
  if (tilemapHandOff(*o1, *o2, SEPARATE_Y, handed)) return handed;
  double overlap = computeOverlapY(o1, o2);
  if (overlap == 0) return false;
  const double d1 = o1->deltaY(), d2 = o2->deltaY();
  pushApart(*o1, *o2, overlap, kY);
  if (!o1->immovable && o2->immovable) carry(*o1, *o2, d1 > d2);
  else if (o1->immovable && !o2->immovable) carry(*o2, *o1, d1 < d2);
  return true;
}

bool GxObject::separate(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  bool separatedX = separateX(o1, o2);
  bool separatedY = separateY(o1, o2);
  return separatedX || separatedY;
}

bool GxObject::updateTouchingFlagsX(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  if (!separable(o1.get(), o2.get())) return false;
  bool handed = false;
  if (tilemapHandOff(*o1, *o2, TOUCHING_X, handed)) return handed;
  return computeOverlapX(o1, o2, false) != 0;
}

bool GxObject::updateTouchingFlagsY(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  if (!separable(o1.get(), o2.get())) return false;
  bool handed = false;
  if (tilemapHandOff(*o1, *o2, TOUCHING_Y, handed)) return handed;
  return computeOverlapY(o1, o2, false) != 0;
}

bool GxObject::updateTouchingFlags(const rt::Ref<GxObject>& o1, const rt::Ref<GxObject>& o2) {
  bool touchedX = updateTouchingFlagsX(o1, o2);
  bool touchedY = updateTouchingFlagsY(o1, o2);
  return touchedX || touchedY;
}

}  // namespace gx
