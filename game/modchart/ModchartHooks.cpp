// The play state's calls on the host (SongScript): each hook runs the
// script's function of that name with the hook's arguments, each global is
// written as a number or read with the type the play state reads it as.
#include "game/modchart/ModchartState.h"

namespace game {

namespace {

// The order here is the order of the script function's parameters: lane number first, then
// position.
rt::Ref<rt::Array> laneAt(int32_t lane, double position) {
  return rt::newArray({rt::Value(lane), rt::Value(position)});
}

}  // namespace

void ModchartState::start(const std::string& songFolder) {
  executeState("start", rt::newArray({rt::Value(songFolder)}));
}
void ModchartState::update(double elapsed) { executeState("update", rt::newArray({rt::Value(elapsed)})); }
void ModchartState::stepHit(int32_t step) { executeState("stepHit", rt::newArray({rt::Value(step)})); }
void ModchartState::beatHit(int32_t beat) { executeState("beatHit", rt::newArray({rt::Value(beat)})); }
// Unlike the sing and miss hooks, this one hands the script the direction's name in place of the
// lane number.
void ModchartState::keyPressed(int32_t lane) {
  executeState("keyPressed", rt::newArray({rt::Value(SongScript::directionName(lane))}));
}
void ModchartState::playerOneSing(int32_t lane, double position) {
  executeState("playerOneSing", laneAt(lane, position));
}
void ModchartState::playerOneMiss(int32_t lane, double position) {
  executeState("playerOneMiss", laneAt(lane, position));
}
void ModchartState::playerTwoSing(int32_t lane, double position) {
  executeState("playerTwoSing", laneAt(lane, position));
}
// An empty list makes callLua push no arguments.
void ModchartState::playerOneTurn() { executeState("playerOneTurn", rt::newArray({})); }
void ModchartState::playerTwoTurn() { executeState("playerTwoTurn", rt::newArray({})); }

// songPos is not among the globals published at load, so the script reads nil until the first
// write here.
void ModchartState::setSongPos(double position) { setVar("songPos", rt::Value(position)); }
void ModchartState::setHudZoom(double zoom) { setVar("hudZoom", rt::Value(zoom)); }
void ModchartState::setCameraZoom(double zoom) { setVar("cameraZoom", rt::Value(zoom)); }
void ModchartState::setCurStep(int32_t step) { setVar("curStep", rt::Value(step)); }
void ModchartState::setCurBeat(int32_t beat) { setVar("curBeat", rt::Value(beat)); }
// setVar writes numbers, so the script sees 1 or 0. Lua treats 0 as true, so a script has to
// compare mustHit with 1.
void ModchartState::setMustHit(bool mustHit) { setVar("mustHit", rt::Value(mustHit)); }

// The type name matters when the script stored text: "float" makes convert parse "12.5" into 12.5,
// while a number passes through unchanged.
double ModchartState::cameraAngle() { return globalNumber(getVar("cameraAngle", rt::Value("float"))); }
double ModchartState::camHudAngle() { return globalNumber(getVar("camHudAngle", rt::Value("float"))); }
double ModchartState::followXOffset() { return globalNumber(getVar("followXOffset", rt::Value("float"))); }
double ModchartState::followYOffset() { return globalNumber(getVar("followYOffset", rt::Value("float"))); }
// For text, just "true" counts as true. The load publishes these three as 0 or 1, and a number
// reaches globalFlag as it is.
bool ModchartState::showOnlyStrums() { return globalFlag(getVar("showOnlyStrums", rt::Value("bool"))); }
bool ModchartState::strumLine1Visible() { return globalFlag(getVar("strumLine1Visible", rt::Value("bool"))); }
bool ModchartState::strumLine2Visible() { return globalFlag(getVar("strumLine2Visible", rt::Value("bool"))); }

}  // namespace game
