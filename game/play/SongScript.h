#pragma once
// What the play state exchanges with the song's script: one call per hook
// it runs and per global it writes or reads, each checked by the compiler.
// The modchart host (game/modchart, a layer above) implements it; the play
// state holds the running script by name only (`PlayState.luaModchart`),
// and its parts reach it through a ScriptSlot. With no script, or an object
// in the slot that is no SongScript, the calls go to a script that answers
// nothing (its reads give 0 and false).
#include <cstdint>
#include <string>

#include "runtime/Ref.h"

namespace rt {
class Object;
class Value;
}  // namespace rt

namespace game {

class SongScript {
 public:
  // ---- The hooks, with the arguments the script's functions get ----
  // Once, when the script has been made at the countdown: the song's folder.
  virtual void start(const std::string& songFolder) = 0;
  // Each frame once the song has started, after the frame's globals.
  virtual void update(double elapsed) = 0;
  virtual void stepHit(int32_t step) = 0;
  virtual void beatHit(int32_t beat) = 0;
  // A direction control just pressed: its lane (0 left … 3 right), named
  // for the script by directionName().
  virtual void keyPressed(int32_t lane) = 0;
  // A note sung or missed: its lane and the song position (ms) of that moment.
  virtual void playerOneSing(int32_t lane, double position) = 0;
  virtual void playerOneMiss(int32_t lane, double position) = 0;
  virtual void playerTwoSing(int32_t lane, double position) = 0;
  // The camera turns to the player or to the opponent.
  virtual void playerOneTurn() = 0;
  virtual void playerTwoTurn() = 0;

  // ---- The globals the play state writes (numbers; `mustHit` a boolean) ----
  virtual void setSongPos(double position) = 0;
  virtual void setHudZoom(double zoom) = 0;
  virtual void setCameraZoom(double zoom) = 0;
  virtual void setCurStep(int32_t step) = 0;
  virtual void setCurBeat(int32_t beat) = 0;
  virtual void setMustHit(bool mustHit) = 0;

  // ---- The globals it reads: absent, a number reads 0 and a flag false ----
  virtual double cameraAngle() = 0;
  virtual double camHudAngle() = 0;
  virtual double followXOffset() = 0;
  virtual double followYOffset() = 0;
  virtual bool showOnlyStrums() = 0;
  virtual bool strumLine1Visible() = 0;
  virtual bool strumLine2Visible() = 0;

  // The script's end: later calls do nothing.
  virtual void die() = 0;

  // A script value read by name as a number (0 when absent or not finite)
  // and as a flag: the host publishes its switches as numbers (1 and 0) and
  // passes a number unchanged, so a number counts by its value, as Lua's
  // own 1 and 0 would.
  static double globalNumber(const rt::Value& value);
  static bool globalFlag(const rt::Value& value);
  // "left", "down", "up", "right" for lanes 0 to 3 ("" for any other).
  static const char* directionName(int32_t lane);

 protected:
  ~SongScript() = default;
};

// The play state's hold on its script: the place that holds it by name. A
// part keeps a slot and asks it for the script at each call, so a script
// made at the countdown, ended, or set by name is met at once.
class ScriptSlot {
 public:
  explicit ScriptSlot(const rt::Ref<rt::Object>& held) : held_(&held) {}
  // The held script, or the one that answers nothing.
  SongScript* operator->() const;
  SongScript& operator*() const { return *operator->(); }
  // Whether the slot holds anything (a script, by name).
  bool holds() const { return bool(*held_); }

 private:
  const rt::Ref<rt::Object>* held_;
};

}  // namespace game
