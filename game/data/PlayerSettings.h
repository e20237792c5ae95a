#pragma once
// One player's controls, and the two players of the run: player one is made
// by the title screen's first init and read by every screen; player two
// exists with a second pad but nothing reads it.
#include "engine/util/GxSignal.h"
#include "game/data/Controls.h"

namespace game {

class PlayerSettings : public rt::Object {
  GX_CLASS(PlayerSettings, rt::Object)
 public:
  rt::Ref<Controls> controls;

  static int32_t numPlayers;
  static int32_t numAvatars;
  static rt::Ref<PlayerSettings> player1;
  static rt::Ref<PlayerSettings> player2;
  static rt::Ref<gx::GxSignal1> onAvatarAdd;
  static rt::Ref<gx::GxSignal1> onAvatarRemove;

  // Its controls are named "player" + id and bound from the save.
  void construct(int32_t id0 = 0, KeyboardScheme scheme = KeyboardScheme::none());
  // Reloads the bindings (the scheme is passed on and ignored there).
  void setKeyboardScheme(KeyboardScheme scheme);

  // Makes the players the active pads call for and adds each its default
  // pad layout, again on every call.
  static void init();
  static void reset();
  // Player one's controls as the screens read them: null before init.
  static rt::Value firstControls() { return player1 ? rt::Value(player1->controls) : rt::Value(); }
  // Start-up and tests: no players, fresh signals.
  static void initStatics();

 private:
  void byNameSetScheme(const rt::Value& scheme);

  int32_t id = 0;
};

}  // namespace game
