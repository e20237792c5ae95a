/*
 * Creates the player objects on demand and hands connected pads to their controls. initStatics
 * sets the empty state and makes the signals; init then fills player1 and player2 according to how
 * many pads are active. Both players sit in static references, so they carry over from one init to
 * the next until reset drops them.
 */
#include "game/data/PlayerSettings.h"

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "runtime/Diagnostics.h"

namespace game {

int32_t PlayerSettings::numPlayers = 0;
int32_t PlayerSettings::numAvatars = 0;
rt::Ref<PlayerSettings> PlayerSettings::player1;
rt::Ref<PlayerSettings> PlayerSettings::player2;
rt::Ref<gx::GxSignal1> PlayerSettings::onAvatarAdd;
rt::Ref<gx::GxSignal1> PlayerSettings::onAvatarRemove;

namespace {

// The pad of that id gets the player's default layout; a missing one is a
// diagnostic line and no binding.
void addPadIfThere(PlayerSettings& player, int32_t padID) {
  // init derives the ids 0 and 1 from the number of active pads alone, so an id may have no pad
  // behind it. The manager itself exists here, because without one the count is 0 and this is not
  // called.
  if (gx::GxG::gamepads->getByID(padID)) {
    player.controls()->addDefaultGamepad(padID);
    return;
  }
  GX_TRACE("Unexpected null gamepad. id:" + std::to_string(padID));
}

}  // namespace

void PlayerSettings::construct(int32_t id0, KeyboardScheme scheme) {
  rt::Object::construct();
  id = id0;
  controls_ = rt::New<Controls>("player" + std::to_string(id0), scheme);
}

void PlayerSettings::setKeyboardScheme(KeyboardScheme scheme) { controls_->setKeyboardScheme(scheme); }

void PlayerSettings::byNameSetScheme(const rt::Value& scheme) {
  // A value that converts to no scheme is passed on as none.
  setKeyboardScheme(KeyboardScheme::fromValue(scheme).value_or(KeyboardScheme::none()));
}

void PlayerSettings::init() {
  // The null test keeps an existing player and its controls, and counts it in numPlayers once
  // however often init runs.
  if (!player1) {
    player1 = rt::New<PlayerSettings>(0, KeyboardScheme::solo());
    ++numPlayers;
  }
  const int32_t n = gx::GxG::gamepads ? gx::GxG::gamepads->get_numActiveGamepads() : 0;
  if (n >= 1) addPadIfThere(*player1, 0);
  if (n >= 2) {
    if (!player2) {
      player2 = rt::New<PlayerSettings>(1, KeyboardScheme::none());
      ++numPlayers;
    }
    addPadIfThere(*player2, 1);
  }
}

// Leaves numAvatars and both signals alone, so listeners stay connected; only initStatics replaces
// those.
void PlayerSettings::reset() {
  player1 = nullptr;
  player2 = nullptr;
  numPlayers = 0;
}

void PlayerSettings::initStatics() {
  reset();
  numAvatars = 0;
  onAvatarAdd = rt::New<gx::GxSignal1>();
  onAvatarRemove = rt::New<gx::GxSignal1>();
}

GX_DEFINE_CLASS(PlayerSettings, "game.data.PlayerSettings") {
  c.field("id", &PlayerSettings::id)
      .field("controls", &PlayerSettings::controls_)
      .method("setKeyboardScheme", &PlayerSettings::byNameSetScheme)
      .staticField("numPlayers", &PlayerSettings::numPlayers)
      .staticField("numAvatars", &PlayerSettings::numAvatars)
      .staticField("player1", &PlayerSettings::player1)
      .staticField("player2", &PlayerSettings::player2)
      .staticField("onAvatarAdd", &PlayerSettings::onAvatarAdd)
      .staticField("onAvatarRemove", &PlayerSettings::onAvatarRemove)
      .staticMethod("init", &PlayerSettings::init)
      .staticMethod("reset", &PlayerSettings::reset);
}

}  // namespace game
