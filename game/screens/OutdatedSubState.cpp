/*
 * Shows a full-screen version notice over a backdrop that drifts through a list of colours, with a
 * logo that swings and pulses. The sprites are built first and the animation started second,
 * because the tweens and the three repeating timers work on those sprites. Each timer call starts
 * one short tween from the sprite's current value, so the motion is a chain of tweens and its
 * state is the sprite itself plus colorRotation. The frame update polls accept, which opens the
 * changelog address, and back, which leaves for the main menu.
 */
#include "game/screens/OutdatedSubState.h"

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/math/GxColor.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/AngleTween.h"
#include "engine/tweens/ColorTween.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Controls.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenAssets.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

constexpr double OUTDATED_BG_SCALE = 1.55;
constexpr double LOGO_SCALE = 0.3;
constexpr double LOGO_RISE = 180;
constexpr double LOGO_ALPHA = 0.8;
// Degrees to either side of upright. swingLogo compares the logo's angle with exactly this value
// to choose the next side.
constexpr double SWING = 10;
constexpr double COLOR_TIME = 2;
constexpr double SWING_TIME = 2;
constexpr double PULSE_TIME = 0.8;
constexpr int32_t TEXT_SIZE = 32;
constexpr int32_t TEXT_GREY = 200;
constexpr double BORDER = 3;
// Passed as the timers' loop count: 0 repeats until the timer is cancelled.
constexpr int32_t FOREVER = 0;
constexpr gx::GxColor OUTDATED_BLACK = int32_t(0xFF000000);
constexpr const char* START_NEED_VER = "IDFK LOL";
constexpr const char* START_CHANGES = "dk";

Controls* outdatedControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

// Builds a new options record on each call, so no two tweens share one.
rt::Ref<rt::Record> quartInOut() {
  rt::Ref<rt::Record> o = rt::newRecord();
  o->set("ease", rt::Value(gx::GxEase::byName("quartInOut")));
  return o;
}

}  // namespace

bool OutdatedSubState::leftState = false;
std::string OutdatedSubState::needVer = START_NEED_VER;
std::string OutdatedSubState::currChanges = START_CHANGES;
std::string OutdatedSubState::changelogURL;

// Uses the same START_ constants as the definitions above, so a reset gives back the state the
// program starts with.
void OutdatedSubState::resetStatics() {
  leftState = false;
  needVer = START_NEED_VER;
  currChanges = START_CHANGES;
  changelogURL.clear();
}

void OutdatedSubState::construct() {
  // These are parsed only when a tween needs one, in colorAt. colorRotation starts at 1, so the
  // first fade heads for "#4e7093".
  bgColors = {"#314d7f", "#4e7093", "#70526e", "#594465"};
  colorRotation = 1;
  MusicBeatState::construct();
}

std::string OutdatedSubState::noticeText(const std::string& engineVer, const std::string& newest,
                                         const std::string& changes) {
  return "Your Tolva Engine is outdated!\nYou are on " + engineVer + "\nwhile the most recent version is " + newest +
         "." + "\n\nWhat's new:\n\n" + changes + "\n& more changes and bugfixes in the full changelog" +
         "\n\nPress Space to view the full changelog and update\nor ESCAPE to ignore this";
}

void OutdatedSubState::create() {
  MusicBeatState::create();
  addSprites();
  startTweens();
}

// The order of the add calls is the drawing order: backdrop, logo, then text on top. The text is
// composed once here, so a later change to needVer or currChanges does not show on a screen
// already created.
void OutdatedSubState::addSprites() {
  bg_ = rt::New<gx::GxSprite>(0, 0);
  bg_->loadGraphic(rt::Value(checkedImage("week54prototype", std::string("shared"))));
  bg_->scale->set(OUTDATED_BG_SCALE, OUTDATED_BG_SCALE);
  bg_->screenCenter();
  add(bg_);
  logo_ = rt::New<gx::GxSprite>(gx::GxG::width, 0);
  logo_->loadGraphic(rt::Value(checkedImage("TolvaEngineLogo")));
  logo_->scale->set(LOGO_SCALE, LOGO_SCALE);
  logo_->set_x(logo_->x - logo_->frameHeight);
  logo_->set_y(logo_->y - LOGO_RISE);
  logo_->set_alpha(LOGO_ALPHA);
  add(logo_);
  text_ = rt::New<gx::GxText>(0, 0, gx::GxG::width, noticeText(MainMenuState::tolvaEngineVer, needVer, currChanges),
                              TEXT_SIZE);
  text_->setFormat(std::string("VCR OSD Mono"), TEXT_SIZE, gx::GxColor::fromRGB(TEXT_GREY, TEXT_GREY, TEXT_GREY),
                   std::string("center"));
  text_->setBorderStyle(gx::GxTextBorderStyle::OUTLINE, OUTDATED_BLACK, BORDER);
  text_->screenCenter();
  add(text_);
}

// Falls back to black for an index outside the list and for a string that does not parse, so a
// list changed by name cannot cause a read past its end.
gx::GxColor OutdatedSubState::colorAt(int32_t index) const {
  if (index < 0 || size_t(index) >= bgColors.size()) return OUTDATED_BLACK;
  return gx::GxColor::fromString(bgColors[size_t(index)]).value_or(OUTDATED_BLACK);
}

void OutdatedSubState::startTweens() {
  // The colour and angle get a tween at once; the alpha has none until the first pulse, 0.8 s
  // later.
  gx::GxTween::color(bg_, COLOR_TIME, bg_->color, colorAt(colorRotation));
  gx::GxTween::angle(logo_, logo_->angle, -SWING, SWING_TIME, quartInOut());
  // The timers end with the screen (a state switch cancels every timer).
  rt::Ref<OutdatedSubState> self(this);
  // The callbacks hold a counted reference, so the screen exists for as long as a timer can still
  // call it.
  rt::New<gx::GxTimer>()->start(COLOR_TIME, rt::fn([self](rt::Args) -> rt::Value {
    self->nextColor();
    return {};
  }), FOREVER);
  rt::New<gx::GxTimer>()->start(SWING_TIME, rt::fn([self](rt::Args) -> rt::Value {
    self->swingLogo();
    return {};
  }), FOREVER);
  rt::New<gx::GxTimer>()->start(PULSE_TIME, rt::fn([self](rt::Args) -> rt::Value {
    self->pulseLogo();
    return {};
  }), FOREVER);
}

void OutdatedSubState::nextColor() {
  gx::GxTween::color(bg_, COLOR_TIME, bg_->color, colorAt(colorRotation));
  // The index moves on after the tween has been given its target: with four colours it runs 1, 2,
  // 3, 0. The size is cast to signed before the subtraction, so an empty list gives -1 and the
  // index goes to 0 instead of the limit wrapping to a huge number.
  colorRotation = colorRotation < int32_t(bgColors.size()) - 1 ? colorRotation + 1 : 0;
}

void OutdatedSubState::swingLogo() {
  // At exactly -10 the next target is 10; from any other angle it is -10.
  gx::GxTween::angle(logo_, logo_->angle, logo_->angle == -SWING ? SWING : -SWING, SWING_TIME, quartInOut());
}

void OutdatedSubState::pulseLogo() {
  rt::Ref<rt::Record> to = rt::newRecord();
  // Alternates in the same way: from exactly 0.8 up to 1, from anything else back to 0.8.
  to->set("alpha", rt::Value(logo_->alpha == LOGO_ALPHA ? 1.0 : LOGO_ALPHA));
  gx::GxTween::tween(rt::Value(logo_), rt::Value(to), PULSE_TIME, quartInOut());
}

void OutdatedSubState::update(double elapsed) {
  // Null while there is no first player; the screen then goes on animating but takes no input.
  Controls* c = outdatedControls();
  if (c && c->get_ACCEPT()) {
    if (changelogURL.empty())
      GX_TRACE("No changelog address is set: nothing to open");
    else
      fancyOpenURL(changelogURL + needVer);
  }
  if (c && c->get_BACK()) {
    // Recorded here and nowhere else in the screen, so opening the changelog does not count as
    // leaving.
    leftState = true;
    gx::GxG::switchState(rt::New<MainMenuState>());
  }
  MusicBeatState::update(elapsed);
}

// changelogURL is not registered, so by-name access reaches the version texts and colours but not
// the address.
GX_DEFINE_CLASS(OutdatedSubState, "game.screens.OutdatedSubState") {
  c.staticField("leftState", &OutdatedSubState::leftState)
      .staticField("needVer", &OutdatedSubState::needVer)
      .staticField("currChanges", &OutdatedSubState::currChanges)
      .field("bgColors", &OutdatedSubState::bgColors)
      .field("colorRotation", &OutdatedSubState::colorRotation)
      .method("create", &OutdatedSubState::create)
      .method("update", &OutdatedSubState::update)
      .constructor<>();
}

}  // namespace game
