// Creation of the play state: play settings, counters, presence, cameras,
// the stage, the characters, the strum line, the notes, the camera's start,
// the heads-up display, the intro and the key listeners; and resuming after
// a sub-state.
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GxG.h"
#include "engine/addons/effects/GxTrail.h"
#include "engine/math/GxRect.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/CoolUtil.h"
#include "game/data/HelperFunctions.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/ReplayView.h"
#include "game/data/SavedSetting.h"
#include "game/data/Song.h"
#include "game/data/SongFolder.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/DiscordClient.h"
#include "game/play/HealthIcon.h"
#include "game/play/PlayState.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/StageBuilder.h"
#include "mods/fs/ModkitFileSystem.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"
#include "runtime/TypeConv.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr double FPS_CAP_LIMIT = 290;
constexpr double FPS_CAP_HIGH = 800;
constexpr double START_POSITION = -5000;
constexpr double SONG_POSITION_MAX = 90000;  // until the song starts and its length is known
constexpr double FALLBACK_FPS = 60;
constexpr const char* HUD_FONT = "vcr.ttf";
constexpr const char* MAIN_MENU_CLASS = "game.screens.MainMenuState";
constexpr gx::GxColor WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor BLACK = int32_t(0xFF000000);

std::string songText(const rt::Ref<rt::Record>& song, const char* key) {
  rt::Value v = song ? song->get(key) : rt::Value();
  return v.isNull() ? std::string() : v.toString();
}

bool hasField(const rt::Ref<rt::Record>& song, const char* key) {
  return song && !song->get(key).isNull();
}

std::string boolText(bool b) { return b ? "true" : "false"; }

// The main menu stands above the play state, so its version text is read by
// name; before the menu is registered it reads as null.
std::string engineVersionText() {
  return rt::getStatic(rt::resolveClass(MAIN_MENU_CLASS), "tolvaEngineVer").toString();
}

std::string difficultyText(int32_t difficulty) { return CoolUtil::difficultyFromInt(difficulty).value_or("null"); }

rt::Ref<gx::GxText> hudText(double x, double y, const std::string& text, int32_t size) {
  return rt::New<gx::GxText>(x, y, 0, text, size);
}

void onHud(gx::GxBasic& basic, const rt::Ref<gx::GxCamera>& camHUD) {
  basic.set_cameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(camHUD)}));
}

// The built-in lines of the songs whose intros never show them.
const std::vector<std::string>* builtInDialogue(const std::string& folder) {
  static const std::vector<std::string> tutorial = {":gf:Hey you're pretty cute.", ":gf:Use the arrow keys to keep up with me singing."};
  static const std::vector<std::string> bopeebo = {":dad:HEY!", ":bf:Beep?", ":dad:You think you can just sing with my daughter like that?",
                                                   ":dad:If you want to date her...", ":dad:You're going to have to go through ME first!"};
  static const std::vector<std::string> fresh = {":dad:Not too shabby boy.", ":dad:But I'd like to see you keep up with this!"};
  static const std::vector<std::string> dadbattle = {":dad:Gah you think you're hot stuff?",
                                                     ":dad:If you can beat me here...",
                                                     ":dad:Only then I will even CONSIDER letting you date my daughter!"};
  if (folder == "tutorial") return &tutorial;
  if (folder == "bopeebo") return &bopeebo;
  if (folder == "fresh") return &fresh;
  if (folder == "dadbattle") return &dadbattle;
  return nullptr;
}

}  // namespace

void PlayState::create() {
  instance = rt::Ref<PlayState>(this);
  // Everything below reads the chart's song name, so a missing chart is
  // replaced before the first reader.
  if (!SONG) SONG = Song::loadFromJson("tutorial", "tutorial");
  readSongSwitches();
  if (!settingMissing("fpsCap") && rt::valueToFloat(savedSetting("fpsCap")) > FPS_CAP_LIMIT)
    IMain::get().setFPSCap(FPS_CAP_HIGH);
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->stop();

  if (!isStoryMode) sicks = bads = shits = goods = 0;
  misses = highestCombo = repPresses = repReleases = 0;

  PlayStateChangeables::useDownscroll = savedFlag("downscroll");
  PlayStateChangeables::safeFrames = rt::valueToInt(savedSetting("frames"));
  PlayStateChangeables::scrollSpeed = rt::valueToFloat(savedSetting("scrollSpeed"));
  PlayStateChangeables::botPlay = savedFlag("botplay");
  PlayStateChangeables::Optimize = savedFlag("optimize");

  const std::string folder = songFolder(songText(SONG, "song"));
  removedVideo = false;
  const std::string modchartPath = isSafeSongFolder(folder) ? Paths::lua(folder + "/modchart") : std::string();
  executeModchart = !modchartPath.empty() && mods::ModkitFileSystem::exists(modchartPath);
  if (executeModchart) PlayStateChangeables::Optimize = false;
  GX_TRACE("Mod chart: " + boolText(executeModchart) + " - " + modchartPath);

  publishPresence();
  setUpCameras();

  Conductor::mapBPMChanges(rt::Value(SONG));
  Conductor::changeBPM(rt::valueToFloat(SONG->get("bpm")));
  GX_TRACE("INFORMATION ABOUT WHAT U PLAYIN WIT:\nFRAMES: " + std::to_string(PlayStateChangeables::safeFrames) +
           "\nZONE: " + rt::numberToString(Conductor::safeZoneOffset) +
           "\nTS: " + rt::numberToString(Conductor::timeScale) +
           "\nBotPlay : " + boolText(PlayStateChangeables::botPlay));

  chooseDialogue(folder);
  GX_TRACE("week" + std::to_string(storyWeek));
  if (!PlayStateChangeables::Optimize) StageBuilder::build(*this, chooseStage(folder), folder);
  createCharacters();
  placeCharacters();

  if (loadRep) {
    ReplayView view(rep ? rep->replay : nullptr);
    PlayStateChangeables::useDownscroll = rep && rep->replay && rt::fromValue<bool>(rep->replay->get("isDownscroll"));
    PlayStateChangeables::safeFrames = view.safeFrames().value_or(Conductor::DEFAULT_SAFE_FRAMES);
    PlayStateChangeables::botPlay = true;
    // The replay is judged in the window it was played in, until destroy.
    Conductor::applySafeFrames(PlayStateChangeables::safeFrames);
    replayWindow = true;
  }
  GX_TRACE("uh " + std::to_string(PlayStateChangeables::safeFrames));
  GX_TRACE("SF CALC: " + rt::numberToString(std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000)));

  doof = rt::New<DialogueBox>(false, dialogue);
  doof->scrollFactor->set(0, 0);
  doof->finishThing = rt::bindWeak(this, &PlayState::startCountdown);

  Conductor::songPosition = START_POSITION;
  createStrumLine();

  GX_TRACE(hasField(SONG, "song") ? "song looks gucci" : "song is null???");
  generateSong(songText(SONG, "song"));
  GX_TRACE("generated");

  followCamera();
  if (savedFlag("songPosition")) createSongPosition(SONG_POSITION_MAX);
  createHud();
  moveToHudCamera();

  startingSong = true;
  GX_TRACE("starting");
  startIntro();
  if (!loadRep) rep = rt::New<Replay>("na");
  listenToKeys();
  stockPopUps();
  MusicBeatState::create();
}

void PlayState::readSongSwitches() {
  const std::string lower = rt::toLowerCase(songText(SONG, "song"));
  isDorizezoziduz = crazyMode = lower == "dorizezoziduz" || lower == "bipolar";
  if (crazyMode) health = 2;
}

std::string PlayState::presenceDetails() const {
  return detailsText + " " + songText(SONG, "song") + " (" + storyDifficultyText + ") " +
         Ratings::GenerateLetterRank(accuracy);
}

std::string PlayState::presenceState() const {
  return "\nAcc: " + rt::numberToString(HelperFunctions::truncateFloat(accuracy, 2)) +
         "% | Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(misses);
}

void PlayState::publishPresence() {
  storyDifficultyText = difficultyText(storyDifficulty);
  iconRPC = songText(SONG, "player2");
  if (iconRPC == "senpai-angry") iconRPC = "senpai";
  else if (iconRPC == "monster-christmas") iconRPC = "monster";
  else if (iconRPC == "mom-car") iconRPC = "mom";
  detailsText = isStoryMode ? "Story Mode: Week " + std::to_string(storyWeek) : "Freeplay";
  detailsPausedText = "Paused - " + detailsText;
  DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC);
}

void PlayState::setUpCameras() {
  camGame = rt::New<gx::GxCamera>();
  camHUD = rt::New<gx::GxCamera>();
  camHUD->bgColor = gx::GxColor(int32_t(uint32_t(int32_t(camHUD->bgColor)) & 0x00FFFFFFu));
  gx::GxG::cameras->reset(camGame);
  gx::GxG::cameras->add(camHUD);
  gx::GxCamera::set_defaultCameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(camGame)}));
  persistentUpdate = true;
  persistentDraw = true;
}

void PlayState::chooseDialogue(const std::string& folder) {
  if (const std::vector<std::string>* lines = builtInDialogue(folder)) {
    dialogue = *lines;
    return;
  }
  static const char* const FROM_FILE[] = {"dorizezoziduz", "conflict", "rarezivud", "roses", "senpai", "thorns"};
  for (const char* song : FROM_FILE) {
    if (folder != song) continue;
    // A missing or unreadable file is one line and no dialogue, as is an
    // empty one: the box then closes by itself and the song plays on.
    try {
      dialogue = CoolUtil::coolTextFile(Paths::txt(folder + "/" + folder + "Dialogue"));
    } catch (const std::exception& e) {
      GX_TRACE(std::string("No dialogue: ") + e.what());
      dialogue.clear();
    }
    if (dialogue.size() == 1 && dialogue[0].empty()) dialogue.clear();
    return;
  }
}

std::string PlayState::chooseStage(const std::string& folder) const {
  if (hasField(SONG, "stage")) return songText(SONG, "stage");
  switch (storyWeek) {
    case 1: return "split";
    case 3: return "philly";
    case 4: return "limo";
    case 5: return folder == "winter-horrorland" ? "mallEvil" : "mall";
    case 6: return folder == "thorns" ? "schoolEvil" : "school";
    case 7: return "halloween";
    default: return "stage";
  }
}

void PlayState::createCharacters() {
  std::string gfVersion;
  if (hasField(SONG, "gfVersion")) {
    gfVersion = songText(SONG, "gfVersion");
  } else {
    switch (storyWeek) {
      case 1: gfVersion = "no-gf"; break;
      case 4: gfVersion = "gf-car"; break;
      case 5: gfVersion = "gf-christmas"; break;
      case 6: gfVersion = "gf-pixel"; break;
      default: gfVersion = "gf";
    }
  }
  if (gfVersion != "gf-car" && gfVersion != "gf-christmas" && gfVersion != "gf-pixel" && gfVersion != "no-gf")
    gfVersion = "gf";
  gf = rt::New<Character>(400, 130, gfVersion);
  gf->scrollFactor->set(0.95, 0.95);

  const std::string player2 = songText(SONG, "player2");
  dad = rt::New<Character>(100, 100, player2);
  rt::Ref<gx::GxPoint> mid = dad->getGraphicMidpoint();
  camPos = rt::New<gx::GxPoint>(mid->x, mid->y);
  auto centreRight = [&] {
    rt::Ref<gx::GxPoint> m = dad->getGraphicMidpoint();
    camPos->set(m->x + 300, m->y);
  };
  if (player2 == "marlo" || player2 == "marloX") {
    dad->x -= 450;
    dad->y -= 60;
  } else if (player2 == "ferris") {
    dad->x -= 350;
    dad->y -= 50;
  } else if (player2 == "dad") {
    camPos->x += 400;
  } else if (player2 == "gf") {
    dad->setPosition(gf->x, gf->y);
    gf->set_visible(false);
    if (isStoryMode) {
      camPos->x += 600;
      tweenCamIn();
    }
  } else if (player2 == "monster") {
    dad->y += 100;
  } else if (player2 == "monster-christmas") {
    dad->y += 130;
  } else if (player2 == "parents-christmas") {
    dad->x -= 500;
  } else if (player2 == "rook") {
    dad->y += 300;
    camPos->x += 600;
  } else if (player2 == "senpai" || player2 == "senpai-angry") {
    dad->x += 150;
    dad->y += 360;
    centreRight();
  } else if (player2 == "spirit") {
    dad->x -= 150;
    dad->y += 100;
    centreRight();
  } else if (player2 == "spooky") {
    dad->y += 200;
  }
  boyfriend = rt::New<Boyfriend>(770, 450, songText(SONG, "player1"));
}

void PlayState::placeCharacters() {
  if (curStage == "limo") {
    boyfriend->y -= 220;
    boyfriend->x += 260;
    if (savedFlag("distractions")) {
      resetFastCar();
      if (fastCar) add(fastCar);
    }
  } else if (curStage == "mall") {
    boyfriend->x += 200;
  } else if (curStage == "mallEvil") {
    boyfriend->x += 320;
    dad->y -= 80;
  } else if (curStage == "school" || curStage == "schoolEvil") {
    if (curStage == "schoolEvil" && savedFlag("distractions"))
      add(rt::New<gx::GxTrail>(dad, rt::Value(), 4, 24, 0.3, 0.069));
    boyfriend->x += 200;
    boyfriend->y += 220;
    gf->x += 180;
    gf->y += 300;
  } else if (curStage == "split" || curStage == "splitStatic" || curStage == "splitX") {
    boyfriend->x -= 450;
    boyfriend->y -= 130;
  }
  if (PlayStateChangeables::Optimize) return;
  add(gf);
  if (curStage == "limo" && limo) add(limo);
  add(dad);
  add(boyfriend);
}

void PlayState::createStrumLine() {
  strumLine = rt::New<gx::GxSprite>(0, 50);
  strumLine->makeGraphic(gx::GxG::width, 10);
  strumLine->scrollFactor->set(0, 0);
  if (PlayStateChangeables::useDownscroll) strumLine->y = gx::GxG::height - 165;
  strumLineNotes = rt::New<SpriteGroup>();
  add(strumLineNotes);
  playerStrums = rt::New<SpriteGroup>();
  cpuStrums = rt::New<SpriteGroup>();
}

void PlayState::followCamera() {
  camFollow = rt::New<gx::GxObject>(0, 0, 1, 1);
  camFollow->setPosition(camPos->x, camPos->y);
  if (prevCamFollow) {
    camFollow = prevCamFollow;
    prevCamFollow = nullptr;
  }
  add(camFollow);

  // Without a frame counter (or before it has measured) the target rate
  // stands in, so the lerp stays a number.
  double fps = IMain::get().getFPS();
  if (!(fps > 0)) fps = IMain::get().getFPSCap();
  if (!(fps > 0)) fps = FALLBACK_FPS;
  gx::GxG::camera->follow(camFollow, gx::GxCameraFollowStyle::LOCKON, 30 / fps * 0.04);
  gx::GxG::camera->set_zoom(defaultCamZoom);
  gx::GxG::camera->focusOn(camFollow->getPosition());
  gx::GxG::worldBounds->set(0, 0, gx::GxG::width, gx::GxG::height);
  gx::GxG::fixedTimestep = false;
}

rt::Ref<gx::GxText> PlayState::createSongPosition(double positionMax) {
  songPosBG = rt::New<gx::GxSprite>(0, 10);
  songPosBG->loadGraphic(rt::Value(Paths::image("healthBar")));
  if (PlayStateChangeables::useDownscroll) songPosBG->y = gx::GxG::height * 0.9 + 45;
  songPosBG->screenCenter(gx::GxAxes::X);
  songPosBG->scrollFactor->set(0, 0);
  add(songPosBG);

  songPosBar = rt::New<gx::GxBar>(songPosBG->x + 4, songPosBG->y + 4, gx::GxBarFillDirection::LEFT_TO_RIGHT,
                                  int32_t(songPosBG->width - 8), int32_t(songPosBG->height - 8),
                                  rt::Ref<rt::Object>(this), "songPositionBar", 0, positionMax);
  songPosBar->scrollFactor->set(0, 0);
  songPosBar->createFilledBar(int32_t(0xFF808080), int32_t(0xFF00FF00));
  add(songPosBar);

  const std::string title = songText(SONG, "song");
  rt::Ref<gx::GxText> songTitle = hudText(songPosBG->x + songPosBG->width / 2 - 5 * double(rt::utf8::length(title)),
                                          songPosBG->y, title, 16);
  if (PlayStateChangeables::useDownscroll) songTitle->y -= 3;
  songTitle->setFormat(Paths::font(HUD_FONT), 16, WHITE, "right", gx::GxTextBorderStyle::OUTLINE, BLACK);
  songTitle->scrollFactor->set(0, 0);
  add(songTitle);
  for (gx::GxBasic* b : {static_cast<gx::GxBasic*>(songPosBG.get()), static_cast<gx::GxBasic*>(songPosBar.get()),
                         static_cast<gx::GxBasic*>(songTitle.get())})
    onHud(*b, camHUD);
  return songTitle;
}

void PlayState::createHud() {
  const bool down = PlayStateChangeables::useDownscroll;
  healthBarBG = rt::New<gx::GxSprite>(0, gx::GxG::height * 0.9);
  healthBarBG->loadGraphic(rt::Value(Paths::image("healthBar")));
  if (down) healthBarBG->y = 50;
  healthBarBG->screenCenter(gx::GxAxes::X);
  healthBarBG->scrollFactor->set(0, 0);
  add(healthBarBG);

  healthBar = rt::New<gx::GxBar>(healthBarBG->x + 4, healthBarBG->y + 4, gx::GxBarFillDirection::RIGHT_TO_LEFT,
                                 int32_t(healthBarBG->width - 8), int32_t(healthBarBG->height - 8),
                                 rt::Ref<rt::Object>(this), "health", 0, 2);
  healthBar->scrollFactor->set(0, 0);
  healthBar->createFilledBar(int32_t(0xFFFF0000), int32_t(0xFF66FF33));
  add(healthBar);

  std::string mark = songText(SONG, "song") + " - " + difficultyText(storyDifficulty);
  if (IMain::get().get_watermarks()) mark += " | TE " + engineVersionText();
  tolvaEngineWatermark = hudText(4, healthBarBG->y + 50, mark, 16);
  tolvaEngineWatermark->setFormat(Paths::font(HUD_FONT), 16, WHITE, "right", gx::GxTextBorderStyle::OUTLINE, BLACK);
  tolvaEngineWatermark->scrollFactor->set(0, 0);
  add(tolvaEngineWatermark);
  if (down) tolvaEngineWatermark->y = gx::GxG::height * 0.9 + 45;

  scoreTxt = hudText(gx::GxG::width / 2.0 - 235, healthBarBG->y + 50, "", 20);
  scoreTxt->screenCenter(gx::GxAxes::X);
  originalX = scoreTxt->x;
  scoreTxt->scrollFactor->set(0, 0);
  scoreTxt->setFormat(Paths::font(HUD_FONT), 16, WHITE, "center", gx::GxTextBorderStyle::OUTLINE, BLACK);
  add(scoreTxt);

  const double labelX = healthBarBG->x + healthBarBG->width / 2 - 75;
  const double labelY = down ? healthBarBG->y + 100 : healthBarBG->y - 100;
  auto label = [&](const char* text) {
    rt::Ref<gx::GxText> t = hudText(labelX, labelY, text, 20);
    t->setFormat(Paths::font(HUD_FONT), 42, WHITE, "right", gx::GxTextBorderStyle::OUTLINE, BLACK);
    t->borderSize = 4;
    t->borderQuality = 2;
    t->scrollFactor->set(0, 0);
    return t;
  };
  replayTxt = label("REPLAY");
  if (loadRep) add(replayTxt);
  botPlayState = label("BOTPLAY");
  if (PlayStateChangeables::botPlay && !loadRep) add(botPlayState);

  iconP1 = rt::New<HealthIcon>(songText(SONG, "player1"), true);
  iconP1->y = healthBar->y - iconP1->height / 2;
  add(iconP1);
  iconP2 = rt::New<HealthIcon>(songText(SONG, "player2"), false);
  iconP2->y = healthBar->y - iconP2->height / 2;
  add(iconP2);
}

void PlayState::moveToHudCamera() {
  gx::GxBasic* const always[] = {strumLineNotes.get(), notes.get(), healthBar.get(), healthBarBG.get(),
                                 iconP1.get(),         iconP2.get(), scoreTxt.get(),  doof.get()};
  for (gx::GxBasic* b : always)
    if (b) onHud(*b, camHUD);
  if (savedFlag("songPosition")) {
    if (songPosBG) onHud(*songPosBG, camHUD);
    if (songPosBar) onHud(*songPosBar, camHUD);
  }
  onHud(*tolvaEngineWatermark, camHUD);
  if (loadRep) onHud(*replayTxt, camHUD);
}

void PlayState::startIntro() {
  if (!isStoryMode) {
    startCountdown();
    return;
  }
  std::string song = curSong;
  for (char& ch : song)
    if (ch == ' ') ch = '-';
  song = rt::toLowerCase(song);
  if (song == "dorizezoziduz" || song == "conflict" || song == "senpai" || song == "thorns") {
    schoolIntro(doof);
  } else if (song == "rarezivud") {
    if (showCutscene) showItBitch(doof);
    else startCountdown();
  } else if (song == "roses") {
    gx::GxG::sound->play(rt::Value(Paths::sound("ANGRY")));
    schoolIntro(doof);
  } else if (song == "winter-horrorland") {
    rt::Ref<gx::GxSprite> blackScreen = rt::New<gx::GxSprite>(0, 0);
    blackScreen->makeGraphic(int32_t(gx::GxG::width * 2), int32_t(gx::GxG::height * 2), BLACK);
    add(blackScreen);
    blackScreen->scrollFactor->set(0, 0);
    camHUD->set_visible(false);
    lightsOnIntro(blackScreen);
  } else {
    startCountdown();
  }
}

void PlayState::listenToKeys() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  if (!stage) return;
  keyDownListener = rt::bindWeak(this, &PlayState::onKeyDown);
  keyUpListener = rt::bindWeak(this, &PlayState::onKeyUp);
  stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener);
  stage->addEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener);
}

bool PlayState::current() const { return !destroyed && gx::GxG::get_state().get() == this; }

void PlayState::onKeyDown(rt::Ref<platform::KeyboardEvent> evt) {
  if (current()) handleInput(std::move(evt));
}

void PlayState::onKeyUp(rt::Ref<platform::KeyboardEvent> evt) {
  if (current()) releaseInput(std::move(evt));
}

void PlayState::destroy() {
  stopListeningToKeys();
  releaseCallbacks();
  if (replayWindow) Conductor::recalculateTimings();
  replayWindow = false;
  destroyed = true;
  MusicBeatState::destroy();
}

void PlayState::closeSubState() {
  if (paused) {
    if (gx::GxG::sound && gx::GxG::sound->music && !startingSong) resyncVocals();
    const bool counting = startTimer && !startTimer->finished;
    if (counting) startTimer->active = true;
    paused = false;
    if (!counting && startTimer)
      DiscordClient::changePresence(presenceDetails(), presenceState(), iconRPC, true,
                                    songLength - Conductor::songPosition);
    else
      DiscordClient::changePresence(detailsText, songText(SONG, "song") + " (" + storyDifficultyText + ") " +
                                                     Ratings::GenerateLetterRank(accuracy),
                                    iconRPC);
  }
  MusicBeatState::closeSubState();
}

}  // namespace game
