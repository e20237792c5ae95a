/*
 * Gives modchart scripts their named functions over cameras, notes, actors, tweens, the window and
 * the video. One static table pairs each name with a string of argument kinds and a handler.
 * registerHostFunctions wraps every row in a closure that, at call time, converts the raw
 * arguments through HostArgs and then runs the handler. Handlers that need the song look it up
 * afresh on each call through small helpers, which throw when the song or the note is absent; a
 * missing window gives 0 or no action instead.
 */
#include "game/modchart/HostCatalogue.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "game/modchart/LuaHelper.h"
#include "game/modchart/ModchartState.h"
#include "game/modchart/ScriptLines.h"
#include "game/modchart/ScriptPath.h"
#include "game/play/GlobalVideo.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/ScoreKeeper.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

using modchart::TweenTarget;

// Converts by position: letter i of kinds decides how argument i is read, and the result lands in
// slot i. Script arguments beyond the last letter are never looked at, and letters beyond MAX are
// ignored. Handlers must read each slot with the accessor that fits its letter, so a change to a
// row's kinds means checking every index in its handler.
HostArgs::HostArgs(const char* kinds, rt::Args raw) {
  for (size_t i = 0; i < MAX && kinds[i]; ++i) {
    const rt::Value& r = rt::arg(raw, i);
    switch (kinds[i]) {
      case 'N':
        // A NaN or infinite position, zoom or duration would reach the
        // engine's tweens, which raise on it later, outside the script.
        if (!std::isfinite(r.asNumber()))
          throw rt::Error("bad argument #" + std::to_string(i + 1) + " (a finite number expected, got " +
                          rt::numberToString(r.asNumber()) + ")");
        v_[i] = rt::Value::rawFloat(r.asNumber());
        break;
      // Anything but a number becomes 0 here without an error, unlike 'N', which throws on a value
      // that is not finite.
      case 'W': v_[i] = rt::Value(r.isNumber() ? rt::toInt32Field(r.asNumber()) : 0); break;
      case 'B':
        // A boolean is taken as it is and a number counts as true when its 32-bit value is not 0.
        // Anything else is false, even the text "true".
        v_[i] = rt::Value(r.isBool() ? r.asBool() : r.isNumber() && rt::toInt32Field(r.asNumber()) != 0);
        break;
      case 'T':
        // Numbers and booleans are turned into text, so a script may name an actor 3 and the
        // handler sees the text form. A value of another type leaves the slot untouched, which
        // lets an optional last argument be left out.
        if (r.isString()) v_[i] = r;
        else if (r.isNumber()) v_[i] = rt::Value(rt::numberToString(r.asNumber()));
        else if (r.isBool()) v_[i] = rt::Value(r.asBool() ? "true" : "false");
        break;
      default: break;
    }
  }
}

namespace {

using rt::Value;

PlayState& play() {
  // Throwing here lets callers chain on the reference without a null test. They ask again on every
  // call instead of keeping it, since the instance can differ from one call to the next.
  if (!PlayState::instance) throw rt::Error("no song is being played");
  return *PlayState::instance;
}

Value cameraOf(bool hud) {
  // The game camera is reached without play(), so the camera rows do not raise the "no song"
  // error, while the HUD rows do.
  if (!hud) return Value(gx::GxG::camera);
  return Value(play().stage().camHUD());
}

// Goes through reflection by property name and always answers as a float, even where the property
// holds a whole number.
Value readOf(const Value& object, const char* name) { return Value::rawFloat(rt::getProperty(object, name).asNumber()); }

void writeOf(const Value& object, const char* name, const Value& v) {
  // Names the property in the error, such as "nothing to set y on" when setStrumlineY finds no
  // strum line.
  if (object.isNull()) throw rt::Error(std::string("nothing to set ") + name + " on");
  rt::setProperty(object, name, v);
}

// ---- Rendered notes ----------------------------------------------------------------

Note& note(int32_t id) {
  // An ID is simply an index into the group of rendered notes, so with a length of 3 only 0 to 2
  // are accepted. The group is tested before its length is read, and an empty slot ends in the
  // same error as an index out of range.
  const rt::Ref<gx::GxTypedGroup<Note>>& notes = play().lanes().notes();
  Note* n = notes && id >= 0 && id < notes->length ? notes->memberAt(id) : nullptr;
  if (!n) throw rt::Error("there is no rendered note with the ID " + std::to_string(id));
  return *n;
}

Note& previous(int32_t id) {
  // The local Ref lets go on return, so the caller may use the result only while the note is held
  // elsewhere; the rows read one field and drop it at once.
  rt::Ref<Note> before = note(id).get_prevNote();
  if (!before) throw rt::Error("the rendered note " + std::to_string(id) + " has no previous note");
  return *before;
}

Value strumX(int32_t id) {
  Note& n = note(id);
  // The lane number indexes a different group for each side: a note with mustPress and lane 2
  // takes member 2 of playerStrums, any other note in lane 2 takes member 2 of strumLineNotes.
  // Both groups are static, but note() above has already required a song.
  const rt::Ref<NoteLanes::SpriteGroup>& group = n.mustPress() ? NoteLanes::playerStrums : NoteLanes::strumLineNotes;
  gx::GxSprite* arrow = group ? group->memberAt(n.noteData()) : nullptr;
  if (!arrow) throw rt::Error("no strum arrow for the lane " + std::to_string(n.noteData()));
  return Value::rawFloat(arrow->x);
}

// ---- Window --------------------------------------------------------------------------

platform::Window* window() {
  // Null when there is no application or it has no window, so each caller tests the result before
  // using it.
  const rt::Ref<platform::Application>& app = platform::Lib::get_application();
  return app && app->get_window() ? app->get_window().get() : nullptr;
}

int32_t screenSide(bool height) {
  platform::Window* w = window();
  // Reads the display mode, not the window's own size, so resizing the window need not change the
  // answer. Without a window or a mode it is 0.
  rt::Ref<platform::DisplayMode> mode = w ? w->get_displayMode() : nullptr;
  return mode ? (height ? mode->height : mode->width) : 0;
}

// ---- Video ---------------------------------------------------------------------------

void video(const char* method, int whenPaused) {
  // whenPaused states when the call goes through: 0 only while not paused, 1 only while paused, -1
  // in either state. So "pause" on a paused video and "resume" on a running one do nothing, while
  // "restart" skips the test.
  rt::Ref<rt::Object> handler = GlobalVideo::get();
  if (!handler) return;
  const Value h(handler);
  if (whenPaused >= 0 && rt::getProperty(h, "paused").asBool() != (whenPaused == 1)) return;
  rt::callMethod(h, method, rt::Args());
}

Value videoSprite(const char* name) {
  // A missing sprite reads as 0, but a missing song still throws, because play() runs first.
  const rt::Ref<gx::GxSprite>& sprite = play().stage().videoSprite();
  return sprite ? readOf(Value(sprite), name) : Value::rawFloat(0);
}

// ---- Tweens ----------------------------------------------------------------------------

enum Ease { LINEAR, CUBE_OUT, CUBE_IN, CIRC_IN, CIRC_OUT };
// Indexed by Ease, so both lists must keep the same order: CUBE_OUT is 1 and picks "cubeOut". A
// new ease needs an entry in both.
constexpr const char* EASES[] = {"linear", "cubeOut", "cubeIn", "circIn", "circOut"};

// The ease is a template argument so that each row can name a ready function instead of carrying
// the ease as data. Slots 0 and 1 are the target x and y, slot 2 goes on as a number, and slot 3
// goes on as the converted value rather than as text.
template <int E>
Value cameraPos(ModchartState& h, const HostArgs& a, TweenTarget t) {
  modchart::startTween(h, t, "", {{"x", a.whole(0)}, {"y", a.whole(1)}}, a.num(2), a[3], EASES[E]);
  return {};
}
// Fixes the target as well, which brings cameraPos down to the two parameters a row's handler
// takes.
template <int E, TweenTarget T>
Value tweenPosOf(ModchartState& h, const HostArgs& a) {
  return cameraPos<E>(h, a, T);
}
// The angle is read as a fractional number here, matching "NNT", whereas the actor version in
// actorAngle takes a whole one.
template <int E, TweenTarget T>
Value tweenAngleOf(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, T, "", {{"angle", a.num(0)}}, a.num(1), a[2], EASES[E]);
  return {};
}
// Same slots as tweenAngleOf, with the zoom in slot 0; keeping it fractional matters, as a zoom of
// 1.05 would otherwise lose its fraction.
template <int E, TweenTarget T>
Value tweenZoomOf(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, T, "", {{"zoom", a.num(0)}}, a.num(1), a[2], EASES[E]);
  return {};
}
// Slot 0 holds the actor's name, so every other slot sits one further on than in cameraPos: x and
// y in 1 and 2, the number in 3, the last value in 4.
template <int E>
Value actorPos(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, TweenTarget::Actor, a.text(0), {{"x", a.whole(1)}, {"y", a.whole(2)}}, a.num(3), a[4],
                       EASES[E]);
  return {};
}
// Moves x and turns together in a single tween; y is not in the property list. The position is
// whole and the angle fractional, as in "TWNNT".
template <int E>
Value actorPosXAngle(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, TweenTarget::Actor, a.text(0), {{"x", a.whole(1)}, {"angle", a.num(2)}}, a.num(3), a[4],
                       EASES[E]);
  return {};
}
// The counterpart of actorPosXAngle for y, with the same slots, so the two must be changed
// together.
template <int E>
Value actorPosYAngle(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, TweenTarget::Actor, a.text(0), {{"y", a.whole(1)}, {"angle", a.num(2)}}, a.num(3), a[4],
                       EASES[E]);
  return {};
}
// With only one property to reach, the number moves up to slot 2 and the last value to slot 3. The
// angle comes from a 'W' slot, so it has to be read with whole().
template <int E>
Value actorAngle(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, TweenTarget::Actor, a.text(0), {{"angle", a.whole(1)}}, a.num(2), a[3], EASES[E]);
  return {};
}
// The alpha to reach comes from the script. tweenFadeIn and tweenFadeOut differ only in their
// ease, so tweenFadeIn with an alpha of 0 still fades the actor out.
template <int E>
Value actorFade(ModchartState& h, const HostArgs& a) {
  modchart::startTween(h, TweenTarget::Actor, a.text(0), {{"alpha", a.num(1)}}, a.num(2), a[3], EASES[E]);
  return {};
}

// Variadic because commas inside braces still split macro arguments, and several bodies contain
// them. The casts to void quiet warnings in bodies that use only one parameter or neither. Each
// body must return a Value on every path; return {} stands for null.
#define HOST(...) [](ModchartState & h, const HostArgs & a) -> Value { (void)h, (void)a; __VA_ARGS__ }

// The table is built on the first call and shared afterwards, so the addresses of its rows stay
// valid for the closures made in registerHostFunctions.
const std::vector<HostRow>& rows() {
  using modchart::actorProperty;
  using modchart::setActorPoint;
  using modchart::setActorProperty;
  // Argument order differs between families: setters such as setActorX take the value first and
  // the actor last ("WT"), while tweens take the actor first ("TWWNT"). Rows that change a
  // rendered note call setModifiedByLua(true) before the change, and a new one should too.
  // initBackgroundVideo turns "intro" into assets/videos/intro.webm and checks both the bare name
  // and the full path before playing; if the name fails, the path check is skipped, why stays
  // empty and the row supplies its own message.
  static const std::vector<HostRow> table = {
      {"makeSprite", "TTB", HOST(return Value(h.makeLuaSprite(a.text(0), a.text(1), a.flag(2)));)},
      {"changeDadCharacter", "T", HOST(h.changeDadCharacter(a.text(0)); return {};)},
      {"changeBoyfriendCharacter", "T", HOST(h.changeBoyfriendCharacter(a.text(0)); return {};)},
      {"getProperty", "T", HOST(return h.getPropertyByName(a.text(0));)},
      {"destroySprite", "T", HOST({
         const Value sprite = ModchartState::luaSprites ? ModchartState::luaSprites->get(a.text(0)) : Value();
         auto* s = sprite.as<gx::GxBasic>();
         if (!s) return Value(false);
         play().removeObject(rt::Ref<gx::GxBasic>(s));
         return Value(true);
       })},
      {"initBackgroundVideo", "T", HOST({
         const std::string path = "assets/videos/" + a.text(0) + ".webm";
         std::string why;
         if (!isSafeScriptName(a.text(0)) || !checkedScriptPath(path, &why))
           throw rt::Error(why.empty() ? "the video name is refused: " + a.text(0) : why);
         GX_SCRIPT_LINE("playing a video", "playing " + path);
         play().backgroundVideo(path);
         return {};
       })},
      {"pauseVideo", "", HOST(video("pause", 0); return {};)},
      {"resumeVideo", "", HOST(video("resume", 1); return {};)},
      {"restartVideo", "", HOST(video("restart", -1); return {};)},
      {"getVideoSpriteX", "", HOST(return videoSprite("x");)},
      {"getVideoSpriteY", "", HOST(return videoSprite("y");)},
      {"setVideoSpritePos", "WW", HOST({
         if (const rt::Ref<gx::GxSprite>& s = play().stage().videoSprite()) s->setPosition(a.whole(0), a.whole(1));
         return {};
       })},
      {"setVideoSpriteScale", "N", HOST({
         if (rt::Ref<gx::GxSprite> s = play().stage().videoSprite())
           s->setGraphicSize(rt::toInt32Field(s->width * a.num(0)));
         return {};
       })},
      {"setHudAngle", "N", HOST(writeOf(cameraOf(true), "angle", a[0]); return {};)},
      {"setHealth", "N", HOST(play().setHealth(a.num(0)); return {};)},
      {"setHudPosition", "WW", HOST({
         writeOf(cameraOf(true), "x", a[0]);
         writeOf(cameraOf(true), "y", a[1]);
         return {};
       })},
      {"getHudX", "", HOST(return readOf(cameraOf(true), "x");)},
      {"getHudY", "", HOST(return readOf(cameraOf(true), "y");)},
      {"setCamPosition", "WW", HOST({
         writeOf(cameraOf(false), "x", a[0]);
         writeOf(cameraOf(false), "y", a[1]);
         return {};
       })},
      {"getCameraX", "", HOST(return readOf(cameraOf(false), "x");)},
      {"getCameraY", "", HOST(return readOf(cameraOf(false), "y");)},
      {"setCamZoom", "N", HOST(writeOf(cameraOf(false), "zoom", a[0]); return {};)},
      {"setHudZoom", "N", HOST(writeOf(cameraOf(true), "zoom", a[0]); return {};)},
      {"setStrumlineY", "N", HOST(writeOf(Value(play().lanes().strumLine()), "y", a[0]); return {};)},
      {"getRenderedNotes", "", HOST({
         const rt::Ref<gx::GxTypedGroup<Note>>& notes = play().lanes().notes();
         return Value(notes ? notes->length : 0);
       })},
      {"getRenderedNoteX", "W", HOST(return Value::rawFloat(note(a.whole(0)).x);)},
      {"getRenderedNoteY", "W", HOST(return Value::rawFloat(note(a.whole(0)).y);)},
      {"getRenderedNoteType", "W", HOST(return Value(note(a.whole(0)).noteData());)},
      {"isSustain", "W", HOST(return Value(note(a.whole(0)).isSustainNote());)},
      {"isParentSustain", "W", HOST(return Value(previous(a.whole(0)).isSustainNote());)},
      {"getRenderedNoteParentX", "W", HOST(return Value::rawFloat(previous(a.whole(0)).x);)},
      {"getRenderedNoteParentY", "W", HOST(return Value::rawFloat(previous(a.whole(0)).y);)},
      {"getRenderedNoteHit", "W", HOST(return Value(note(a.whole(0)).mustPress());)},
      {"getRenderedNoteCalcX", "W", HOST(return strumX(a.whole(0));)},
      {"anyNotes", "", HOST({
         const rt::Ref<gx::GxTypedGroup<Note>>& notes = play().lanes().notes();
         return Value(notes && notes->length != 0);
       })},
      {"getRenderedNoteStrumtime", "W", HOST(return Value::rawFloat(note(a.whole(0)).strumTime());)},
      {"getRenderedNoteScaleX", "W", HOST(return Value::rawFloat(note(a.whole(0)).scale->x);)},
      {"setRenderedNotePos", "NNW", HOST({
         const rt::Ref<gx::GxTypedGroup<Note>>& notes = play().lanes().notes();
         const int32_t id = a.whole(2);
         Note* n = notes && id >= 0 && id < notes->length ? notes->memberAt(id) : nullptr;
         if (!n)
           throw rt::Error("error! you cannot set a rendered notes position when it doesnt exist! ID: " +
                           std::to_string(id));
         n->setModifiedByLua(true);
         rt::setProperty(Value(n), "x", a[0]);
         rt::setProperty(Value(n), "y", a[1]);
         return {};
       })},
      {"setRenderedNoteAlpha", "NW", HOST({
         Note& n = note(a.whole(1));
         n.setModifiedByLua(true);
         rt::setProperty(Value(&n), "alpha", a[0]);
         return {};
       })},
      {"setRenderedNoteScale", "NW", HOST({
         Note& n = note(a.whole(1));
         n.setModifiedByLua(true);
         n.setGraphicSize(rt::toInt32Field(n.width * a.num(0)));
         return {};
       })},
      {"setRenderedNoteScale", "WWW", HOST({
         Note& n = note(a.whole(2));
         n.setModifiedByLua(true);
         n.setGraphicSize(a.whole(0), a.whole(1));
         return {};
       })},
      {"getRenderedNoteWidth", "W", HOST(return Value::rawFloat(note(a.whole(0)).width);)},
      {"setRenderedNoteAngle", "NW", HOST({
         Note& n = note(a.whole(1));
         n.setModifiedByLua(true);
         rt::setProperty(Value(&n), "angle", a[0]);
         return {};
       })},
      {"setActorX", "WT", HOST(setActorProperty(h, a.text(1), "x", a[0]); return {};)},
      {"setActorAccelerationX", "WT", HOST(setActorPoint(h, a.text(1), "acceleration", "x", a.whole(0)); return {};)},
      {"setActorDragX", "WT", HOST(setActorPoint(h, a.text(1), "drag", "x", a.whole(0)); return {};)},
      {"setActorVelocityX", "WT", HOST(setActorPoint(h, a.text(1), "velocity", "x", a.whole(0)); return {};)},
      {"playActorAnimation", "TTBB",
       HOST(modchart::playActorAnimation(h, a.text(0), a.text(1), a.flag(2), a.flag(3)); return {};)},
      {"setActorAlpha", "NT", HOST(setActorProperty(h, a.text(1), "alpha", a[0]); return {};)},
      {"setActorY", "WT", HOST(setActorProperty(h, a.text(1), "y", a[0]); return {};)},
      {"setActorAccelerationY", "WT", HOST(setActorPoint(h, a.text(1), "acceleration", "y", a.whole(0)); return {};)},
      {"setActorDragY", "WT", HOST(setActorPoint(h, a.text(1), "drag", "y", a.whole(0)); return {};)},
      {"setActorVelocityY", "WT", HOST(setActorPoint(h, a.text(1), "velocity", "y", a.whole(0)); return {};)},
      {"setActorAngle", "WT", HOST(setActorProperty(h, a.text(1), "angle", a[0]); return {};)},
      {"setActorScale", "NT", HOST(modchart::scaleActor(h, a.text(1), a.num(0), 0, false); return {};)},
      {"setActorScaleXY", "NNT", HOST(modchart::scaleActor(h, a.text(2), a.num(0), a.num(1), true); return {};)},
      {"setActorFlipX", "BT", HOST(setActorProperty(h, a.text(1), "flipX", a[0]); return {};)},
      {"setActorFlipY", "BT", HOST(setActorProperty(h, a.text(1), "flipY", a[0]); return {};)},
      {"getActorWidth", "T", HOST(return actorProperty(h, a.text(0), "width");)},
      {"getActorHeight", "T", HOST(return actorProperty(h, a.text(0), "height");)},
      {"getActorAlpha", "T", HOST(return actorProperty(h, a.text(0), "alpha");)},
      {"getActorAngle", "T", HOST(return actorProperty(h, a.text(0), "angle");)},
      {"getActorX", "T", HOST(return actorProperty(h, a.text(0), "x");)},
      {"getActorY", "T", HOST(return actorProperty(h, a.text(0), "y");)},
      {"setWindowPos", "WW", HOST({
         if (platform::Window* w = window()) {
           // The two coordinates are set by separate calls, x first. Without a window the row does
           // nothing and raises no error.
           w->set_x(a.whole(0));
           w->set_y(a.whole(1));
         }
         return {};
       })},
      {"getWindowX", "", HOST(return Value(window() ? window()->get_x() : 0);)},
      {"getWindowY", "", HOST(return Value(window() ? window()->get_y() : 0);)},
      {"resizeWindow", "WW", HOST({
         // A window is at least one pixel on each side.
         if (platform::Window* w = window()) w->resize(std::max(1, a.whole(0)), std::max(1, a.whole(1)));
         return {};
       })},
      {"getScreenWidth", "", HOST(return Value(screenSide(false));)},
      {"getScreenHeight", "", HOST(return Value(screenSide(true));)},
      {"getWindowWidth", "", HOST(return Value(window() ? window()->get_width() : 0);)},
      {"getWindowHeight", "", HOST(return Value(window() ? window()->get_height() : 0);)},
      {"tweenCameraPos", "WWNT", (tweenPosOf<LINEAR, TweenTarget::Camera>)},
      {"tweenCameraAngle", "NNT", (tweenAngleOf<LINEAR, TweenTarget::Camera>)},
      {"tweenCameraZoom", "NNT", (tweenZoomOf<LINEAR, TweenTarget::Camera>)},
      {"tweenHudPos", "WWNT", (tweenPosOf<LINEAR, TweenTarget::Hud>)},
      {"tweenHudAngle", "NNT", (tweenAngleOf<LINEAR, TweenTarget::Hud>)},
      {"tweenHudZoom", "NNT", (tweenZoomOf<LINEAR, TweenTarget::Hud>)},
      {"tweenPos", "TWWNT", actorPos<LINEAR>},
      {"tweenPosXAngle", "TWNNT", actorPosXAngle<LINEAR>},
      {"tweenPosYAngle", "TWNNT", actorPosYAngle<LINEAR>},
      {"tweenAngle", "TWNT", actorAngle<LINEAR>},
      {"tweenCameraPosOut", "WWNT", (tweenPosOf<CUBE_OUT, TweenTarget::Camera>)},
      {"tweenCameraAngleOut", "NNT", (tweenAngleOf<CUBE_OUT, TweenTarget::Camera>)},
      {"tweenCameraZoomOut", "NNT", (tweenZoomOf<CUBE_OUT, TweenTarget::Camera>)},
      {"tweenHudPosOut", "WWNT", (tweenPosOf<CUBE_OUT, TweenTarget::Hud>)},
      {"tweenHudAngleOut", "NNT", (tweenAngleOf<CUBE_OUT, TweenTarget::Hud>)},
      {"tweenHudZoomOut", "NNT", (tweenZoomOf<CUBE_OUT, TweenTarget::Hud>)},
      {"tweenPosOut", "TWWNT", actorPos<CUBE_OUT>},
      {"tweenPosXAngleOut", "TWNNT", actorPosXAngle<CUBE_OUT>},
      {"tweenPosYAngleOut", "TWNNT", actorPosYAngle<CUBE_OUT>},
      {"tweenAngleOut", "TWNT", actorAngle<CUBE_OUT>},
      {"tweenCameraPosIn", "WWNT", (tweenPosOf<CUBE_IN, TweenTarget::Camera>)},
      {"tweenCameraAngleIn", "NNT", (tweenAngleOf<CUBE_IN, TweenTarget::Camera>)},
      {"tweenCameraZoomIn", "NNT", (tweenZoomOf<CUBE_IN, TweenTarget::Camera>)},
      {"tweenHudPosIn", "WWNT", (tweenPosOf<CUBE_IN, TweenTarget::Hud>)},
      {"tweenHudAngleIn", "NNT", (tweenAngleOf<CUBE_IN, TweenTarget::Hud>)},
      {"tweenHudZoomIn", "NNT", (tweenZoomOf<CUBE_IN, TweenTarget::Hud>)},
      {"tweenPosIn", "TWWNT", actorPos<CUBE_IN>},
      {"tweenPosXAngleIn", "TWNNT", actorPosXAngle<CUBE_IN>},
      {"tweenPosYAngleIn", "TWNNT", actorPosYAngle<CUBE_IN>},
      {"tweenAngleIn", "TWNT", actorAngle<CUBE_IN>},
      {"tweenFadeIn", "TNNT", actorFade<CIRC_IN>},
      {"tweenFadeOut", "TNNT", actorFade<CIRC_OUT>},
  };
  return table;
}

#undef HOST

}  // namespace

// Hands out the same table that registration uses, so a reader of the list sees exactly the names
// and kinds that scripts are given. It needs neither a Lua state nor a host.
const std::vector<HostRow>& hostCatalogue() { return rows(); }

void registerHostFunctions(platform::LuaState& state, ModchartState& host) {
  // Each closure copies this Ref, because the host parameter is only a reference and the callbacks
  // run after this function has returned.
  rt::Ref<ModchartState> self(&host);
  for (const HostRow& row : rows()) {
    // A pointer to the row is enough, since the static table is never changed after it is built.
    const HostRow* r = &row;
    Lua_helper::add_callback(state, row.name, rt::fn([self, r](rt::Args raw) -> rt::Value {
      // Arguments are converted anew for each call and before the handler starts, so a bad 'N'
      // value throws with nothing yet changed in the game.
      return r->function(*self, HostArgs(r->kinds, raw));
    }));
  }
}

}  // namespace game
