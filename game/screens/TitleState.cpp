/*
 * Runs the title screen as a chain of timers, beats and flags. Creation prepares mods, controls
 * and the save, then a one-second timer calls startIntro, which builds the sprites and, on the
 * first run only, starts the music. From then on update feeds the music time to the Conductor, and
 * beatHit uses the beat number to write and clear text lines until skipIntro lifts the cover. Only
 * after that can Enter reach confirm, whose timer starts the version check that update polls until
 * it has an outcome. The static flags outlive the screen and tell a first visit from a return.
 */
#include "game/screens/TitleState.h"

#include <filesystem>
#include <system_error>

#include "engine/addons/transition/GraphicTransTile.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyManager.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxBaseKeyList.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Controls.h"
#include "game/data/Highscore.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/data/TolvaEngineData.h"
#include "game/data/WhiteSpace.h"
#include "game/play/DiscordClient.h"
#include "game/screens/Alphabet.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OutdatedSubState.h"
#include "game/screens/PXio.h"
#include "game/screens/StoryMenuState.h"
#include "mods/Modkit.h"
#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr double INTRO_WAIT = 1;
constexpr double CONFIRM_WAIT = 2;
constexpr double TITLE_BPM = 102;
// Line i of the intro text sits at 200 + 60 * i, so the first three lines are at 200, 260 and 320.
constexpr double TITLE_LINE_HEIGHT = 60;
constexpr double LINE_TOP = 200;
constexpr double MUSIC_VOLUME = 0.7;
constexpr double MUSIC_FADE = 4;
constexpr double FLASH_SKIP = 4;
constexpr double FLASH_CONFIRM = 1;
constexpr double CONFIRM_VOLUME = 0.7;
constexpr gx::GxColor TITLE_BLACK = int32_t(0xFF000000);
constexpr gx::GxColor TITLE_WHITE = int32_t(0xFFFFFFFF);
constexpr const char* SAVE_NAME = "bopline";
constexpr const char* SAVE_PATH = "oakbiscuit77";
constexpr size_t MIN_WEEKS = 4;

// Before PlayerSettings::init has made player1 there are no controls, and this reads as not
// pressed.
bool pressedAccept() {
  Controls* controls = PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr;
  return controls && controls->get_ACCEPT();
}

rt::Ref<gx::GxSprite> atlasSprite(double x, double y, const std::string& key) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(x, y);
  s->setFrames(checkedAtlas(key));
  s->antialiasing = true;
  return s;
}

// Makes a new screen-sized sprite on each call: one lies behind the title sprites, another covers
// them during the intro.
rt::Ref<gx::GxSprite> blackCover() {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>();
  s->makeGraphic(gx::GxG::width, gx::GxG::height, TITLE_BLACK);
  return s;
}

// The number of assets the default library holds (a preloaded library has
// loaded them all).
size_t defaultAssets() {
  rt::Ref<platform::AssetLibrary> library = platform::Assets::getLibrary("default");
  return library ? library->list("").size() : 0;
}

}  // namespace

// The game's own credit lines.
const std::vector<std::string> TitleState::CREDITS = {"Mara Quill", "Otto Brisk", "Juno Vale", "Pim Larkspur"};

bool TitleState::initialized = false;
bool TitleState::runSetUp_ = false;

void TitleState::resetStatics() {
  initialized = false;
  runSetUp_ = false;
}

void TitleState::construct() { MusicBeatState::construct(); }

// The order matters: the controls exist before update asks for them, and the save slot is bound
// before the defaults and best scores that depend on it. The intro itself waits for the timer at
// the end.
void TitleState::create() {
  mods::ModkitOptions options;
  options.modRoot = "mods";
  options.dirs = std::make_shared<mods::Util::Folders>(mods::Util::Folders{std::string("introMod")});
  mods::Modkit::init(options);
  std::error_code error;
  const std::filesystem::path replays = std::filesystem::current_path(error) / "assets" / "replays";
  // The error_code overloads report failure without throwing, so a folder that cannot be made is
  // only traced and start-up goes on. If the current directory cannot be read, the path falls back
  // to the relative assets/replays.
  if (!std::filesystem::is_directory(replays, error) && !std::filesystem::create_directories(replays, error))
    GX_TRACE("Cannot create the replays folder " + replays.string() + ": " + error.message());
  GX_TRACE("Loaded " + std::to_string(defaultAssets()) + " assets (DEFAULT)");
  PlayerSettings::init();
  if (!runSetUp_) setUpRun();
  std::vector<std::vector<std::string>> lines = getIntroTextShit();
  // The dereference needs a non-empty list. splitIntroText guarantees one, since even an empty
  // text gives one line with one empty part.
  curWacky = *gx::GxG::random->getObject(lines);
  GX_TRACE("hello");
  MusicBeatState::create();
  gx::GxG::save->bind(rt::Value(std::string(SAVE_NAME)), rt::Value(std::string(SAVE_PATH)));
  TolvaEngineData::initSave();
  Highscore::load();
  patchWeekUnlocks();
  // The callback holds its own reference to the state while the timer runs.
  rt::Ref<TitleState> self(this);
  rt::New<gx::GxTimer>()->start(INTRO_WAIT, rt::fn([self](rt::Args) -> rt::Value {
    self->startIntro();
    return {};
  }));
}

void TitleState::setUpRun() {
  // Set for the whole run, so a return to the title neither initializes rich presence again nor
  // adds a second exit listener.
  runSetUp_ = true;
  DiscordClient::initialize();
  if (const rt::Ref<platform::Application>& application = platform::Lib::get_application())
    application->addExitListener(rt::fn([](rt::Args) -> rt::Value {
      DiscordClient::shutdown();
      return {};
    }));
}

// The saved list itself is not read: it only makes sure week 1 is open.
void TitleState::patchWeekUnlocks() {
  if (settingMissing("weekUnlocked")) return;
  std::vector<bool>& weeks = StoryMenuState::weekUnlocked;
  // A short list grows by one open week at the front, which moves the others back: three entries
  // become four. This also makes front() valid below when the list was empty. A list of four or
  // more keeps its length and only has its first entry opened.
  if (weeks.size() < MIN_WEEKS) weeks.insert(weeks.begin(), true);
  if (!weeks.front()) weeks.front() = true;
}

// Works in two nested scans, newlines outside and dashes inside. "a--b\nc" gives {a, b} and {c}. A
// trailing newline adds a last line with one empty part, and "a---b" gives "a" and "-b" because
// the scan takes the first pair of dashes.
std::vector<std::vector<std::string>> TitleState::splitIntroText(const std::string& text) {
  std::vector<std::vector<std::string>> lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
      const size_t dash = line.find("--", from);
      parts.push_back(line.substr(from, dash == std::string::npos ? std::string::npos : dash - from));
      if (dash == std::string::npos) break;
      // Steps over both dashes. For a line ending in them this equals the line's length, which
      // substr accepts, so "a--" gives "a" and an empty part.
      from = dash + 2;
    }
    lines.push_back(std::move(parts));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

std::vector<std::vector<std::string>> TitleState::getIntroTextShit() {
  const std::string id = Paths::txt("introText");
  std::optional<std::string> text;
  if (platform::Assets::exists(id, "TEXT")) text = platform::Assets::getText(id);
  if (!text) {
    GX_TRACE("Missing intro text " + id + ": the intro shows empty lines");
    text = std::string();
  }
  return splitIntroText(*text);
}

void TitleState::setDefaultTransitions() {
  rt::Ref<gx::GxGraphic> diamond = gx::GxGraphic::fromClass(gx::GraphicTransTileDiamond::bitmapClass());
  if (diamond) {
    // Both default transitions share this graphic and are statics that outlive this screen, so it
    // must not be freed when the screen goes or when nothing is using it.
    diamond->persist = true;
    diamond->set_destroyOnNoUse(false);
  }
  // Builds a new record on each call, so the two transitions share the graphic but not the record.
  auto tiles = [&] {
    rt::Ref<rt::Record> t = rt::newRecord();
    t->set("asset", rt::Value(diamond));
    t->set("width", rt::Value(32));
    t->set("height", rt::Value(32));
    return t;
  };
  auto region = [] {
    // The region reaches past every screen edge. On a 1280 by 720 screen it would run from -200 to
    // 1592 across and from -200 to 808 down.
    return rt::New<gx::GxRect>(-200, -200, gx::GxG::width * 1.4, gx::GxG::height * 1.4);
  };
  using gx::GxTransitionableState;
  GxTransitionableState::defaultTransIn = rt::New<gx::TransitionData>(
      std::string("fade"), TITLE_BLACK, 1.0, rt::New<gx::GxPoint>(0, -1), tiles(), region());
  GxTransitionableState::defaultTransOut = rt::New<gx::TransitionData>(
      std::string("fade"), TITLE_BLACK, 0.7, rt::New<gx::GxPoint>(0, 1), tiles(), region());
  // This state was constructed before the defaults existed, so its own pair is set here by hand.
  transIn = GxTransitionableState::defaultTransIn;
  transOut = GxTransitionableState::defaultTransOut;
}

void TitleState::startIntro() {
  // Still false on the first visit only. On a return the transitions are already set and the music
  // is left as it is.
  if (!initialized) {
    setDefaultTransitions();
    // Starts silent so that the fade can raise the volume from 0 to 0.7 over four seconds.
    gx::GxG::sound->playMusic(rt::Value(checkedMusic("freakyMenu")), 0);
    if (gx::GxG::sound->music) gx::GxG::sound->music->fadeIn(MUSIC_FADE, 0, MUSIC_VOLUME);
  }
  // At 102 beats per minute a beat lasts about 0.59 seconds, so beat 16 comes about 9.4 seconds
  // into the music.
  Conductor::changeBPM(TITLE_BPM);
  persistentUpdate = true;
  add(blackCover());
  addTitleSprites();
  gx::GxG::mouse->set_visible(false);
  // A return visit goes straight to the title. The first visit sets the flag only now, with the
  // sprites built, because update lets Enter skip the intro once it is set.
  if (initialized)
    skipIntro();
  else
    initialized = true;
}

// The order of the add calls is the drawing order: dancer, logo and prompt first, then the credit
// group whose black cover hides them, then the picture on top of that cover.
void TitleState::addTitleSprites() {
  gfDance = atlasSprite(gx::GxG::width * 0.5, -90, "titleFerris");
  gfDance->animation->addByPrefix("danceLeft", "titleFerris move0000", 24, false);
  gfDance->animation->addByPrefix("danceRight", "titleFerris move0001", 24, false);
  gfDance->scale->set(0.8, 0.8);
  add(gfDance);
  logoBl = atlasSprite(-100, -100, "MarloLogoBumpin");
  logoBl->animation->addByPrefix("bump", "logo bumpin", 24);
  logoBl->animation->play("bump");
  logoBl->scale->set(0.9, 0.9);
  logoBl->updateHitbox();
  add(logoBl);
  titleText = atlasSprite(100, gx::GxG::height * 0.8, "titleEnter");
  titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
  titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
  titleText->animation->play("idle");
  titleText->updateHitbox();
  add(titleText);
  credGroup = rt::New<gx::GxGroup>();
  add(credGroup);
  // Not added to the state: it only records which lines are showing, so they can be counted and
  // cleared apart from the black cover, while credGroup draws them.
  textGroup = rt::New<gx::GxGroup>();
  blackScreen = blackCover();
  credGroup->add(blackScreen);
  ngSpr = rt::New<gx::GxSprite>(0, gx::GxG::height * 0.52);
  ngSpr->loadGraphic(rt::Value(checkedImage("portalia_logo")));
  add(ngSpr);
  // Stays hidden until beat 7, and is shown there only when watermarks are off.
  ngSpr->set_visible(false);
  // Scale, then hitbox, then centring: centring uses the width, which updateHitbox brings in line
  // with the scale. A 500 pixel image is centred as 400.
  ngSpr->setGraphicSize(ngSpr->get_width() * 0.8);
  ngSpr->updateHitbox();
  ngSpr->screenCenter(gx::GxAxes::X);
  ngSpr->antialiasing = true;
}

void TitleState::update(double elapsed) {
  // Done before the base update, so that it works with this frame's music time.
  if (gx::GxG::sound->music) Conductor::songPosition = gx::GxG::sound->music->get_time();
  if (gx::GxG::keys->justPressed->check(gx::GxKey::F)) gx::GxG::set_fullscreen(!gx::GxG::get_fullscreen());
  const bool pressedEnter = pressedAccept();
  // Tested before the skip below, so the press that ends the intro does not also confirm; that
  // takes a second press.
  if (pressedEnter && !transitioning && skippedIntro) confirm();
  if (pressedEnter && !skippedIntro && initialized) skipIntro();
  // Polls each frame, because the version check may finish long after checkVersion started it.
  takeVersionOutcome();
  MusicBeatState::update(elapsed);
}

void TitleState::confirm() {
  // No portal session is ever logged in: no medal is unlocked before this.
  if (PXio::isLoggedIn) GX_TRACE("portal medals are not built");
  if (savedFlag("flashing") && titleText) titleText->animation->play("press");
  gx::GxG::camera->flash(TITLE_WHITE, FLASH_CONFIRM);
  gx::GxG::sound->play(rt::Value(checkedSound("confirmMenu")), CONFIRM_VOLUME);
  // Blocks further presses in update, so one visit starts only one confirm timer.
  transitioning = true;
  MainMenuState::firstStart = true;
  rt::Ref<TitleState> self(this);
  rt::New<gx::GxTimer>()->start(CONFIRM_WAIT, rt::fn([self](rt::Args) -> rt::Value {
    self->checkVersion();
    return {};
  }));
}

void TitleState::checkVersion() {
  // Starts at most one check per screen. The call after it handles an outcome that is already
  // there; otherwise update picks it up later.
  if (!version_) version_ = VersionCheck::start();
  takeVersionOutcome();
}

// Whatever the version text says, the main menu follows, once.
void TitleState::takeVersionOutcome() {
  // Returns while no check has started, once the menu has been requested, or while the check is
  // still running.
  if (!version_ || mainMenuRequested_ || !version_->outcome()) return;
  const VersionOutcome& outcome = *version_->outcome();
  if (outcome.kind == VersionOutcome::Kind::Failure) GX_TRACE("error: " + outcome.text);
  if (outcome.kind == VersionOutcome::Kind::Reply) {
    const std::string version = std::string(trimWhiteSpace(VersionCheck::splitVersionText(outcome.text).version));
    (void)MainMenuState::tolvaEngineVer.find(version);
    (void)OutdatedSubState::leftState;
    (void)MainMenuState::nightly;
  }
  // Set before the switch, so a later update of this screen cannot request a second main menu.
  mainMenuRequested_ = true;
  gx::GxG::switchState(rt::New<MainMenuState>());
}

// A request still running is cancelled with the screen.
void TitleState::destroy() {
  if (version_) version_->cancel();
  MusicBeatState::destroy();
}

void TitleState::beatHit() {
  MusicBeatState::beatHit();
  // The sprites are null until startIntro has run, and on a return the music is already playing,
  // so a beat can arrive before they exist.
  if (logoBl) logoBl->animation->play("bump");
  // Flipped before use, so the first beat plays danceRight and the next danceLeft.
  danceLeft = !danceLeft;
  if (gfDance) gfDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
  // Beats without a case leave the text standing. After an early skip the cases still run, but
  // their lines go into a group that has left the screen, so nothing shows.
  switch (curBeat) {
    // The four names take 200 to 380, and beat 3 adds its line below them at 440.
    case 1: createCoolText(CREDITS); break;
    case 3: addMoreText("are pretty cool"); break;
    case 4: deleteCoolText(); break;
    case 5:
      if (IMain::get().get_watermarks())
        createCoolText({"Tolva Engine", "by"});
      else
        createCoolText({"In Partnership", "with"});
      break;
    case 7:
      if (IMain::get().get_watermarks()) {
        addMoreText("TolvaDeveloper");
        addMoreText("also pretty cool");
      } else {
        addMoreText("Portalia");
        if (ngSpr) ngSpr->set_visible(true);
      }
      break;
    case 8:
      deleteCoolText();
      if (ngSpr) ngSpr->set_visible(false);
      break;
    case 9: createCoolText({wackyPart(0)}); break;
    case 11: addMoreText(wackyPart(1)); break;
    case 12: deleteCoolText(); break;
    // Beat 12 emptied the list, so these three lines start again from the top, one per beat.
    case 13: addMoreText("Your soul"); break;
    case 14: addMoreText("is"); break;
    case 15: addMoreText("forfeit"); break;
    case 16: skipIntro(); break;
    default: break;
  }
}

// A line with fewer parts shows an empty text for the missing one.
std::string TitleState::wackyPart(size_t index) const { return index < curWacky.size() ? curWacky[index] : ""; }

// Centres the line across the screen and moves it down by the given offset. It joins both groups,
// and deleteCoolText has to take it out of both.
rt::Ref<gx::GxSprite> TitleState::coolLine(const std::string& text, double down) {
  rt::Ref<Alphabet> line = rt::New<Alphabet>(0, 0, text, true, false);
  line->screenCenter(gx::GxAxes::X);
  line->set_y(line->y + down);
  if (credGroup) credGroup->add(line);
  if (textGroup) textGroup->add(line);
  return line;
}

void TitleState::createCoolText(const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) coolLine(lines[i], double(i) * TITLE_LINE_HEIGHT + LINE_TOP);
}

void TitleState::addMoreText(const std::string& text) {
  // The number of lines showing gives the next free row: with two present, 2 * 60 + 200 puts the
  // new one at 320.
  const double count = textGroup ? textGroup->length : 0;
  coolLine(text, count * TITLE_LINE_HEIGHT + LINE_TOP);
}

void TitleState::deleteCoolText() {
  // Takes lines from the front until none are left. Only entries of textGroup are removed from
  // credGroup, so the black cover stays.
  while (textGroup && textGroup->members && !textGroup->members->empty()) {
    rt::Ref<gx::GxBasic> first = textGroup->members->front();
    if (credGroup) credGroup->remove(first, true);
    // Passing true closes the gap instead of leaving an empty slot, so the length falls to zero
    // and addMoreText starts at the top again.
    textGroup->remove(first, true);
    // A null entry is erased directly, so that the loop cannot stall on it.
    if (!first) textGroup->members->erase(textGroup->members->begin());
  }
}

// Reached from Enter, from beat 16 and from startIntro on a return. The first call does the work
// and later ones return at once, so beat 16 after an early skip does not flash again.
void TitleState::skipIntro() {
  if (skippedIntro) return;
  if (ngSpr) remove(ngSpr);
  gx::GxG::camera->flash(TITLE_WHITE, FLASH_SKIP);
  // Takes the black cover and any remaining lines away together. The picture was added outside
  // this group and is removed separately above.
  if (credGroup) remove(credGroup);
  skippedIntro = true;
}

// Registers members under string names, which must stay in step with any code that looks them up
// by name. CREDITS has only a getter, which hands out a copy. The version check's state and the
// run set-up flag are not registered.
GX_DEFINE_CLASS(TitleState, "game.screens.TitleState") {
  c.staticField("initialized", &TitleState::initialized)
      .staticGetter("CREDITS", [] { return TitleState::CREDITS; })
      .field("blackScreen", &TitleState::blackScreen)
      .field("credGroup", &TitleState::credGroup)
      .field("textGroup", &TitleState::textGroup)
      .field("ngSpr", &TitleState::ngSpr)
      .field("curWacky", &TitleState::curWacky)
      .field("logoBl", &TitleState::logoBl)
      .field("gfDance", &TitleState::gfDance)
      .field("danceLeft", &TitleState::danceLeft)
      .field("titleText", &TitleState::titleText)
      .field("transitioning", &TitleState::transitioning)
      .field("skippedIntro", &TitleState::skippedIntro)
      .method("create", &TitleState::create)
      .method("startIntro", &TitleState::startIntro)
      .method("update", &TitleState::update)
      .method("beatHit", &TitleState::beatHit)
      .method("getIntroTextShit", &TitleState::getIntroTextShit)
      .method("createCoolText", &TitleState::createCoolText)
      .method("addMoreText", &TitleState::addMoreText)
      .method("deleteCoolText", &TitleState::deleteCoolText)
      .method("skipIntro", &TitleState::skipIntro)
      .constructor<>();
}

}  // namespace game
