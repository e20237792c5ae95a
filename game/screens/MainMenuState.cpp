/*
 * Runs the main menu from its slide-in to the switch to the chosen screen. create builds the
 * backgrounds, the camera target and the entries. update reads input through moveHighlight, which
 * calls changeItem, and through accept, which hands each entry to acceptEntry; the chosen one ends
 * in goToState. An entry's ID is its index in optionShit and is compared with curSelected. Two
 * statics outlive a single menu: firstStart decides whether the entries slide in, and
 * finishedFunnyMove holds the highlight back until one has arrived. selectedSomethin shuts input
 * off after a choice.
 */
#include "game/screens/MainMenuState.h"

#include "engine/addons/effects/GxFlicker.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Controls.h"
#include "game/data/FrameRateCap.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/play/DiscordClient.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

constexpr double BG_SCROLL_Y = 0.1;
constexpr double MENU_BG_SCALE = 1.1;
// Entry i rests at ITEM_TOP + ITEM_STEP * i, so the four stand at y 60, 220, 380 and 540.
constexpr double ITEM_TOP = 60;
constexpr double ITEM_STEP = 160;
constexpr double SLIDE_SECONDS = 1;
// Each later entry slides a quarter second longer (1, 1.25, 1.5 and 1.75 s), so they arrive one
// after another from the top.
constexpr double SLIDE_STEP = 0.25;
constexpr double START_BELOW = 1.6;
constexpr double MENU_FOLLOW_LERP = 0.6;
constexpr double DEFAULT_CAP = 120;
constexpr double MUSIC_TARGET = 0.8;
// Volume per second: from silence to MUSIC_TARGET takes 0.8 / 0.5 = 1.6 s.
constexpr double MUSIC_RISE = 0.5;
constexpr double MAGENTA_FLICKER = 1.1;
constexpr double MAGENTA_INTERVAL = 0.15;
constexpr double CHOSEN_FLICKER = 1;
constexpr double CHOSEN_INTERVAL = 0.06;
constexpr double CHOSEN_WAIT = 1;
constexpr double MENU_FADE_SECONDS = 1.3;
constexpr gx::GxColor MENU_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor MENU_BLACK = int32_t(0xFF000000);

Controls* menuControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

void playSound(const char* key) { gx::GxG::sound->play(rt::Value(checkedSound(key))); }

rt::Ref<rt::Record> tweenOptions(const char* ease, rt::Ref<rt::Function> onComplete) {
  rt::Ref<rt::Record> o = rt::newRecord();
  o->set("ease", rt::Value(gx::GxEase::byName(ease)));
  o->set("onComplete", rt::Value(std::move(onComplete)));
  return o;
}

rt::Ref<rt::Record> values(const char* field, double to) {
  rt::Ref<rt::Record> v = rt::newRecord();
  v->set(field, rt::Value(to));
  return v;
}

}  // namespace

std::string MainMenuState::nightly = "";
// Built from nightly, which must stay defined above it: these statics are initialised in their
// order of definition.
std::string MainMenuState::tolvaEngineVer = "1.5.4" + MainMenuState::nightly;
std::string MainMenuState::gameVer = "0.2.7.1";
bool MainMenuState::firstStart = true;
bool MainMenuState::finishedFunnyMove = false;
std::string MainMenuState::donateURL;

// Repeats the initial values above, so a change to one belongs in the other; nightly is again set
// before the version built from it.
void MainMenuState::resetStatics() {
  nightly = "";
  tolvaEngineVer = "1.5.4" + nightly;
  gameVer = "0.2.7.1";
  firstStart = true;
  finishedFunnyMove = false;
  donateURL.clear();
}

void MainMenuState::construct() {
  curSelected = 0;
  // Each name is also the atlas prefix of its entry ("freeplay basic", "freeplay white") and the
  // text that accept and goToState compare, so a new name has to suit all three.
  optionShit = {"story mode", "freeplay", "donate", "options"};
  selectedSomethin = false;
  MusicBeatState::construct();
}

template <class F>
void MainMenuState::forEachItem(F&& step) {
  if (!menuItems || !menuItems->members) return;
  // By index, each entry held while its step runs: a step may change the list
  // (a faded entry is killed). No copy of the list: this runs every frame.
  const auto& items = *menuItems->members;
  for (size_t i = 0; i < items.size(); ++i) {
    const rt::Ref<gx::GxBasic> m = items[i];
    // Empty slots and members that are not sprites cast to null and are skipped.
    if (auto* s = dynamic_cast<gx::GxSprite*>(m.get())) step(rt::Ref<gx::GxSprite>(s));
  }
}

rt::Ref<gx::GxSprite> MainMenuState::background(const std::string& image) {
  rt::Ref<gx::GxSprite> bg = rt::New<gx::GxSprite>();
  bg->loadGraphic(rt::Value(checkedImage(image)));
  bg->scrollFactor->set(0, BG_SCROLL_Y);
  // Cut to whole pixels: a width of 1286 gives 1414.6, so 1414. The hitbox is refreshed before
  // centring, which works from the sprite's size.
  bg->setGraphicSize(double(int32_t(bg->get_width() * MENU_BG_SCALE)));
  bg->updateHitbox();
  bg->screenCenter();
  bg->antialiasing = true;
  return bg;
}

// Keep this list in step with the images that create and addEntries load.
void MainMenuState::imagesAhead(std::vector<std::string>& ids) const {
  for (const char* key : {"menuBG", "menuDesat", "BPL_main_menu_assets"}) ids.push_back(Paths::image(key));
}

void MainMenuState::create() {
  DiscordClient::changePresence("In the Menus", "");
  if (!gx::GxG::sound->music || !gx::GxG::sound->music->get_playing())
    gx::GxG::sound->playMusic(rt::Value(checkedMusic("freakyMenu")));
  persistentUpdate = persistentDraw = true;
  add(background("menuBG"));
  camFollow = rt::New<gx::GxObject>(0, 0, 1, 1);
  add(camFollow);
  magenta = background("menuDesat");
  magenta->set_visible(false);
  // Hidden until an entry is chosen: till then it keeps its PNG bytes, not
  // a decoded copy nobody draws (a stage-sized image); its first draw
  // decodes the same pixels again.
  if (magenta->graphic && magenta->graphic->bitmap) magenta->graphic->bitmap->releasePixels();
  add(magenta);
  addEntries();
  // Cleared only after addEntries has read it, so later menus put their entries straight in place.
  firstStart = false;
  const double cap = savedFrameRateCap().value_or(DEFAULT_CAP);
  // The follow factor shrinks as the frame cap grows, 0.6 at 60 and 0.3 at 120, so that more
  // frames per second do not make the camera much faster.
  gx::GxG::camera->follow(camFollow, gx::GxCameraFollowStyle::LOCKON, MENU_FOLLOW_LERP * (60 / cap));
  addVersionText();
  if (Controls* c = menuControls()) c->setKeyboardScheme(KeyboardScheme::none(), true);
  // While the first slide-in is still pending this only sets the idle animations; once
  // finishedFunnyMove is true it marks entry 0 and aims the camera.
  changeItem(0);
  MusicBeatState::create();
}

void MainMenuState::addEntries() {
  menuItems = rt::New<gx::GxTypedGroup<gx::GxSprite>>();
  add(menuItems);
  rt::Ref<gx::GxAtlasFrames> frames = checkedAtlas("BPL_main_menu_assets");
  rt::Ref<MainMenuState> self(this);
  for (size_t i = 0; i < optionShit.size(); ++i) {
    rt::Ref<gx::GxSprite> item = rt::New<gx::GxSprite>(0, gx::GxG::height * START_BELOW);
    item->setFrames(frames);
    item->animation->addByPrefix("idle", optionShit[i] + " basic", 24);
    item->animation->addByPrefix("selected", optionShit[i] + " white", 24);
    item->animation->play("idle");
    item->ID = int32_t(i);
    item->screenCenter(gx::GxAxes::X);
    menuItems->add(item);
    item->scrollFactor->set(0, 0);
    item->antialiasing = true;
    const double target = ITEM_TOP + ITEM_STEP * double(i);
    if (firstStart) {
      // The first arrival, entry 0 after 1 s, already enables the highlight while the others still
      // move. Each later arrival calls changeItem(0) again, which keeps the selection but aims the
      // camera at where the chosen entry now is. The callback holds a reference to the menu, so
      // the menu stays alive as long as the callback does.
      gx::GxTween::tween(rt::Value(item), rt::Value(values("y", target)), SLIDE_SECONDS + SLIDE_STEP * double(i),
                         tweenOptions("expoInOut", rt::fn([self](rt::Args) -> rt::Value {
                           finishedFunnyMove = true;
                           self->changeItem(0);
                           return {};
                         })));
    } else {
      item->set_y(target);
    }
  }
}

void MainMenuState::addVersionText() {
  std::string text = gameVer;
  if (IMain::get().get_watermarks()) text += " BPL - " + tolvaEngineVer + " Tolva Engine";
  rt::Ref<gx::GxText> version = rt::New<gx::GxText>(5, gx::GxG::height - 18, 0, text, 12);
  version->scrollFactor->set(0, 0);
  version->setFormat(std::string("VCR OSD Mono"), 16, MENU_WHITE, std::string("left"), gx::GxTextBorderStyle::OUTLINE,
                     MENU_BLACK);
  add(version);
}

void MainMenuState::update(double elapsed) {
  // Runs even after a choice. The last step may pass the target, by less than 0.5 times the frame
  // time.
  if (gx::GxG::sound->music && gx::GxG::sound->music->get_volume() < MUSIC_TARGET)
    gx::GxG::sound->music->set_volume(gx::GxG::sound->music->get_volume() + MUSIC_RISE * gx::GxG::elapsed);
  if (!selectedSomethin) {
    moveHighlight();
    Controls* c = menuControls();
    if (c && c->get_BACK()) gx::GxG::switchState(rt::New<TitleState>());
    if (c && c->get_ACCEPT()) accept();
  }
  MusicBeatState::update(elapsed);
  // Centred every frame, since updateHitbox in changeItem can give an entry a new width when its
  // animation changes.
  forEachItem([](const rt::Ref<gx::GxSprite>& item) { item->screenCenter(gx::GxAxes::X); });
}

void MainMenuState::moveHighlight() {
  // Pad and keyboard are read independently, so pressing down on both in one frame moves two
  // entries. The pad is null without a gamepad manager or an active pad.
  if (const rt::Ref<gx::GxGamepad>& pad = gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr) {
    if (pad->justPressed->get_DPAD_UP()) {
      playSound("scrollMenu");
      changeItem(-1);
    }
    if (pad->justPressed->get_DPAD_DOWN()) {
      playSound("scrollMenu");
      changeItem(1);
    }
  }
  if (gx::GxG::keys->justPressed->check(gx::GxKey::UP)) {
    playSound("scrollMenu");
    changeItem(-1);
  }
  if (gx::GxG::keys->justPressed->check(gx::GxKey::DOWN)) {
    playSound("scrollMenu");
    changeItem(1);
  }
}

void MainMenuState::accept() {
  // Donation returns with selectedSomethin still false, so the menu goes on taking input.
  if (curSelected >= 0 && size_t(curSelected) < optionShit.size() && optionShit[size_t(curSelected)] == "donate") {
    openDonationPage();
    return;
  }
  selectedSomethin = true;
  playSound("confirmMenu");
  if (savedFlag("flashing")) gx::GxFlicker::flicker(magenta, MAGENTA_FLICKER, MAGENTA_INTERVAL, false);
  forEachItem([this](const rt::Ref<gx::GxSprite>& item) { acceptEntry(item); });
}

void MainMenuState::openDonationPage() {
  if (donateURL.empty()) {
    GX_TRACE("No donation page address is set: nothing to open");
    return;
  }
  fancyOpenURL(donateURL);
}

// The callbacks hold the sprite (or the menu only for the switch itself).
void MainMenuState::acceptEntry(const rt::Ref<gx::GxSprite>& item) {
  if (item->ID == curSelected) {
    rt::Ref<MainMenuState> self(this);
    rt::Ref<rt::Function> go = rt::fn([self](rt::Args) -> rt::Value {
      self->goToState();
      return {};
    });
    // Flicker and timer both last 1 s, so the setting changes the look but not the delay before
    // goToState.
    if (savedFlag("flashing"))
      gx::GxFlicker::flicker(item, CHOSEN_FLICKER, CHOSEN_INTERVAL, false, false, go);
    else
      rt::New<gx::GxTimer>()->start(CHOSEN_WAIT, go);
    return;
  }
  // The fade takes 1.3 s against the 1 s wait of the chosen entry, so the switch is requested
  // before the fade ends.
  gx::GxTween::tween(rt::Value(item), rt::Value(values("alpha", 0)), MENU_FADE_SECONDS,
                     tweenOptions("quadOut", rt::fn([item](rt::Args) -> rt::Value {
                       item->kill();
                       return {};
                     })));
}

void MainMenuState::changeItem(int32_t change) {
  const int32_t count = menuItems ? menuItems->length : 0;
  if (finishedFunnyMove) {
    // Wraps to the far end, not by remainder: with four entries 3 + 1 gives 0 and 0 - 1 gives 3.
    // With no entries a step up leaves -1, which the range checks in accept and goToState catch.
    curSelected += change;
    if (curSelected >= count)
      curSelected = 0;
    else if (curSelected < 0)
      curSelected = count - 1;
  }
  forEachItem([this](const rt::Ref<gx::GxSprite>& item) {
    item->animation->play("idle");
    if (item->ID == curSelected && finishedFunnyMove) {
      item->animation->play("selected");
      camFollow->setPosition(item->getGraphicMidpoint()->x, item->getGraphicMidpoint()->y);
    }
    // Done after the animation is chosen, as the two animations may have frames of different
    // sizes.
    item->updateHitbox();
  });
}

void MainMenuState::goToState() {
  // An index out of range gives a name that matches no branch, so nothing is switched. "donate"
  // has no branch either, because accept handles it earlier.
  const std::string chosen =
      curSelected >= 0 && size_t(curSelected) < optionShit.size() ? optionShit[size_t(curSelected)] : "";
  if (chosen == "story mode") {
    gx::GxG::switchState(rt::New<StoryMenuState>());
    rt::trace("source/MainMenuState", 244, "Story Menu Selected");
  } else if (chosen == "freeplay") {
    gx::GxG::switchState(rt::New<FreeplayState>());
    rt::trace("source/MainMenuState", 248, "Freeplay Menu Selected");
  } else if (chosen == "options") {
    gx::GxG::switchState(rt::New<OptionsMenu>());
  }
}

GX_DEFINE_CLASS(MainMenuState, "game.screens.MainMenuState") {
  c.staticField("nightly", &MainMenuState::nightly)
      .staticField("tolvaEngineVer", &MainMenuState::tolvaEngineVer)
      .staticField("gameVer", &MainMenuState::gameVer)
      .staticField("firstStart", &MainMenuState::firstStart)
      .staticField("finishedFunnyMove", &MainMenuState::finishedFunnyMove)
      .staticField("donateURL", &MainMenuState::donateURL)
      .field("curSelected", &MainMenuState::curSelected)
      .field("menuItems", &MainMenuState::menuItems)
      .field("optionShit", &MainMenuState::optionShit)
      .field("newGaming", &MainMenuState::newGaming)
      .field("newGaming2", &MainMenuState::newGaming2)
      .field("magenta", &MainMenuState::magenta)
      .field("camFollow", &MainMenuState::camFollow)
      .field("selectedSomethin", &MainMenuState::selectedSomethin)
      .method("create", &MainMenuState::create)
      .method("update", &MainMenuState::update)
      .method("changeItem", &MainMenuState::changeItem, {rt::Value(0)})
      .method("goToState", &MainMenuState::goToState)
      .constructor<>();
}

}  // namespace game
