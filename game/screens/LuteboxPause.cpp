/*
 * Builds a two-button screen and runs it from one flag, replaySelect. create stops the music, adds
 * the pictures and buttons and calls changeThing once to set the first choice. From then on update
 * flips the flag through changeThing, which repaints both buttons, and accept switches to a new
 * play state or to the main menu by the flag's value.
 */
#include "game/screens/LuteboxPause.h"

#include "engine/core/GxG.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Controls.h"
#include "game/data/PlayerSettings.h"
#include "game/play/SongSetup.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenAssets.h"

namespace game {

namespace {

const char* const SELECTED = "selected";
const char* const ATLAS = "pauseAlt/pauseUI";

Controls* controls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls.get() : nullptr; }

void showFrame(gx::GxSprite& button, int32_t frame) {
  if (!button.animation) return;
  if (rt::Ref<gx::GxAnimation> anim = button.animation->get_curAnim()) anim->set_curFrame(frame);
}

}  // namespace

void LuteboxPause::construct() {
  // False here, yet replay is the first choice on screen: create calls changeThing, which flips it
  // to true.
  replaySelect = false;
  MusicBeatState::construct();
}

void LuteboxPause::create() {
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->stop();
  rt::Ref<gx::GxSprite> bg = rt::New<gx::GxSprite>(0, 0);
  bg->loadGraphic(rt::Value(checkedImage("pauseAlt/pauseBG")));
  add(bg);
  rt::Ref<gx::GxSprite> bf = rt::New<gx::GxSprite>(0, 30);
  bf->set_frames(checkedAtlas("pauseAlt/bfLol"));
  bf->animation->addByPrefix("lol", "funnyThing", 13);
  bf->animation->play("lol");
  add(bf);
  bf->screenCenter(gx::GxAxes::X);
  replayButton = addButton(gx::GxG::width * 0.28, gx::GxG::height * 0.7, "bluereplay", "yellowreplay");
  cancelButton = addButton(gx::GxG::width * 0.58, replayButton->y, "bluecancel", "cancelyellow");
  changeThing();
  MusicBeatState::create();
}

// Both pictures go into one animation: the frames of first, then those of second. With one frame
// per prefix, 0 is the plain look and 1 the chosen one. The rate of 0 keeps the animation from
// advancing, so the frame set by showFrame stays.
rt::Ref<gx::GxSprite> LuteboxPause::addButton(double x, double y, const char* first, const char* second) {
  rt::Ref<gx::GxSprite> button = rt::New<gx::GxSprite>(x, y);
  button->set_frames(checkedAtlas(ATLAS));
  button->animation->addByPrefix(SELECTED, first, 0, false);
  button->animation->appendByPrefix(SELECTED, second);
  button->animation->play(SELECTED);
  add(button);
  return button;
}

void LuteboxPause::changeThing() {
  replaySelect = !replaySelect;
  showFrame(*replayButton, replaySelect ? 1 : 0);
  showFrame(*cancelButton, replaySelect ? 0 : 1);
}

void LuteboxPause::update(double elapsed) {
  if (Controls* c = controls()) {
    // Either key flips, since there are only two choices, and both in one frame flip once. The
    // flip comes before the accept test, so an accept in the same frame takes the new choice.
    if (c->get_LEFT_P() || c->get_RIGHT_P()) changeThing();
    if (c->get_ACCEPT()) {
      if (replaySelect) gx::GxG::switchState(newPlayState());
      else gx::GxG::switchState(rt::New<MainMenuState>());
    }
  }
  MusicBeatState::update(elapsed);
}

GX_DEFINE_CLASS(LuteboxPause, "game.screens.LuteboxPause") {
  c.field("replayButton", &LuteboxPause::replayButton)
      .field("cancelButton", &LuteboxPause::cancelButton)
      .field("replaySelect", &LuteboxPause::replaySelect)
      .method("create", &LuteboxPause::create)
      .method("update", &LuteboxPause::update)
      .method("changeThing", &LuteboxPause::changeThing)
      .constructor<>();
}

}  // namespace game
