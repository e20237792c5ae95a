/*
 * Lets the play state's parts call the song's script without testing for null. A ScriptSlot looks
 * at the held object on each access and hands back either that object or one shared script that
 * does nothing. The static helpers turn script values into safe numbers and flags, and a lane into
 * the word the script is given.
 */
#include "game/play/SongScript.h"

#include <cmath>

#include "runtime/Object.h"
#include "runtime/Value.h"

namespace game {

namespace {

// No script: every hook and write does nothing, every read is 0 or false.
class NoScript final : public SongScript {
 public:
  void start(const std::string&) override {}
  void update(double) override {}
  void stepHit(int32_t) override {}
  void beatHit(int32_t) override {}
  void keyPressed(int32_t) override {}
  void playerOneSing(int32_t, double) override {}
  void playerOneMiss(int32_t, double) override {}
  void playerTwoSing(int32_t, double) override {}
  void playerOneTurn() override {}
  void playerTwoTurn() override {}
  void setSongPos(double) override {}
  void setHudZoom(double) override {}
  void setCameraZoom(double) override {}
  void setCurStep(int32_t) override {}
  void setCurBeat(int32_t) override {}
  void setMustHit(bool) override {}
  double cameraAngle() override { return 0; }
  double camHudAngle() override { return 0; }
  double followXOffset() override { return 0; }
  double followYOffset() override { return 0; }
  bool showOnlyStrums() override { return false; }
  bool strumLine1Visible() override { return false; }
  bool strumLine2Visible() override { return false; }
  void die() override {}
};

NoScript noScript;

}  // namespace

double SongScript::globalNumber(const rt::Value& value) {
  // NaN and infinities read as 0 too, so they cannot spread through the caller's positions and
  // angles.
  return value.isNumber() && std::isfinite(value.asNumber()) ? value.asNumber() : 0;
}

bool SongScript::globalFlag(const rt::Value& value) {
  return value.isNumber() ? value.asNumber() != 0 : value.asBool();
}

const char* SongScript::directionName(int32_t lane) {
  static const char* const DIRECTIONS[] = {"left", "down", "up", "right"};
  return lane >= 0 && lane < 4 ? DIRECTIONS[lane] : "";
}

SongScript* ScriptSlot::operator->() const {
  // SongScript does not derive from rt::Object, so this casts across: the held object's class must
  // inherit both. Null and unrelated objects both end at noScript.
  auto* script = dynamic_cast<SongScript*>(held_->get());
  return script ? script : &noScript;
}

}  // namespace game
