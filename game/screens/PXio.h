#pragma once
// The game portal's session glue. No portal client kit is part of this
// program and nothing creates a PXio, so no session ever logs in:
// isLoggedIn stays false, and nothing here opens a connection. The other
// screens only test isLoggedIn and call the four static operations.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/util/GxSignal.h"
#include "runtime/ClassBuilder.h"

namespace game {

class PXio : public rt::Object {
  GX_CLASS(PXio, rt::Object)
 public:
  static bool isLoggedIn;
  static bool scoreboardsLoaded;
  static std::vector<rt::Value> scoreboardArray;
  static rt::Ref<gx::GxSignal0> pxDataLoaded;
  static rt::Ref<gx::GxSignal0> pxScoresLoaded;
  static std::string GAME_VER;
  static std::string GAME_VER_NUMS;
  static bool gotOnlineVer;

  // Without a client kit there is no session to log in with: it only says so.
  void construct(std::string appId = "", std::string encKey = "", std::string sessionId = "");

  // "INIT NOLOGIN" and GAME_VER from the application's version; no request.
  static void noLogin(const std::string& appId);
  // Logged out (always, here): nothing.
  static void postScore(int32_t score, const std::string& song);
  static void unlockMedal(int32_t medal);
  static void logEvent(const std::string& event);

  void onPXLogin();
  void onPXMedalFetch();
  void onPXBoardsFetch();
  void onPXScoresFetch();

  static void resetStatics();
};

}  // namespace game
