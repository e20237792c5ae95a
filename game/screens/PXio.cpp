/*
 * Holds the portal's login, scoreboard and version state as statics, with operations that log a
 * line or do nothing. The two signals start out null and are created by resetStatics, so that has
 * to run before a listener can be attached. Of the operations, noLogin fills in the version text
 * and onPXScoresFetch marks the boards as loaded and raises a signal.
 */
#include "game/screens/PXio.h"

#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"

namespace game {

bool PXio::isLoggedIn = false;
bool PXio::scoreboardsLoaded = false;
std::vector<rt::Value> PXio::scoreboardArray;
rt::Ref<gx::GxSignal0> PXio::pxDataLoaded;
rt::Ref<gx::GxSignal0> PXio::pxScoresLoaded;
std::string PXio::GAME_VER;
std::string PXio::GAME_VER_NUMS;
bool PXio::gotOnlineVer = false;

void PXio::resetStatics() {
  isLoggedIn = false;
  scoreboardsLoaded = false;
  scoreboardArray.clear();
  // New signal objects replace the old ones, so listeners attached before a reset are not carried
  // over.
  pxDataLoaded = rt::New<gx::GxSignal0>();
  pxScoresLoaded = rt::New<gx::GxSignal0>();
  GAME_VER.clear();
  GAME_VER_NUMS.clear();
  gotOnlineVer = false;
}

void PXio::construct(std::string, std::string, std::string) {
  GX_TRACE("connecting to portalia");
  GX_TRACE("no portal client is built: not logged in");
}

void PXio::noLogin(const std::string&) {
  GX_TRACE("INIT NOLOGIN");
  const rt::Ref<platform::Application>& application = platform::Lib::get_application();
  const std::string version = application ? application->getMeta("version") : std::string();
  // A version of "1.2" gives "v1.2"; with no application or no version entry the result is
  // "vnull", so GAME_VER is not empty after this call.
  GAME_VER = "v" + (version.empty() ? std::string("null") : version);
}

void PXio::postScore(int32_t, const std::string&) {}

void PXio::unlockMedal(int32_t) {}

void PXio::logEvent(const std::string& event) { GX_TRACE("should have logged: " + event); }

// Only a portal client would call these; with none, a log-in never happens.
void PXio::onPXLogin() { GX_TRACE("no portal session: not logged in"); }

void PXio::onPXMedalFetch() {}

void PXio::onPXBoardsFetch() { GX_TRACE("shoulda got score by NOW!"); }

void PXio::onPXScoresFetch() {
  // Set before the dispatch, so a listener that tests the flag already finds it true.
  scoreboardsLoaded = true;
  if (pxScoresLoaded) pxScoresLoaded->dispatch0();
}

// The defaults let a by-name call leave out postScore's arguments or the constructor's three
// strings.
GX_DEFINE_CLASS(PXio, "game.screens.PXio") {
  c.staticField("isLoggedIn", &PXio::isLoggedIn)
      .staticField("scoreboardsLoaded", &PXio::scoreboardsLoaded)
      .staticField("scoreboardArray", &PXio::scoreboardArray)
      .staticField("pxDataLoaded", &PXio::pxDataLoaded)
      .staticField("pxScoresLoaded", &PXio::pxScoresLoaded)
      .staticField("GAME_VER", &PXio::GAME_VER)
      .staticField("GAME_VER_NUMS", &PXio::GAME_VER_NUMS)
      .staticField("gotOnlineVer", &PXio::gotOnlineVer)
      .staticMethod("noLogin", &PXio::noLogin)
      .staticMethod("postScore", &PXio::postScore, {rt::Value(0), rt::Value()})
      .staticMethod("logEvent", &PXio::logEvent)
      .staticMethod("unlockMedal", &PXio::unlockMedal)
      .method("onPXLogin", &PXio::onPXLogin)
      .method("onPXMedalFetch", &PXio::onPXMedalFetch)
      .method("onPXBoardsFetch", &PXio::onPXBoardsFetch)
      .method("onPXScoresFetch", &PXio::onPXScoresFetch)
      .constructor<std::string, std::string, std::string>({rt::Value(std::string()), rt::Value(std::string()), rt::Value(std::string())});
}

}  // namespace game
