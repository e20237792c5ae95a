/*
 * Runs a two-level options screen: a list of categories, then the rows of the chosen one. isCat
 * tells which level is shown, and curSelected indexes whichever list that is, so the two must
 * change together. create() builds the picture; update() reads input through readKeys(), whose
 * handlers end in changeSelection() or setBar() to bring rows and bottom bar back in step.
 * Settings changed on the way are flushed on each update.
 */
#include "game/screens/OptionsMenu.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/util/GxSave.h"
#include "game/data/HelperFunctions.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/screens/BottomBar.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuRows.h"
#include "game/screens/OptionsInput.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/ScreenOptions.h"
#include "game/screens/ToggleOptions.h"
#include "game/screens/ValueOptions.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "game/data/Paths.h"

namespace game {

// A counted reference: it keeps the screen alive until destroy() or resetStatics() lets go of it.
rt::Ref<OptionsMenu> OptionsMenu::instance;
rt::Ref<gx::GxText> OptionsMenu::versionShit;

namespace {

using gx::GxKey;

constexpr gx::GxColor BACKGROUND_TINT = int32_t(0xFFEA71FD);
constexpr double BACKGROUND_SCALE = 1.1;
constexpr double OPTIONS_ROW_TOP = 30;
constexpr double OPTIONS_ROW_STEP = 70;
// The third row (targetY 2) of the menus' layout ends 2 px above the bottom
// bar, touching it: the rows stand 5 px higher, 6 px or more clear of it
// once settled.
constexpr double ROW_LIFT = 5;
constexpr double OFFSET_STEP = 0.1;
constexpr double SCROLL_VOLUME = 0.4;
const char* const DESCRIPTION = " - Description - ";
const char* const CATEGORY_HINT = "Please select a category";

// Builds a row of type T but returns it as the base reference, so that rows of different types fit
// in one initializer list.
template <class T, class... A>
rt::Ref<Option> row(A&&... args) {
  return rt::New<T>(std::forward<A>(args)...);
}

}  // namespace

// The selection state and the categories are set up before the base construction runs; create()
// later relies on both.
void OptionsMenu::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  curSelected = 0;
  acceptInput_ = true;
  currentDescription = "";
  isCat = false;
  buildCategories();
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

// The order here is the order on screen, and curSelected indexes straight into it. Rows take their
// text from the settings while they are built, so this has to run for each new screen.
void OptionsMenu::buildCategories() {
  // Null before the players exist; the key binding row is then given a null reference.
  Controls* controls = playerControls();
  options = {
      rt::New<OptionCategory>(
          "Gameplay",
          std::vector<rt::Ref<Option>>{
              row<DFJKOption>(rt::Ref<Controls>(controls)),
              row<DownscrollOption>("Change the layout of the strumline."),
              row<GhostTapOption>("Ghost Tapping is when you tap a direction and it doesn't give you a miss."),
              row<Judgement>("Customize your Hit Timings (LEFT or RIGHT)"),
              row<FPSCapOption>("Cap your FPS"),
              row<ScrollSpeedOption>("Change your scroll speed (1 = Chart dependent)"),
              row<AccuracyDOption>(
                  "Change how accuracy is calculated. (Accurate = Simple, Complex = Milisecond Based)"),
              row<ResetButtonOption>("Toggle pressing R to gameover."),
              row<CustomizeGameplay>("Drag'n'Drop Gameplay Modules around to your preference"),
          }),
      rt::New<OptionCategory>(
          "Appearance",
          std::vector<rt::Ref<Option>>{
              row<DistractionsAndEffectsOption>("Toggle stage distractions that can hinder your gameplay."),
              row<CamZoomOption>("Toggle the camera zoom in-game."),
              row<RainbowFPSOption>("Make the FPS Counter Rainbow"),
              row<AccuracyOption>("Display accuracy information."),
              row<NPSDisplayOption>("Shows your current Notes Per Second."),
              row<SongPositionOption>("Show the songs current position (as a bar)"),
              row<CpuStrums>("CPU's strumline lights up when a note hits it."),
          }),
      rt::New<OptionCategory>(
          "Misc",
          std::vector<rt::Ref<Option>>{
              row<FPSOption>("Toggle the FPS Counter"),
              row<ReplayOption>("View replays"),
              row<FlashingLightsOption>("Toggle flashing lights that can cause epileptic seizures and strain."),
              row<WatermarkOption>("Enable and disable all watermarks from the engine."),
              row<ScoreScreen>("Show the score screen after the end of a song"),
              row<ShowInput>("Display every single input in the score screen."),
              row<Optimization>("No backgrounds, no characters, centered notes, no player 2."),
              row<BotPlay>("Showcase your charts and mods with autoplay."),
          }),
  };
}

// The bar's text whenever no value row is selected. The number is cut for display because 0.1 has
// no exact binary form, and repeated steps would otherwise show long tails of digits.
std::string OptionsMenu::offsetText() const {
  return "Offset (Left, Right, Shift for slow): " +
         rt::numberToString(HelperFunctions::truncateFloat(savedNumber("offset"), 2)) + DESCRIPTION +
         currentDescription;
}

// Adds to the list without clearing it. menuDesat is the image addBackground() loads, so a change
// there needs the same change here.
void OptionsMenu::imagesAhead(std::vector<std::string>& ids) const {
  ids.push_back(Paths::image("menuDesat"));
  ids.push_back(Paths::image("alphabet"));
}

void OptionsMenu::create() {
  instance = rt::Ref<OptionsMenu>(this);
  // The key binding menu's sub-state leaves this screen updating: the flush
  // goes on, and input comes back the moment the menu starts to leave.
  persistentUpdate = true;
  // Members are drawn in the order they are added: background, then rows, then the bar on top.
  addBackground();
  grpControls = rt::New<gx::GxTypedGroup<Alphabet>>();
  add(grpControls);
  showCategories();
  // Set before addBar(), which puts it into the first text. It stays "none" until the first
  // changeSelection() replaces it.
  currentDescription = "none";
  addBar();
  MusicBeatState::create();
}

void OptionsMenu::addBackground() {
  rt::Ref<gx::GxSprite> background = rt::New<gx::GxSprite>();
  background->loadGraphic(rt::Value(checkedImage("menuDesat")));
  background->set_color(BACKGROUND_TINT);
  // The cast drops the fraction: a picture 1280 wide becomes 1408.
  background->setGraphicSize(double(int32_t(background->get_width() * BACKGROUND_SCALE)));
  // The hitbox must take on the new size before screenCenter(), which places the sprite by its
  // width and height.
  background->updateHitbox();
  background->screenCenter();
  background->set_antialiasing(true);
  add(background);
}

void OptionsMenu::addBar() {
  // addBottomBar() gets the finished text, so currentDescription must be set by then. The static
  // reference to the text is what setBar() writes to from here on.
  BottomBar bar = addBottomBar(*this, offsetText());
  versionShit = bar.text;
  blackBorder = bar.band;
}

// Replaces the shown rows with one per text, in order, so that a row's index in the group equals
// its index in the list behind it. Row i starts at y 70 * i + 30, so row 2 starts at 170.
void OptionsMenu::showRows(const std::vector<std::string>& texts) {
  grpControls->clear();
  for (size_t i = 0; i < texts.size(); ++i) {
    rt::Ref<Alphabet> text = rt::New<Alphabet>(0, OPTIONS_ROW_STEP * double(i) + OPTIONS_ROW_TOP, texts[i], true, false);
    text->setIsMenuItem(true);
    // This is the layout for a selection of 0, so callers that come from another selection must
    // reset curSelected and then call changeSelection().
    text->setTargetY(double(i));
    text->setRowLift(ROW_LIFT);
    grpControls->add(text);
  }
}

void OptionsMenu::showCategories() {
  std::vector<std::string> names;
  for (const rt::Ref<OptionCategory>& category : options) names.push_back(category->getName());
  showRows(names);
}

void OptionsMenu::update(double elapsed) {
  MusicBeatState::update(elapsed);
  // With input off the screen still updates and saves; just the keys are ignored.
  if (acceptInput_) readKeys();
  if (gx::GxG::save) gx::GxG::save->flush();
}

// The order matters: leaving a category and moving the selection come first, so that the steps and
// the accept below act on the row now selected.
void OptionsMenu::readKeys() {
  Controls* controls = playerControls();
  if (controls && controls->get_BACK()) back();
  moveWithPad();
  if (keyJustPressed(GxKey::UP)) changeSelection(-1);
  if (keyJustPressed(GxKey::DOWN)) changeSelection(1);
  // Looked up after the moves above, since they can change both the level and the index.
  Option* selected = isCat ? selectedRow() : nullptr;
  // Left and right belong to the selected value row if there is one; on other rows and in the
  // category list they change the offset.
  if (selected && selected->getAccept())
    stepValue(*selected);
  else
    stepOffset();
  // After the steps, so that the bar shows the value just changed.
  setBar();
  if (controls && controls->get_RESET()) writeSetting("offset", rt::Value(0));
  if (controls && controls->get_ACCEPT()) accept();
}

// Goes up one level: from a category to the list, from the list to the main menu.
void OptionsMenu::back() {
  if (!isCat) {
    gx::GxG::switchState(rt::New<MainMenuState>());
    return;
  }
  // Cleared before changeSelection(), which would otherwise describe a row of the category just
  // left. currentSelectedCat keeps its value, so isCat is what tells the levels apart.
  isCat = false;
  showCategories();
  curSelected = 0;
  changeSelection(0);
}

void OptionsMenu::moveWithPad() {
  // Without a gamepad manager, or before a pad has been active, there is nothing to read.
  const rt::Ref<gx::GxGamepad> pad = gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr;
  if (!pad) return;
  if (pad->justPressed->get_DPAD_UP()) {
    playMenuSound("scrollMenu");
    changeSelection(-1);
  }
  if (pad->justPressed->get_DPAD_DOWN()) {
    playMenuSound("scrollMenu");
    changeSelection(1);
  }
}

// Held, a step every frame; with shift, one step a press.
void OptionsMenu::stepOffset() {
  const bool slow = keyHeld(GxKey::SHIFT);
  const bool right = slow ? keyJustPressed(GxKey::RIGHT) : keyHeld(GxKey::RIGHT);
  const bool left = slow ? keyJustPressed(GxKey::LEFT) : keyHeld(GxKey::LEFT);
  // Right wins when both are down. Held for 60 updates without shift, the offset moves by about 6.
  if (right)
    writeSetting("offset", rt::Value(savedNumber("offset") + OFFSET_STEP));
  else if (left)
    writeSetting("offset", rt::Value(savedNumber("offset") - OFFSET_STEP));
}

// The other way round: with shift, a step every frame; without, one a press.
void OptionsMenu::stepValue(Option& row) {
  const bool repeat = keyHeld(GxKey::SHIFT);
  // The two directions are tested separately, so with both keys down the row steps up and then
  // down.
  if (repeat ? keyHeld(GxKey::RIGHT) : keyJustPressed(GxKey::RIGHT)) row.right();
  if (repeat ? keyHeld(GxKey::LEFT) : keyJustPressed(GxKey::LEFT)) row.left();
}

// In a category it presses the selected row; in the list it opens the selected category. Both ways
// end in changeSelection(), which refreshes description, bar and highlight.
void OptionsMenu::accept() {
  if (isCat) {
    // A counted reference, so the row outlives its own press() even if that drops the list holding
    // it.
    rt::Ref<Option> row(selectedRow());
    if (row && row->press()) {
      // The visible text has the same index as the option because showRows() adds one per row. The
      // bounds check and the cast leave text null when there is no such letter row.
      if (auto* text = grpControls->members && size_t(curSelected) < grpControls->members->size()
                           ? dynamic_cast<Alphabet*>((*grpControls->members)[size_t(curSelected)].get())
                           : nullptr)
        text->reType(row->getDisplay());
      GX_TRACE(row->getDisplay());
    }
  } else if (curSelected >= 0 && size_t(curSelected) < options.size()) {
    // curSelected still means the category here; it may become a row index just after this lookup
    // and the rebuild below.
    currentSelectedCat = options[size_t(curSelected)];
    isCat = true;
    std::vector<std::string> texts;
    for (const rt::Ref<Option>& o : currentSelectedCat->getOptions()) texts.push_back(o->getDisplay());
    showRows(texts);
    curSelected = 0;
  }
  changeSelection();
}

// Reads curSelected as a row index, so callers check isCat first. After leaving a category, index
// 1 means the second category, yet this would still return the second row of the one left. The
// pointer is borrowed from the category.
Option* OptionsMenu::selectedRow() const {
  if (!currentSelectedCat) return nullptr;
  const std::vector<rt::Ref<Option>>& rows = currentSelectedCat->getOptions();
  return curSelected >= 0 && size_t(curSelected) < rows.size() ? rows[size_t(curSelected)].get() : nullptr;
}

void OptionsMenu::setBar() {
  if (!versionShit) return;
  Option* selected = isCat ? selectedRow() : nullptr;
  // A value row shows its own value before the description; for the rest the offset takes that
  // place.
  versionShit->set_text(selected && selected->getAccept() ? selected->getValue() + DESCRIPTION + currentDescription
                                                          : offsetText());
}

// A change of 0 keeps the index and just refreshes what depends on it, as back() and accept() need
// after swapping the rows. In a category of 9 rows, 8 plus 1 wraps to 0 and 0 minus 1 to 8.
void OptionsMenu::changeSelection(int32_t change) {
  playMenuSound("scrollMenu", SCROLL_VOLUME);
  curSelected = wrapSelection(curSelected, change, grpControls ? grpControls->length : 0);
  Option* selected = isCat ? selectedRow() : nullptr;
  // Must precede setBar(), which puts the description into the text. An empty category has no
  // selected row and shows the hint as well.
  currentDescription = selected ? selected->getDescription() : CATEGORY_HINT;
  setBar();
  if (grpControls) updateMenuRows(*grpControls, curSelected);
}

void OptionsMenu::destroy() {
  // A newer screen may already have put itself here, and its reference must survive the end of
  // this one.
  if (instance.get() == this) instance = nullptr;
  // The text is given up if it is one of this screen's members; a text that belongs to another
  // screen stays. The search needs the member list, so it comes before the base destroy().
  if (versionShit && members &&
      std::any_of(members->begin(), members->end(), [](const auto& m) { return m.get() == versionShit.get(); }))
    versionShit = nullptr;
  MusicBeatState::destroy();
}

// Lets go of both references without the ownership checks that destroy() makes.
void OptionsMenu::resetStatics() {
  instance = nullptr;
  versionShit = nullptr;
}

GX_DEFINE_CLASS(OptionsMenu, "game.screens.OptionsMenu") {
  // An empty value, used as the default for both transition arguments.
  rt::Value no;
  c.staticField("instance", &OptionsMenu::instance)
      .staticField("versionShit", &OptionsMenu::versionShit)
      .field("curSelected", &OptionsMenu::curSelected)
      .field("options", &OptionsMenu::options)
      .field("acceptInput", &OptionsMenu::acceptInput_)
      .field("currentDescription", &OptionsMenu::currentDescription)
      .field("grpControls", &OptionsMenu::grpControls)
      .field("currentSelectedCat", &OptionsMenu::currentSelectedCat)
      .field("blackBorder", &OptionsMenu::blackBorder)
      .field("isCat", &OptionsMenu::isCat)
      .method("create", &OptionsMenu::create)
      .method("update", &OptionsMenu::update)
      .method("destroy", &OptionsMenu::destroy)
      .method("changeSelection", &OptionsMenu::changeSelection, {rt::Value(0)})
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace game
