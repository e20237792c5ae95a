#pragma once
// The root of everything the game loop updates and draws: four behaviour
// flags, a serial number, a kind tag that lets generic code recognise groups
// without type tests, and an optional own camera list (null stands for the
// cameras' shared default list).
//
// Groups, sprite groups and states override the flag setters, destroy, kill,
// revive, update, draw and the camera setters, so the base calls them through
// the object.
#include <cstddef>

#include "engine/util/IGxDestroyable.h"
#include "runtime/Record.h"

namespace gx {

class GxCamera;

class GxBasic : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxBasic, rt::Object)
 public:

  // Values of gxType.
  static constexpr int32_t KIND_NONE = 0;
  static constexpr int32_t KIND_OBJECT = 1;
  static constexpr int32_t KIND_GROUP = 2;
  static constexpr int32_t KIND_TILEMAP = 3;
  static constexpr int32_t KIND_SPRITE_GROUP = 4;

  // The next ID; one counter for every class, wrapping at 32 bits.
  static int32_t idEnumerator;

  int32_t ID = 0;
  bool active = false;
  bool visible = false;
  bool alive = false;
  bool exists = false;
  int32_t gxType = KIND_NONE;

  void construct();

  // Stops existing and drops the own camera list; alive, active and visible
  // stay as they are. Safe to call again.
  void destroy() override;
  virtual void kill();
  virtual void revive();
  virtual void update(double elapsed);
  virtual void draw();

  // The per-frame walks of a group, for askAhead.
  enum class Walk { UPDATE, DRAW };
  // Asks the memory for the lines of this object that its next update or
  // draw reads: a group's walk calls it a few members ahead, as a large
  // group mostly waits on memory. Here the first lines of the object; a
  // class that knows where its per-walk fields lie asks for those alone.
  virtual void askAhead(Walk walk) const;
  // Asks for the object's first lines, about a sprite's whole block (most
  // members of a large group are sprites): what the walks that know no
  // better ask for. Written out, one instruction a line (as a loop it cost
  // more than the step it serves).
  static constexpr size_t kBlockLines = 20;
  void askBlock() const {
    const char* p = reinterpret_cast<const char*>(this);
#pragma GCC unroll 32
    for (size_t line = 0; line < kBlockLines; ++line) __builtin_prefetch(p + line * 64);
  }
  // The same for the objects apart from this one that the walk reads
  // through its fields, called later, when the lines askAhead asked for have
  // come: here nothing.
  virtual void askThrough(Walk walk) const;

  virtual bool set_visible(bool v);
  virtual bool set_active(bool v);
  virtual bool set_exists(bool v);
  virtual bool set_alive(bool v);
  virtual rt::Ref<GxCamera> set_camera(rt::Ref<GxCamera> camera);
  virtual rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> list);

  // The first own camera, else the default list's first, else null.
  rt::Ref<GxCamera> get_camera() const;
  // The own list, else the shared default list itself (not a copy).
  rt::Ref<rt::Array> get_cameras() const;

  // "(active: true | visible: true | alive: true | exists: true)".
  std::string toString() const override;

 protected:
  rt::Ref<rt::Array> _cameras;  // of GxCamera; null: the default list
};

}  // namespace gx
