#pragma once
// The engine's positioned object: a basic object with a hit box, an angle,
// simple motion (velocity, acceleration, drag and a bound on each axis and
// for the angle), a scroll factor against the camera, health, and the
// screen and overlap tests. It draws nothing; sprites derive from it.
//
// The accessors of x, y, width, height, angle, moves, immovable, solid and
// pixelPerfectRender are virtual so that sprites and sprite groups see every
// change; apart from the defaults written at construction, every operation
// here changes them through the accessors.
//
// The seven helpers (scrollFactor, velocity, acceleration, drag,
// maxVelocity, last, _point) live inside the object's own allocation
// (runtime/Interior.h): a reference to one keeps the object alive, and
// destroy only clears the slots. The bounding box's rectangle (_rect) is
// made at its first use. The per-frame operations (update,
// isOnScreen, world-space overlaps and overlapsPoint) take nothing from the
// pools.
#include <optional>
#include <string>

#include "engine/core/GxBasic.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxVelocity.h"
#include "engine/math/GxRect.h"
#include "engine/util/GxAxes.h"
#include "engine/render/GxPath.h"
#include "runtime/Interior.h"

namespace gx {

class GxCamera;

class GxObject : public GxBasic {
  GX_CLASS(GxObject, GxBasic)
 public:

  // Sides of an object, as bits (touching, wasTouching, allowCollisions,
  // a sprite's facing).
  static constexpr int32_t LEFT = 0x0001;
  static constexpr int32_t RIGHT = 0x0010;
  static constexpr int32_t UP = 0x0100;
  static constexpr int32_t DOWN = 0x1000;
  static constexpr int32_t NONE = 0;
  static constexpr int32_t CEILING = UP;
  static constexpr int32_t FLOOR = DOWN;
  static constexpr int32_t WALL = LEFT | RIGHT;
  static constexpr int32_t ANY = LEFT | RIGHT | UP | DOWN;

  // Copied into pixelPerfectPosition of every object when it is initialised.
  static bool defaultPixelPerfectPosition;
  // The tolerance of the collision separation's overlap computation.
  static double SEPARATE_BIAS;
  // Makes the collision separation's scratch rectangles and the function
  // values of its class operations (start-up).
  static void bootStatics();

  // Collision separation of a pair that moved into each other in the last
  // update: each axis pushes the movable one (or both) apart and exchanges
  // velocities; true when anything was separated. A tilemap (gxType 3) on
  // either side does its own per-tile work. A destroyed object (its motion
  // points released) takes part in nothing: false, 0 and no change.
  static bool separate(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  static bool separateX(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  static bool separateY(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  // The touching flags alone: no maximum overlap, nothing moves.
  static bool updateTouchingFlags(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  static bool updateTouchingFlagsX(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  static bool updateTouchingFlagsY(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2);
  // The signed overlap along the axis (0 when none); sets the touching flags.
  static double computeOverlapX(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2,
                                bool checkMaxOverlap = true);
  static double computeOverlapY(const rt::Ref<GxObject>& object1, const rt::Ref<GxObject>& object2,
                                bool checkMaxOverlap = true);
  // `separate` as a function value, the same one every call (GxG.collide's
  // process callback).
  static const rt::Value& separateFunction() { return _separateFunctions[SEPARATE]; }

  // The fields are laid out by the per-frame walk that reads them: first
  // what an update reads (x, y, the angle and the flags the draw reads too,
  // in the first two lines), then what
  // no walk reads, then what the draw reads, where a sprite's draw fields
  // go on (GxSprite::askAhead asks for those lines alone). The by-name order
  // is the registration's. The helper points live in the object's own
  // allocation (a reference to one keeps the object alive); each slot may
  // name another point instead, or none (after destroy, or for helpers a
  // subclass does not make).
  double x = 0;
  double y = 0;
  double angle = 0;
  double angularVelocity = 0;
  double angularAcceleration = 0;
  double angularDrag = 0;
  double maxAngular = 0;
  bool moves = false;
  bool pixelPerfectPosition = false;
  bool immovable = false;
  bool collisonXDrag = false;  // spelled so by name
  int32_t touching = NONE;
  int32_t wasTouching = NONE;
  std::optional<bool> pixelPerfectRender;  // unset: the camera decides (the draw's)
  rt::Ref<GxPath> path;  // shared, not owned
  rt::InteriorRef<GxPoint> last{*this};
  rt::InteriorRef<GxPoint> velocity{*this};
  rt::InteriorRef<GxPoint> acceleration{*this};
  rt::InteriorRef<GxPoint> drag{*this};
  rt::InteriorRef<GxPoint> maxVelocity{*this};
  double width = 0;
  double height = 0;
  double mass = 0;
  double elasticity = 0;
  double health = 0;
  int32_t allowCollisions = NONE;

 private:
  // Whether _rect is still to be made (a made object's, until destroy).
  bool _rectToMake = false;
  rt::Ref<GxRect> _rect;  // getBoundingBox's answer, pooled

 public:
  rt::InteriorRef<GxPoint> scrollFactor{*this};

 protected:
  // Scratch point of the per-frame operations (screen positions).
  rt::InteriorRef<GxPoint> _point{*this};

 public:
  void construct(double x = 0, double y = 0, double width = 0, double height = 0);

  // last = (x, y); the path steers; motion when moves; touching moves to
  // wasTouching.
  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  // Rectangle overlap with an object or any member of a group (killed ones
  // too); a tilemap tests itself.
  virtual bool overlaps(const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace = false,
                        rt::Ref<GxCamera> camera = nullptr);
  // As overlaps, as if this object stood at (x, y).
  virtual bool overlapsAt(double x, double y, const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace = false,
                          rt::Ref<GxCamera> camera = nullptr);
  // Left and top edges inside, right and bottom outside. Releases a weak point
  // in screen space.
  virtual bool overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace = false,
                             rt::Ref<GxCamera> camera = nullptr);
  bool inWorldBounds();

  // Into the given point, else a new pooled one the caller owns.
  virtual rt::Ref<GxPoint> getScreenPosition(rt::Ref<GxPoint> point = nullptr, const rt::Ref<GxCamera>& camera = nullptr);
  rt::Ref<GxPoint> getPosition(rt::Ref<GxPoint> point = nullptr);
  rt::Ref<GxPoint> getMidpoint(rt::Ref<GxPoint> point = nullptr);
  rt::Ref<GxRect> getHitbox(rt::Ref<GxRect> rect = nullptr);
  // The screen rectangle on the camera, held in _rect.
  rt::Ref<GxRect> getBoundingBox(const rt::Ref<GxCamera>& camera);

  virtual void reset(double x, double y);
  virtual bool isOnScreen(GxCamera* camera = nullptr);
  bool isTouching(int32_t direction) const { return (touching & direction) > NONE; }
  bool justTouched(int32_t direction) const {
    return (touching & direction) > NONE && (wasTouching & direction) <= NONE;
  }
  void hurt(double damage);
  GxObject* screenCenter(GxAxes axes = GxAxes::XY);
  virtual void setPosition(double x = 0, double y = 0);
  virtual void setSize(double width, double height);
  std::string toString() const override;

  virtual double set_x(double value);
  virtual double set_y(double value);
  virtual double set_width(double value);
  virtual double set_height(double value);
  virtual double get_width() const;
  virtual double get_height() const;
  bool get_solid() const { return (allowCollisions & ANY) > NONE; }
  virtual bool set_solid(bool value);
  virtual double set_angle(double value);
  virtual bool set_moves(bool value);
  virtual bool set_immovable(bool value);
  virtual std::optional<bool> set_pixelPerfectRender(std::optional<bool> value);
  int32_t set_allowCollisions(int32_t value) { return allowCollisions = value; }
  rt::Ref<GxPath> set_path(rt::Ref<GxPath> value);

 protected:
  // Once, from construct: gxType, last, scrollFactor, pixelPerfectPosition
  // and the motion helpers.
  virtual void initVars();
  void initMotionVars();
  // The half step: each axis moves by the mean of its old and new velocity,
  // the angle first, then x, then y.
  void updateMotion(double elapsed);
  // The half step through a writer of the angle, the position and the
  // velocity's components (`w.angle(o, v)`, `w.x(o, v)`, `w.y(o, v)`,
  // `w.pointX(p, v)`, `w.pointY(p, v)`): updateMotion's goes through the
  // setters; a class whose setters are known to store only (or whose angle
  // writer runs its own setter's body) writes in place.
  template <class Writer>
  void stepMotion(double elapsed, const Writer& w) {
    double delta =
        0.5 * (GxVelocity::computeVelocity(angularVelocity, angularAcceleration, angularDrag, maxAngular, elapsed) -
               angularVelocity);
    angularVelocity += delta;
    w.angle(*this, angle + angularVelocity * elapsed);
    angularVelocity += delta;

    delta = 0.5 * (GxVelocity::computeVelocity(velocity->x, acceleration->x, drag->x, maxVelocity->x, elapsed) -
                   velocity->x);
    w.pointX(*velocity, velocity->x + delta);
    double step = velocity->x * elapsed;
    w.pointX(*velocity, velocity->x + delta);
    w.x(*this, x + step);

    delta = 0.5 * (GxVelocity::computeVelocity(velocity->y, acceleration->y, drag->y, maxVelocity->y, elapsed) -
                   velocity->y);
    w.pointY(*velocity, velocity->y + delta);
    step = velocity->y * elapsed;
    w.pointY(*velocity, velocity->y + delta);
    w.y(*this, y + step);
  }
  // Whether the motion step's points are the object's own (plain points,
  // whose setters store only).
  bool ownMotionPoints() const {
    return last.isOwn() && velocity.isOwn() && acceleration.isOwn() && drag.isOwn() && maxVelocity.isOwn();
  }
  bool isPixelPerfectRender(GxCamera* camera = nullptr);
  // What getScreenPosition writes into its point, taking no reference (the
  // draw's form). A subclass that moves where it shows overrides this.
  virtual void screenPosition(GxPoint& point, GxCamera& camera);

 private:
  // Scratch of the collision separation; made by the start-up sequence.
  static rt::Ref<GxRect> _firstSeparateGxRect;
  static rt::Ref<GxRect> _secondSeparateGxRect;
  // The class operations as function values: what a tilemap is handed, and
  // the process callback of GxG.collide.
  enum SeparateFunction { SEPARATE, SEPARATE_X, SEPARATE_Y, TOUCHING_X, TOUCHING_Y, SEPARATE_FUNCTIONS };
  static rt::Value _separateFunctions[SEPARATE_FUNCTIONS];

  // Both objects present and not destroyed.
  static bool separable(const GxObject* object1, const GxObject* object2);
  // The hand-off to a tilemap on either side; false when neither is one.
  static bool tilemapHandOff(GxObject& object1, GxObject& object2, SeparateFunction callback, bool& result);
  // The movement of the last update along the axis.
  double deltaX() const { return x - last->x; }
  double deltaY() const { return y - last->y; }

  // _rect, made now if still to be made.
  GxRect* boundingRect();
  rt::Ref<GxRect> get__rect() { return rt::Ref<GxRect>(boundingRect()); }
  rt::Ref<GxRect> set__rect(rt::Ref<GxRect> value);

  // The per-member tests of overlaps and overlapsAt (x and y are ignored by
  // the first).
  bool overlapsCallback(const rt::Ref<GxBasic>& objectOrGroup, double x, double y, bool inScreenSpace,
                        rt::Ref<GxCamera> camera);
  bool overlapsAtCallback(const rt::Ref<GxBasic>& objectOrGroup, double x, double y, bool inScreenSpace,
                          rt::Ref<GxCamera> camera);
  // The four strict comparisons of two boxes.
  static bool boxesOverlap(double ax, double ay, double aw, double ah, double bx, double by, double bw, double bh) {
    return bx + bw > ax && bx < ax + aw && by + bh > ay && by < ay + ah;
  }
  // The screen position rule applied to (px, py), into p.
  void screenPositionOf(double px, double py, GxPoint& p, const GxCamera& camera) const;
  // The object's box against o, this object's top left at (ax, ay).
  bool overlapsObjectAt(double ax, double ay, GxObject& o, bool inScreenSpace, rt::Ref<GxCamera> camera);
  // callback over the members of a group, in order, until one answers true.
  template <class F>
  static bool anyMember(GxBasic& group, F&& test);
};

}  // namespace gx
