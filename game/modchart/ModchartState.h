#pragma once
// The host of a song's Lua script (its modchart). All of its state is
// static, so at most one script runs: `lua` is the running interpreter or
// null, `luaSprites` the script sprites by name for the whole run. The play
// state makes one host per song through createModchartState (by name), then
// drives it through its SongScript calls (ModchartHooks.cpp: each a hook
// through executeState, a global through setVar or getVar) and ends it with
// die.
//
// A script is outside code and runs confined (platform/lua): its main chunk
// gets MAIN_CHUNK_SECONDS, every later entry (a hook, a tween callback, a
// global read or write) CALL_SECONDS; past them the state is dropped with
// one line and the song goes on, and so does one past MEMORY_LIMIT. Files reach it only through the path
// check (ScriptPath.h).
#include <cstdint>
#include <string>

#include "engine/render/GxSprite.h"
#include "game/play/SongScript.h"
#include "platform/lua/LuaState.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace game {

class ModchartState : public rt::Object, public SongScript {
  GX_CLASS(ModchartState, rt::Object)
 public:
  static constexpr double MAIN_CHUNK_SECONDS = 2.0;
  static constexpr double CALL_SECONDS = 0.5;
  // The memory a script may hold (a real one needs a few megabytes).
  static constexpr size_t MEMORY_LIMIT = size_t(128) << 20;
  // An error line carries at most this much of the error's text, and a
  // script writes at most MAX_ERROR_LINES distinct ones (repeats counted).
  static constexpr size_t MAX_ERROR_BYTES = 300;
  static constexpr int32_t MAX_ERROR_LINES = 20;
  static constexpr const char* ALERT_TITLE = "Tolva Engine Modcharts";
  // What of a reason the player's notice shows.
  static constexpr size_t MAX_SHOWN_POINTS = 160;
  static constexpr const char* MAIN_MENU_CLASS = "game.screens.MainMenuState";
  static constexpr const char* LOADING_CLASS = "game.screens.LoadingState";

  void construct();

  // Calls the script function name with args; gives the call's status (0 on
  // success). Without a state nothing happens and 0 is given.
  int32_t callLua(std::string name, rt::Ref<rt::Array> args, rt::Value type = nullptr);
  rt::Value getType(platform::LuaState& state, int index);
  void getReturnValues(platform::LuaState& state);
  rt::Value convert(rt::Value value, rt::Value type);
  rt::Value getLuaErrorMessage(platform::LuaState& state);
  void setVar(std::string name, rt::Value value);
  rt::Value getVar(std::string name, rt::Value type = nullptr);
  rt::Value getActorByName(std::string id);
  rt::Value getPropertyByName(std::string id);
  void changeDadCharacter(std::string id);
  void changeBoyfriendCharacter(std::string id);
  std::string makeAnimatedLuaSprite(std::string image, rt::Ref<rt::Array> animations, rt::Ref<rt::Array> prefixes,
                                    std::string first, std::string name);
  std::string makeLuaSprite(std::string image, std::string name, bool behind);
  void die() override;
  void executeState(std::string name, rt::Ref<rt::Array> args);

  // The play state's calls (ModchartHooks.cpp).
  void start(const std::string& songFolder) override;
  void update(double elapsed) override;
  void stepHit(int32_t step) override;
  void beatHit(int32_t beat) override;
  void keyPressed(int32_t lane) override;
  void playerOneSing(int32_t lane, double position) override;
  void playerOneMiss(int32_t lane, double position) override;
  void playerTwoSing(int32_t lane, double position) override;
  void playerOneTurn() override;
  void playerTwoTurn() override;
  void setSongPos(double position) override;
  void setHudZoom(double zoom) override;
  void setCameraZoom(double zoom) override;
  void setCurStep(int32_t step) override;
  void setCurBeat(int32_t beat) override;
  void setMustHit(bool mustHit) override;
  double cameraAngle() override;
  double camHudAngle() override;
  double followXOffset() override;
  double followYOffset() override;
  bool showOnlyStrums() override;
  bool strumLine1Visible() override;
  bool strumLine2Visible() override;

  static rt::Ref<platform::LuaState> lua;
  static void toLua(platform::LuaState& state, const rt::Value& value);
  static void objectToLua(platform::LuaState& state, const rt::Value& object);
  static rt::Ref<rt::StringMap> luaSprites;
  static rt::Ref<ModchartState> createModchartState();

  // Boot: the sprite registry (once).
  static void initStatics();
  // Tests: no state, an empty sprite registry, no error written yet.
  static void resetStatics();
  // The song's folder name, or empty when the chart's song cannot name one.
  static std::string songFolderName();

 private:
  void open();
  // A script that did not load (missing, unreadable, a syntax error, a
  // failing main chunk): one line, the message box (the player's notice on
  // the screen they land on when no box can be shown), back to the menu.
  void loadFailure(const std::string& error);
  // A script the game refuses itself (outside the game's folders, not a
  // regular file, past the size of a script, compiled code): one line and
  // the player's notice, and the song goes on without it.
  void leaveOut(const std::string& why);
  static bool isMissing(const std::string& why);
  static std::string shownReason(const std::string& why);
  void publishGlobals(platform::LuaState& state);
  void publishStrums(platform::LuaState& state);
  // A failed or timed-out entry: one line; a time-out drops the state.
  void afterEntry(platform::LuaState& state, const std::string& what, int status, const std::string& error);
  static void drop();
  // The error on the stack top as the text of its line (cut to
  // MAX_ERROR_BYTES), popped.
  static std::string errorText(platform::LuaState& state);
  static std::string stopReason(const platform::LuaState& state, double seconds);
};

}  // namespace game
