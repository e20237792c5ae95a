#pragma once
// What a part of the play state may ask of the state itself: to put what it
// made on the screen and take it off, how much is on it, the HUD camera,
// the beat, the step and the song's name, whether the state is gone, the
// state as scripts see it by name, and the camera's zoom-in of a story
// song's opening. The play state implements it; each part gets it, and
// the sibling parts it uses, when it is made, so no part reaches the state
// or another part through the state.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/Ref.h"

namespace gx {
class GxBasic;
class GxCamera;
class GxGroup;
}  // namespace gx

namespace game {

class PlayScene {
 public:
  // A sprite, text or group onto the screen (drawn after what is there, or
  // in the first empty slot) and off it again (leaving its slot empty).
  virtual void addMember(rt::Ref<gx::GxBasic> member) = 0;
  virtual void removeMember(rt::Ref<gx::GxBasic> member) = 0;
  // Room for this many members more (what comes and goes while playing).
  virtual void reserveMembers(size_t more) = 0;
  // What is on the screen now (OffScreen.h destroys what a part made that is not).
  virtual const gx::GxGroup& shown() const = 0;

  virtual const rt::Ref<gx::GxCamera>& hudCamera() const = 0;
  virtual int32_t beat() const = 0;
  virtual int32_t step() const = 0;
  // The chart's song name, from generation.
  virtual const std::string& curSong() const = 0;
  // Whether the state was destroyed: the callbacks a part left do nothing then.
  virtual bool left() const = 0;
  // The state as a script sees it: the bars follow its fields by name
  // ("health", "songPositionBar").
  virtual rt::Ref<rt::Object> byName() = 0;
  // The game camera eases in (an opponent who is the girlfriend, in story mode).
  virtual void tweenCamIn() = 0;

 protected:
  ~PlayScene() = default;
};

}  // namespace game
