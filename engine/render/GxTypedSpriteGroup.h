#pragma once
// A sprite with no picture of its own that owns a group of member sprites.
// Adding a member places it relative to the group; afterwards moving,
// turning, fading, flipping, recolouring, hiding or killing the group is
// pushed to every member through the member's own setters (so a member that
// is itself a sprite group passes it on). Updating and drawing go to the
// inner group.
//
// Members keep absolute positions: the group's position is added when a
// member comes in and taken off when it leaves. Unchanged values are not
// pushed. The group replaces the sprite's variable set-up: it has callback
// points for offset, origin, scale and scroll factor, plain motion points,
// and no animation, drawing matrix or colour transform.
//
// The inner group's member list is the one list every walk uses; by name
// "_sprites" and "members" read it live.
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/core/GxTypedGroupIterator.h"
#include "engine/render/GxSprite.h"

namespace gx {

// The inner group's queries and walks (replace, recycle, sort, clear, the
// finds, counts and forEach walks, iterator) are its face's, GxGroupFace.
class GxTypedSpriteGroup : public GxGroupFace<GxTypedSpriteGroup, GxSprite, GxSprite> {
  GX_CLASS(GxTypedSpriteGroup, GxSprite)
 public:
  using Group = GxTypedGroup<GxSprite>;

  rt::Ref<Group> group;  // null after destroy
  bool directAlpha = false;

  void construct(double x = 0, double y = 0, int32_t maxSize = 0);
  // The group the face's queries and walks go to.
  GxGroup* innerGroup() const { return group.get(); }

  // ---- Members ---------------------------------------------------------------------
  // A null sprite is ignored; a refused one (full, already a member) has been
  // shifted all the same.
  virtual rt::Ref<GxSprite> add(rt::Ref<GxSprite> sprite);
  rt::Ref<GxSprite> insert(int32_t position, rt::Ref<GxSprite> sprite);
  // Takes the group's position off and drops the shared camera list; alpha
  // and scroll factor stay.
  virtual rt::Ref<GxSprite> remove(rt::Ref<GxSprite> sprite, bool splice = false);
  // The live view of the inner group's member list (null without one).
  rt::Value get_members();
  // `_sprites` written by name: the inner group's members become the array's
  // elements (a non-sprite stores null); nothing without an inner group.
  rt::Value set__sprites(const rt::Value& list);
  int32_t get_length() const { return group ? group->length : 0; }
  int32_t get_maxSize() const { return group ? group->maxSize : 0; }
  int32_t set_maxSize(int32_t size) { return group ? group->set_maxSize(size) : size; }

  // ---- Overrides ---------------------------------------------------------------------
  void destroy() override;
  void kill() override;
  void revive() override;
  void update(double elapsed) override;
  void draw() override;
  bool set_visible(bool v) override;
  bool set_active(bool v) override;
  bool set_exists(bool v) override;
  bool set_alive(bool v) override;
  rt::Ref<GxCamera> set_camera(rt::Ref<GxCamera> camera) override;
  rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> list) override;
  bool overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace = false,
                     rt::Ref<GxCamera> camera = nullptr) override;
  void reset(double x, double y) override;
  bool isOnScreen(GxCamera* camera = nullptr) override;
  void setPosition(double x = 0, double y = 0) override;
  double set_x(double value) override;
  double set_y(double value) override;
  double set_width(double value) override { return value; }
  double set_height(double value) override { return value; }
  double get_width() const override;
  double get_height() const override;
  bool set_solid(bool value) override;
  double set_angle(double value) override;
  bool set_moves(bool value) override;
  bool set_immovable(bool value) override;
  std::optional<bool> set_pixelPerfectRender(std::optional<bool> value) override;
  rt::Ref<GxSprite> clone() override;
  GxSprite* loadGraphicFromSprite(const rt::Ref<GxSprite>&) override { return this; }
  GxSprite* loadGraphic(const rt::Value&, bool = false, int32_t = 0, int32_t = 0, bool = false,
                        Key = std::nullopt) override {
    return this;
  }
  GxSprite* loadRotatedGraphic(const rt::Value&, int32_t = 16, int32_t = -1, bool = false, bool = false,
                               Key = std::nullopt) override {
    return this;
  }
  GxSprite* makeGraphic(int32_t, int32_t, GxColor = GxColor::WHITE, bool = false, Key = std::nullopt) override {
    return this;
  }
  // The sprite's hitbox rule over the group's own width and height.
  void updateHitbox() override;
  void stamp(const rt::Ref<GxSprite>&, int32_t = 0, int32_t = 0) override {}
  rt::Value replaceColor(GxColor color, GxColor newColor, bool fetchPositions = false) override;
  bool pixelsOverlapPoint(const rt::Ref<GxPoint>& point, int32_t mask = 0xFF,
                          rt::Ref<GxCamera> camera = nullptr) override;
  void calcFrame(bool = false) override {}
  Bitmap get_pixels() const override { return nullptr; }
  Bitmap set_pixels(const Bitmap& pixels) override { return pixels; }
  GxFrame* showFrame(rt::Ref<GxFrame> value) override { return value.get(); }  // set_frame answers its value
  int32_t set_facing(int32_t direction) override;
  double set_alpha(double value) override;
  GxColor set_color(GxColor value) override;
  Blend set_blend(Blend value) override;
  rt::Ref<GxRect> set_clipRect(rt::Ref<GxRect> rect) override;
  rt::Ref<GxFramesCollection> set_frames(rt::Ref<GxFramesCollection> value) override { return value; }
  bool set_flipX(bool value) override;
  bool set_flipY(bool value) override;

  // The steps of the group's point callbacks, which the registration's
  // helpers reach: the target (or each member's own point) takes the
  // source's x, then y, and a weak source goes back to the pool.
  static void pointTransform(GxPoint& target, GxPoint& source);
  void pushPoint(GxPoint& source, rt::InteriorRef<GxPoint> GxSprite::*member);

 protected:
  void initVars() override;
  void resetHelpers() override {}
  void updateColorTransform() override {}

  // step(member) for every non-null member, existing or not.
  template <class F>
  void transformChildren(F&& step) {
    if (!group || !group->members) return;
    for (size_t i = 0; group->members && i < group->members->size(); ++i) {
      if (auto* s = dynamic_cast<GxSprite*>((*group->members)[i].get())) {
        rt::Ref<GxSprite> keep(s);
        step(*s);
      }
    }
  }

 private:
  // While set, the x and y setters move the group alone (setPosition has
  // moved the members already).
  bool _skipTransformChildren = false;

  // step(member) for every non-null member that exists.
  template <class F>
  void transformExisting(F&& step) {
    transformChildren([&](GxSprite& s) {
      if (s.exists) step(s);
    });
  }
  // By name: function(member, value) for every non-null member.
  void transformChildrenBy(const rt::Ref<rt::Function>& function, const rt::Value& value);
  // By name: functions[i](member, values[i]) for every existing member.
  void multiTransformChildren(const rt::Ref<rt::Array>& functions, const rt::Ref<rt::Array>& values);

  // The per-member steps, also readable by name as function values.
  static void xTransform(GxSprite& s, double dx) { s.set_x(s.x + dx); }
  static void yTransform(GxSprite& s, double dy) { s.set_y(s.y + dy); }
  static void angleTransform(GxSprite& s, double da) { s.set_angle(s.angle + da); }
  static void alphaTransform(GxSprite& s, double factor);
  static void directAlphaTransform(GxSprite& s, double alpha) { s.set_alpha(alpha); }

  // The member's clip rectangle for the group's (null clears it).
  void clipRectTransform(GxSprite& s, const rt::Ref<GxRect>& rect);
  void preAdd(GxSprite& sprite);
  template <class Pick>
  double extent(Pick pick) const;
};

}  // namespace gx
