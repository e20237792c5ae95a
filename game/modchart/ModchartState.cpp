/*
 * Runs one song's Lua script from loading to its end. Construction calls open, which checks and
 * reads the file, runs its main chunk under time and memory limits and then publishes globals,
 * host functions and strum positions. Later the hooks enter through callLua, and globals pass
 * through setVar and getVar, each inside a protected run. afterEntry logs their failures and drops
 * a state that ran out of time or memory. The static lua holds the live state; while it is null
 * these entries do nothing, so the song can go on without a script.
 */
#include "game/modchart/ModchartState.h"

#include <cmath>
#include <set>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/render/GxCamera.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/PlayerNotice.h"
#include "game/data/SavedSetting.h"
#include "game/data/SongFolder.h"
#include "game/modchart/Convert.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/LuaHelper.h"
#include "game/modchart/ScriptLines.h"
#include "game/modchart/ScriptPath.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/SongSetup.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/FileRead.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace game {

using platform::LuaState;

rt::Ref<LuaState> ModchartState::lua;
rt::Ref<rt::StringMap> ModchartState::luaSprites;

namespace {

// Lua's own status for a runtime error. callLua also returns it for a hook the script does not
// define.
constexpr int LUA_ERRRUN_STATUS = 2;
// The first byte of compiled Lua (and LuaJIT) code.
constexpr std::string_view LUA_BYTECODE_MARK = "\x1b";

// The failures of the running script: each distinct (entry, error text)
// pair writes one line, up to MAX_ERROR_LINES of them; repeats and the
// rest are counted, and written as one line when the script ends.
struct ErrorLog {
  // Each key is the entry's description, a newline and the error text, so one error raised in two
  // hooks counts as two.
  std::set<std::string> seen;
  int64_t unprinted = 0;
};

// At most max bytes of s, ending at a code-point boundary.
std::string_view cutAtCodePoint(std::string_view s, size_t max) {
  // Walks whole code points and remembers the last end that fits. With max 4, "abcé" (5 bytes)
  // steps through 1, 2, 3 and 5; 5 is too far, so "abc" is kept and no character is split.
  if (s.size() <= max) return s;
  size_t end = 0;
  for (size_t next = 0; next < s.size(); end = next) {
    rt::utf8::decode(s, next);
    if (next > max) break;
  }
  return s.substr(0, end);
}

ErrorLog& errorLog() {
  // Allocated once and not freed, so it remains usable by code that runs while the program exits.
  static auto* log = new ErrorLog();
  return *log;
}

// Globals are written as numbers, so true becomes 1 and false 0.
double numberOf(const rt::Value& v) {
  if (v.isBool()) return v.asBool() ? 1 : 0;
  return v.asNumber();
}

// Without a camera the script gets 0 instead of an error.
double cameraValue(const rt::Ref<gx::GxCamera>& camera, const char* name) {
  return camera ? rt::getProperty(rt::Value(camera), name).asNumber() : 0.0;
}

void setNumber(LuaState& state, const std::string& name, double value) {
  state.pushNumber(value);
  state.setGlobal(name);
}

std::string secondsText(double s) { return rt::numberToString(s) + " s"; }

// The running script's path, for the lines about it.
std::string& scriptPath() {
  // Outlives the Lua state on purpose of use: leaveOut and loadFailure drop the state first and
  // then still name the script.
  static auto* path = new std::string();
  return *path;
}

}  // namespace

// Keeps a map that is already there; resetStatics is the one that replaces it.
void ModchartState::initStatics() {
  if (!luaSprites) luaSprites = rt::New<rt::StringMap>();
}

void ModchartState::resetStatics() {
  // Has to come before the log is cleared, because drop writes the count of unprinted failures
  // from it.
  drop();
  luaSprites = rt::New<rt::StringMap>();
  errorLog() = ErrorLog();
  scriptlines::reset();
}

// Empty text means there is no usable folder, either because no song is set or because the name
// failed the check. Callers test for that before they build a path.
std::string ModchartState::songFolderName() {
  if (!songSetup().song()) return {};
  const std::string folder = songFolder(songSetup().chart().songName());
  return isSafeSongFolder(folder) ? folder : std::string();
}

rt::Ref<ModchartState> ModchartState::createModchartState() { return rt::New<ModchartState>(); }

void ModchartState::construct() { open(); }

// Can be called again after the state is gone: there is nothing left to close, and the cleared log
// keeps the count from being written twice.
void ModchartState::drop() {
  // The static is emptied before the close, since closing can run the script's finalizers and
  // those must not find a live state through lua.
  rt::Ref<LuaState> state = std::move(lua);
  lua = nullptr;
  if (state) state->close();
  ErrorLog& log = errorLog();
  if (log.unprinted > 0)
    GX_TRACE("modchart " + scriptPath() + ": " + std::to_string(log.unprinted) +
             " more failures were not written (repeats, or past the first " + std::to_string(MAX_ERROR_LINES) +
             " distinct ones)");
  log = ErrorLog();
  scriptlines::endScript(scriptPath());
}

// Expects the error value on top of the stack and removes it, so call it exactly once per failure.
// A table raised as an error reads "(a table as the error)".
std::string ModchartState::errorText(LuaState& state) {
  std::string text;
  const LuaState::Type t = state.type(-1);
  if (t == LuaState::Type::String || t == LuaState::Type::Number) {
    // This views memory that Lua owns, so the text is copied out before the pop below.
    const std::string_view whole = state.toText(-1);
    text = std::string(cutAtCodePoint(whole, MAX_ERROR_BYTES));
    if (text.size() < whole.size()) text += "... (" + std::to_string(whole.size()) + " bytes in all)";
  } else {
    text = std::string("(a ") + LuaState::typeName(t) + " as the error)";
  }
  state.pop();
  return text;
}

// Leaves lua set only if loading, the main chunk and the publishing all succeed; the other ways
// out end with it null. The drop at the start runs before scriptPath changes, so the previous
// script's closing lines carry its own path.
void ModchartState::open() {
  GX_TRACE("opening a lua state (because we are cool :))");
  drop();
  try {
    lua = rt::New<LuaState>();
  } catch (const rt::Error& e) {
    GX_TRACE(std::string("no Lua state: ") + e.what());
    return;
  }
  GX_TRACE("Lua version: " + LuaState::luaVersion());
  GX_TRACE("LuaJIT version: " + LuaState::jitVersion());
  lua->setHostHandler(&Lua_helper::callback_handler);
  // Set before the script is loaded, so compiling the text counts against the limit as well.
  lua->setMemoryLimit(MEMORY_LIMIT);

  const std::string folder = songFolderName();
  if (folder.empty()) {
    GX_TRACE("the song's name gives no data folder: no modchart");
    drop();
    return;
  }
  const std::string path = Paths::lua(folder + "/modchart");
  scriptPath() = path;
  std::string why;
  const auto resolved = checkedScriptPath(path, &why);
  // The two outcomes differ for the player: a missing file is a load failure, which leads back to
  // the main menu, while a refused path leaves the script out and the song plays.
  if (!resolved) return isMissing(why) ? loadFailure(why) : leaveOut(why);
  const rt::FileBytes read = rt::readBoundedFile(resolved->string(), rt::fileKinds::SCRIPT);
  // A file that cannot be opened is the script's failure; one the game
  // refuses unread (not a regular file, past the size a script may have)
  // is left out, like compiled code, which a song script may not be.
  if (!read.ok()) {
    if (read.error.starts_with("cannot be opened")) return loadFailure(path + " " + read.error);
    return leaveOut("it " + read.error);
  }
  const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
  if (text.starts_with(LUA_BYTECODE_MARK)) return leaveOut("it is compiled bytecode, not a script's text");
  // A second reference, so the state object stays valid here even if lua is dropped during the
  // run.
  rt::Ref<LuaState> state = lua;
  // The "@" tells Lua that the chunk's name is a file name, so error messages start with the path
  // and line.
  if (state->loadText(text, "@" + path) != 0) return loadFailure(errorText(*state));
  // The main chunk has its own limit. The shorter-lived entries after it, beginning with the
  // publishing below, run under CALL_SECONDS.
  state->setTimeLimit(MAIN_CHUNK_SECONDS);
  const int status = state->call(0, 0);
  state->setTimeLimit(CALL_SECONDS);
  // Tested before status because a stopped script is handled differently from a failed one: the
  // state is dropped, with no message box and no return to the menu.
  if (state->timedOut() || state->outOfMemory()) {
    state->pop();
    GX_TRACE("modchart " + path + " stopped: " + stopReason(*state, MAIN_CHUNK_SECONDS));
    drop();
    return;
  }
  if (status != 0) return loadFailure(errorText(*state));

  std::string error;
  // Runs after the main chunk, so the script's top-level code cannot yet use these globals or host
  // functions, and a value it gave to one of the same names, such as curStep, is overwritten.
  const int published = state->protectedRun(
      [this](LuaState& s) {
        publishGlobals(s);
        registerHostFunctions(s, *this);
        publishStrums(s);
      },
      &error);
  if (published != 0) {
    GX_TRACE("modchart " + path + " stopped while it was set up: " + error);
    drop();
  }
}

// Depends on the wording of checkedScriptPath's reason. Changing that text would send a missing
// file to leaveOut instead of loadFailure.
bool ModchartState::isMissing(const std::string& why) { return why.starts_with("not found"); }

// For a script that is refused, not broken: the player gets a notice and stays in the song.
void ModchartState::leaveOut(const std::string& why) {
  drop();
  GX_TRACE("modchart " + scriptPath() + " is not used: " + why + "; the song plays without it");
  PlayerNotice::post("The song's script is not used: " + shownReason(why) + ". The song plays without it.");
}

// Reports the error in a message box, or as a notice when no box could be shown, and then switches
// to the main menu.
void ModchartState::loadFailure(const std::string& error) {
  // The state goes at once: nothing of a script that did not load runs.
  drop();
  GX_TRACE("modchart " + scriptPath() + " did not load: " + error);
  const rt::Ref<platform::Application>& app = platform::Lib::get_application();
  const bool boxShown = app && app->get_window() && app->get_window()->alert("LUA COMPILE ERROR:\n" + error, ALERT_TITLE);
  // Without a message box the reason waits for the screen the player lands on.
  if (!boxShown) PlayerNotice::post("The song's script did not load: " + shownReason(error));
  // The menu is found by class name at run time. If no such class is registered, the current
  // screen stays.
  const rt::Value menuClass = rt::resolveClass(MAIN_MENU_CLASS);
  if (menuClass.isNull()) {
    GX_TRACE(std::string("no main menu (") + MAIN_MENU_CLASS + ") to return to");
    return;
  }
  rt::Value next = rt::createInstance(menuClass, {});
  const rt::Value loading = rt::resolveClass(LOADING_CLASS);
  if (!loading.isNull()) {
    const rt::Value getNextState = rt::getStatic(loading, "getNextState");
    // What getNextState returns replaces the menu as the target, so it can put another screen in
    // between.
    if (getNextState.isFunction()) next = rt::call(getNextState, {next, rt::Value(false)});
  }
  if (auto* menu = next.as<gx::GxState>()) gx::GxG::switchState(rt::Ref<gx::GxState>(menu));
}

// Counts code points, not bytes, so accented text is neither shortened early nor cut inside a
// character.
std::string ModchartState::shownReason(const std::string& why) {
  if (rt::utf8::length(why) <= MAX_SHOWN_POINTS) return why;
  return rt::utf8::slice(why, 0, MAX_SHOWN_POINTS) + "...";
}

// Sets the starting values a script sees. Saved switches arrive as 1 or 0, and the HUD values are
// 0 when there is no play state.
void ModchartState::publishGlobals(LuaState& s) {
  const rt::Ref<PlayState>& play = PlayState::instance;
  const rt::Ref<gx::GxCamera> hud = play ? play->stage().camHUD() : nullptr;
  const rt::Value scroll = savedSetting("scrollSpeed");
  double scrollSpeed = numberOf(scroll);
  // A saved speed of exactly 1 means "use the chart's": saved 1 with a chart speed of 2.4
  // publishes 2.4, while a saved 1.5 is published as it is.
  if (scroll.isNumber() && scrollSpeed == 1 && songSetup().song()) scrollSpeed = songSetup().chart().speed.value_or(0);
  setNumber(s, "difficulty", songSetup().storyDifficulty);
  setNumber(s, "bpm", Conductor::bpm);
  setNumber(s, "scrollspeed", scrollSpeed);
  setNumber(s, "fpsCap", numberOf(savedSetting("fpsCap")));
  setNumber(s, "downscroll", numberOf(savedSetting("downscroll")));
  setNumber(s, "flashing", numberOf(savedSetting("flashing")));
  setNumber(s, "distractions", numberOf(savedSetting("distractions")));
  setNumber(s, "curStep", 0);
  setNumber(s, "curBeat", 0);
  setNumber(s, "crochet", Conductor::stepCrochet);
  setNumber(s, "safeZoneOffset", Conductor::safeZoneOffset);
  setNumber(s, "hudZoom", cameraValue(hud, "zoom"));
  setNumber(s, "cameraZoom", cameraValue(gx::GxG::camera, "zoom"));
  setNumber(s, "cameraAngle", cameraValue(gx::GxG::camera, "angle"));
  setNumber(s, "camHudAngle", cameraValue(hud, "angle"));
  setNumber(s, "followXOffset", 0);
  setNumber(s, "followYOffset", 0);
  setNumber(s, "showOnlyStrums", 0);
  setNumber(s, "strumLine1Visible", 1);
  setNumber(s, "strumLine2Visible", 1);
  setNumber(s, "screenWidth", gx::GxG::width);
  setNumber(s, "screenHeight", gx::GxG::height);
  setNumber(s, "windowWidth", gx::GxG::width);
  setNumber(s, "windowHeight", gx::GxG::height);
  setNumber(s, "hudWidth", cameraValue(hud, "width"));
  setNumber(s, "hudHeight", cameraValue(hud, "height"));
  setNumber(s, "mustHit", 0);
  setNumber(s, "strumLineY", play ? play->lanes().strumLineY() : 0.0);
}

// The number in each name is the arrow's index in the group, the same number getActorByName
// accepts. An empty slot is skipped without renumbering the arrows after it.
void ModchartState::publishStrums(LuaState& s) {
  const rt::Ref<PlayState::SpriteGroup>& strums = NoteLanes::strumLineNotes;
  if (!strums) return;
  for (int32_t i = 0; i < strums->length; ++i) {
    gx::GxSprite* arrow = strums->memberAt(i);
    if (!arrow) continue;
    const std::string n = std::to_string(i);
    GX_TRACE(rt::numberToString(arrow->x) + " " + rt::numberToString(arrow->y) + " " +
             rt::numberToString(arrow->angle) + " | strum" + n);
    // Rounded down, not toward zero: 50.7 gives 50 and -3.2 gives -4.
    setNumber(s, "defaultStrum" + n + "X", std::floor(arrow->x));
    setNumber(s, "defaultStrum" + n + "Y", std::floor(arrow->y));
    setNumber(s, "defaultStrum" + n + "Angle", std::floor(arrow->angle));
    GX_TRACE("Adding strum" + n);
  }
}

// The caller passes the limit that applied, as the main chunk and later calls differ. Shifting by
// 20 turns bytes into MiB: 67108864 gives 64.
std::string ModchartState::stopReason(const LuaState& state, double seconds) {
  if (state.outOfMemory())
    return "it used more than the " + std::to_string(MEMORY_LIMIT >> 20) + " MiB a script may have";
  return "it ran past the limit of " + secondsText(seconds);
}

// Tells a stop from an ordinary failure. A stop ends the script for the rest of the song; a
// failure is only logged, and the next hook runs as usual.
void ModchartState::afterEntry(LuaState& state, const std::string& what, int status, const std::string& error) {
  if (state.timedOut() || state.outOfMemory()) {
    GX_TRACE("modchart " + scriptPath() + ": " + what + " stopped: " + stopReason(state, CALL_SECONDS));
    // The entry may itself have replaced or dropped the state, so a newer one in lua is left
    // alone.
    if (lua.get() == &state) drop();
    return;
  }
  if (status == 0) return;
  ErrorLog& log = errorLog();
  // Once the set is full the insert is not tried, so it cannot grow past the cap. An error
  // repeated in 60 updates writes one line and adds 59 to the count.
  if (log.seen.size() >= size_t(MAX_ERROR_LINES) || !log.seen.insert(what + "\n" + error).second) {
    ++log.unprinted;
    return;
  }
  GX_TRACE("modchart " + scriptPath() + ": " + what + " failed: " + error);
}

// Returns a status, not what the script's function returned: 0 for success or no script, otherwise
// an error status.
int32_t ModchartState::callLua(std::string name, rt::Ref<rt::Array> args, rt::Value) {
  if (!lua) return 0;
  // Keeps the state object alive until the end of this method, even if the called function leads
  // to drop.
  rt::Ref<LuaState> state = lua;
  int callStatus = 0;
  bool undefined = false;
  std::string error;
  const int runStatus = state->protectedRun(
      [&](LuaState& s) {
        s.getGlobal(name);
        if (s.type(-1) == LuaState::Type::Nil) {
          // A hook the script does not define: silently nothing.
          callStatus = LUA_ERRRUN_STATUS;
          undefined = true;
          return;
        }
        // One budget covers all the arguments of the call together.
        Convert::Budget budget;
        const int32_t n = args ? args->length() : 0;
        for (int32_t i = 0; i < n; ++i) Convert::toLua(s, args->get(i), budget);
        callStatus = s.call(n, 1);
        if (callStatus != 0) error = errorText(s);
      },
      &error);
  // runStatus reports trouble outside the inner call, such as an argument that does not convert,
  // and takes precedence; its text comes from protectedRun.
  const int status = runStatus != 0 ? runStatus : callStatus;
  // A hook the script lacks is not reported, although its status is not 0. A timeout is handled
  // even if both statuses are 0.
  if (state->timedOut() || runStatus != 0 || (callStatus != 0 && !undefined))
    afterEntry(*state, "hook " + name, status, error);
  return status;
}

void ModchartState::executeState(std::string name, rt::Ref<rt::Array> args) {
  callLua(std::move(name), std::move(args), nullptr);
}

// Writes a number whatever kind of value comes in, so a boolean reaches the script as 1 or 0.
void ModchartState::setVar(std::string name, rt::Value value) {
  if (!lua) return;
  rt::Ref<LuaState> state = lua;
  const double number = numberOf(value);
  std::string error;
  const int status = state->protectedRun([&](LuaState& s) { setNumber(s, name, number); }, &error);
  if (status != 0) afterEntry(*state, "global write " + name, status, error);
}

// Gives null when there is no script, when the read fails and when the global is nil. The type
// name matters only for text.
rt::Value ModchartState::getVar(std::string name, rt::Value type) {
  if (!lua) return {};
  rt::Ref<LuaState> state = lua;
  rt::Value value;
  std::string error;
  const int status = state->protectedRun(
      [&](LuaState& s) {
        s.getGlobal(name);
        value = Convert::fromLua(s, -1);
      },
      &error);
  if (status != 0) {
    afterEntry(*state, "global read " + name, status, error);
    return {};
  }
  if (value.isNull()) return {};
  return convert(std::move(value), std::move(type));
}

void ModchartState::die() { drop(); }

// Only text is changed. For "int", "12" gives 12 and unreadable text gives null; for "bool",
// "true" gives true and any other text, even "1", gives false. An unknown type name returns the
// text as it was.
rt::Value ModchartState::convert(rt::Value value, rt::Value type) {
  if (!value.isString() || !type.isString()) return value;
  const std::string& kind = type.asString();
  const std::string& text = value.asString();
  if (kind == "float") return rt::Value(rt::parseFloat(text));
  if (kind == "int") {
    const auto parsed = rt::parseInt(text);
    return parsed ? rt::Value(*parsed) : rt::Value();
  }
  if (kind == "bool") return rt::Value(text == "true");
  return value;
}

// Handles the four plain kinds; a table, function or other kind raises with Lua's type number.
rt::Value ModchartState::getType(LuaState& state, int index) {
  switch (state.type(index)) {
    case LuaState::Type::Nil: return {};
    case LuaState::Type::Number: return rt::Value(state.toNumber(index));
    case LuaState::Type::String: return rt::Value(std::string(state.toText(index)));
    case LuaState::Type::Boolean: return rt::Value(state.toBoolean(index));
    default:
      throw rt::Error("you don goofed up. lua type error (" + std::to_string(state.typeNumber(index)) + ")");
  }
}

// Empties the whole stack, so values still needed must be read before this call.
void ModchartState::getReturnValues(LuaState& state) { state.setTop(0); }

// Pops the error like errorText, but returns it at full length and gives null when it is neither
// text nor a number.
rt::Value ModchartState::getLuaErrorMessage(LuaState& state) {
  rt::Value text;
  const LuaState::Type t = state.type(-1);
  if (t == LuaState::Type::String || t == LuaState::Type::Number) text = rt::Value(std::string(state.toText(-1)));
  state.pop();
  return text;
}

// Records go to objectToLua, arrays and plain values to Convert. Another kind of object is logged
// and pushed as nil, so the caller still finds a value on the stack.
void ModchartState::toLua(LuaState& state, const rt::Value& value) {
  const auto kind = value.objectKind();
  if (value.isObject() && kind == rt::ObjectKind::Record) return objectToLua(state, value);
  if (value.isObject() && kind != rt::ObjectKind::Array) {
    GX_TRACE("vantor value not supported - " + value.toString() + " which is a type of " +
             rt::getClassName(rt::getClass(value)));
    state.pushNil();
    return;
  }
  Convert::toLua(state, value);
}

void ModchartState::objectToLua(LuaState& state, const rt::Value& object) {
  const auto* record = object.as<rt::Record>();
  if (!record) {
    state.pushNil();
    return;
  }
  // The type of every field name: text.
  for (size_t i = 0; i < record->size(); ++i) GX_TRACE("String");
  // A fresh budget for each record passed in.
  Convert::Budget budget;
  Convert::objectToLua(state, object, budget);
}

// These names are what callers using reflection look up, so they must stay the same when a C++
// method is renamed.
GX_DEFINE_CLASS(ModchartState, "game.lua.ModchartState") {
  c.method("callLua", &ModchartState::callLua, {rt::Value(), rt::Value(), rt::Value()})
      .method("convert", &ModchartState::convert)
      .method("setVar", &ModchartState::setVar)
      .method("getVar", &ModchartState::getVar, {rt::Value(), rt::Value()})
      .method("getActorByName", &ModchartState::getActorByName)
      .method("getPropertyByName", &ModchartState::getPropertyByName)
      .method("changeDadCharacter", &ModchartState::changeDadCharacter)
      .method("changeBoyfriendCharacter", &ModchartState::changeBoyfriendCharacter)
      .method("makeAnimatedLuaSprite", &ModchartState::makeAnimatedLuaSprite)
      .method("makeLuaSprite", &ModchartState::makeLuaSprite)
      .method("die", &ModchartState::die)
      .method("executeState", &ModchartState::executeState)
      .staticField("lua", &ModchartState::lua)
      .staticField("luaSprites", &ModchartState::luaSprites)
      .staticMethod("createModchartState", &ModchartState::createModchartState);
}

}  // namespace game
