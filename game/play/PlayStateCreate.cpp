// Creation of the play state: play settings, counters, presence, cameras,
// the stage, the characters, the strum line, the notes, the camera's start,
// the heads-up display, the intro and the key listeners; and resuming after
// a sub-state.
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/CoolUtil.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Replay.h"
#include "game/data/ReplayView.h"
#include "game/data/SavedSetting.h"
#include "game/data/Song.h"
#include "game/data/SongFolder.h"
#include "game/play/DialogueBox.h"
#include "game/play/DiscordClient.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/OffScreen.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/PlayerInput.h"
#include "game/play/ReplayPlayback.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongClock.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "mods/fs/ModkitFileSystem.h"
#include "platform/display/InputEvents.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"
#include "runtime/TypeConv.h"
#include "platform/assets/Assets.h"

namespace game {

namespace {

constexpr double FPS_CAP_LIMIT = 290;
constexpr double FPS_CAP_HIGH = 800;
constexpr double START_POSITION = -5000;
constexpr double SONG_POSITION_MAX = 90000;  // until the song starts and its length is known
constexpr gx::GxColor CREATE_BLACK = int32_t(0xFF000000);

std::string boolText(bool b) { return b ? "true" : "false"; }

// The built-in lines of the songs whose intros never show them.
const std::vector<std::string>* builtInDialogue(const std::string& folder) {
  // The lists are static because the caller gets a pointer to them, which must outlive this call.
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
  // Null tells chooseDialogue to go on to the songs whose lines come from a file.
  return nullptr;
}

}  // namespace

// The stage, the singers and the heads-up display's images (the health bar,
// the icons, the notes); the countdown's and the ratings' are small and load
// when they first show.
void PlayState::imagesAhead(std::vector<std::string>& ids) const {
  // With no chart chosen there is no folder to derive images from. create falls back to the
  // tutorial chart in that case, and its images then load during creation.
  if (!songSetup().song()) return;
  PlayStage::imagesAhead(songFolder(songSetup().chart().songName()), ids);
  ids.push_back(Paths::image("healthBar"));
  ids.push_back(Paths::getPath("images/iconGrid.png", platform::AssetType::IMAGE));
  ids.push_back(Paths::getPath("images/NOTE_assets.png", platform::AssetType::IMAGE));
}

void PlayState::create() {
  // Published before anything else is made, so code that runs during creation and reads the static
  // finds this state and not the previous one.
  instance = rt::Ref<PlayState>(this);
  SongSetup& setup = songSetup();
  SongTallies& tallies = songTallies();
  // Everything below reads the chart's song name, so a missing chart is
  // replaced before the first reader.
  if (!setup.song()) setup.setSong(Song::loadFromJson("tutorial", "tutorial"));
  // Taken only after the fallback above, so the reference is to the chart that will be played.
  const Chart& chart = setup.chart();
  stage_->readSongSwitches();
  // Depends on readSongSwitches having run on the line before.
  if (stage_->crazyMode()) score_->setHealth(2);
  // The comparison is strict: a saved cap of 290 is left as it is, while 291 raises the cap to
  // 800.
  if (!settingMissing("fpsCap") && rt::valueToFloat(savedSetting("fpsCap")) > FPS_CAP_LIMIT)
    IMain::get().setFPSCap(FPS_CAP_HIGH);
  if (gx::GxG::sound && gx::GxG::sound->music) gx::GxG::sound->music->stop();

  // In story mode these four counters carry over from song to song, so they add up across the
  // week. The misses, the highest combo and the key counts below restart with every song.
  if (!setup.isStoryMode) tallies.sicks = tallies.bads = tallies.shits = tallies.goods = 0;
  tallies.misses = tallies.highestCombo = PlayerInput::repPresses = PlayerInput::repReleases = 0;

  // The saved settings are copied once per song. Later steps override some copies for this play
  // alone: a script turns Optimize off, and a replay replaces the scroll direction, the safe
  // frames and botPlay.
  PlayStateChangeables::useDownscroll = savedFlag("downscroll");
  PlayStateChangeables::safeFrames = rt::valueToInt(savedSetting("frames"));
  PlayStateChangeables::scrollSpeed = rt::valueToFloat(savedSetting("scrollSpeed"));
  PlayStateChangeables::botPlay = savedFlag("botplay");
  PlayStateChangeables::Optimize = savedFlag("optimize");

  const std::string folder = songFolder(chart.songName());
  stage_->resetVideo();
  // A folder name that fails the check yields an empty path, which switches the script off without
  // a file lookup.
  const std::string modchartPath = isSafeSongFolder(folder) ? Paths::lua(folder + "/modchart") : std::string();
  executeModchart_ = !modchartPath.empty() && mods::ModkitFileSystem::exists(modchartPath);
  // Must come before the stage is built below, as Optimize would skip the build and leave the
  // script without a stage to work on.
  if (executeModchart_) PlayStateChangeables::Optimize = false;
  GX_TRACE("Mod chart: " + boolText(executeModchart_) + " - " + modchartPath);

  stage_->publishPresence();
  stage_->setUpCameras();
  persistentUpdate = true;
  persistentDraw = true;

  // The tempo map and the starting tempo are set before the notes are generated.
  Conductor::mapBPMChanges(chart);
  Conductor::changeBPM(chart.bpm);
  GX_TRACE("INFORMATION ABOUT WHAT U PLAYIN WIT:\nFRAMES: " + std::to_string(PlayStateChangeables::safeFrames) +
           "\nZONE: " + rt::numberToString(Conductor::safeZoneOffset) +
           "\nTS: " + rt::numberToString(Conductor::timeScale) +
           "\nBotPlay : " + boolText(PlayStateChangeables::botPlay));

  // Has to precede the dialogue box, which is handed the chosen lines when it is made.
  chooseDialogue(folder);
  GX_TRACE("week" + std::to_string(setup.storyWeek));
  // Optimize skips only the scenery; the characters are still created and placed.
  if (!PlayStateChangeables::Optimize) stage_->build(folder);
  stage_->createCharacters();
  stage_->placeCharacters();

  // Sits after the saved settings, so the replay's values win, and before the strum line and the
  // notes, so both are laid out in the direction the replay was recorded in. With no replay data
  // the direction falls back to upscroll and the frames to the default.
  if (setup.loadRep) {
    const rt::Ref<Replay>& rep = setup.rep;
    ReplayView view(rep ? rep->replay() : nullptr);
    PlayStateChangeables::useDownscroll = rep && rep->replay() && rt::fromValue<bool>(rep->replay()->get("isDownscroll"));
    PlayStateChangeables::safeFrames = view.safeFrames().value_or(Conductor::DEFAULT_SAFE_FRAMES);
    PlayStateChangeables::botPlay = true;
    // The replay is judged in the window it was played in, until destroy.
    playback_->read(rep.get());
    playback_->judgeInWindow(PlayStateChangeables::safeFrames);
  }
  GX_TRACE("uh " + std::to_string(PlayStateChangeables::safeFrames));
  // Converts frames at 60 per second to milliseconds: 10 frames give 166.67, traced as 166.
  GX_TRACE("SF CALC: " + rt::numberToString(std::floor(PlayStateChangeables::safeFrames / 60.0 * 1000)));

  doof_ = rt::New<DialogueBox>(false, dialogue_);
  doof_->scrollFactor->set(0, 0);
  // The state owns the box, so a strong callback would form a cycle that keeps both alive.
  doof_->setFinishThing(rt::bindWeak(this, &PlayState::startCountdown));

  Conductor::songPosition = START_POSITION;
  lanes_->createStrumLine(PlayStateChangeables::useDownscroll);

  GX_TRACE(chart.song ? "song looks gucci" : "song is null???");
  generateSong(chart.songName());
  GX_TRACE("generated");

  stage_->followCamera();
  if (savedFlag("songPosition")) hud_->createSongPosition(SONG_POSITION_MAX);
  hud_->create();
  // Needs the strum line, the generated notes, the box and the display to exist already.
  moveToHudCamera();

  // Goes before the intro, because outside story mode startIntro begins the countdown at once.
  clock_->awaitCountdown();
  GX_TRACE("starting");
  startIntro();
  // A replay being watched stays in the set-up; any other play gets a new one, so nothing from an
  // earlier song is carried into it.
  if (!setup.loadRep) setup.rep = rt::New<Replay>("na");
  // Keys are connected only now, when the notes and the parts that answer a press are in place.
  listenToKeys();
  hud_->stockPopUps(lanes_->waitingHeadTimes());
  MusicBeatState::create();
}

// Built-in lines take precedence over a file. A song in neither group leaves the dialogue as it
// was, which is empty on a newly made state.
void PlayState::chooseDialogue(const std::string& folder) {
  if (const std::vector<std::string>* lines = builtInDialogue(folder)) {
    dialogue_ = *lines;
    return;
  }
  static const char* const FROM_FILE[] = {"dorizezoziduz", "conflict", "rarezivud", "roses", "senpai", "thorns"};
  for (const char* song : FROM_FILE) {
    if (folder != song) continue;
    // A missing or unreadable file is one line and no dialogue, as is an
    // empty one: the box then closes by itself and the song plays on.
    try {
      dialogue_ = CoolUtil::coolTextFile(Paths::txt(folder + "/" + folder + "Dialogue"));
    } catch (const std::exception& e) {
      GX_TRACE(std::string("No dialogue: ") + e.what());
      dialogue_.clear();
    }
    if (dialogue_.size() == 1 && dialogue_[0].empty()) dialogue_.clear();
    return;
  }
}

// The pointers are only lent for the call; the lanes and this state keep owning the objects.
void PlayState::moveToHudCamera() {
  hud_->moveToCamera({NoteLanes::strumLineNotes.get(), lanes_->notes().get(), doof_.get()});
}

void PlayState::startIntro() {
  // Outside story mode every song goes straight to its countdown, whatever intro it has.
  if (!songSetup().isStoryMode) {
    startCountdown();
    return;
  }
  std::string song = curSong_;
  // Brings the chart's name to the form compared below: "Winter Horrorland" becomes
  // "winter-horrorland".
  for (char& ch : song)
    if (ch == ' ') ch = '-';
  song = rt::toLowerCase(song);
  if (song == "dorizezoziduz" || song == "conflict" || song == "senpai" || song == "thorns") {
    schoolIntro(doof_);
  } else if (song == "rarezivud") {
    if (songSetup().showCutscene) showItBitch(doof_);
    else startCountdown();
  } else if (song == "roses") {
    gx::GxG::sound->play(rt::Value(Paths::sound("ANGRY")));
    schoolIntro(doof_);
  } else if (song == "winter-horrorland") {
    rt::Ref<gx::GxSprite> blackScreen = rt::New<gx::GxSprite>(0, 0);
    blackScreen->makeGraphic(int32_t(gx::GxG::width * 2), int32_t(gx::GxG::height * 2), CREATE_BLACK);
    add(blackScreen);
    // A zero scroll factor holds the black sheet still while the camera moves.
    blackScreen->scrollFactor->set(0, 0);
    stage_->camHUD()->set_visible(false);
    lightsOnIntro(blackScreen);
  } else {
    startCountdown();
  }
}

void PlayState::listenToKeys() {
  // The bindings are weak, so the stage's listeners do not keep this state alive.
  input_->listen(rt::bindWeak(this, &PlayState::onKeyDown), rt::bindWeak(this, &PlayState::onKeyUp));
}

// Both tests are needed: a state may be replaced as the current one before it is destroyed, and
// its keys must stop counting at either point.
bool PlayState::current() const { return !destroyed_ && gx::GxG::get_state().get() == this; }

void PlayState::onKeyDown(rt::Ref<platform::KeyboardEvent> evt) {
  if (current()) handleInput(std::move(evt));
}

void PlayState::onKeyUp(rt::Ref<platform::KeyboardEvent> evt) {
  if (current()) releaseInput(std::move(evt));
}

// Input and pending callbacks are cut off first, so none of them can run against parts that are
// being torn down. The flag is set before the parts go, so a late step that asks left() already
// gets true.
void PlayState::destroy() {
  input_->stopListening();
  releaseCallbacks();
  playback_->end();
  destroyed_ = true;
  // Before the state's own destroy, while its members show what is on it.
  lanes_->destroy();
  hud_->destroy();
  // A box that was added to the state is destroyed with the other members by the base below; only
  // one that never was, as in a song that skips its intro, is destroyed here.
  destroyUnlessMember(*this, doof_.get());
  MusicBeatState::destroy();
}

void PlayState::closeSubState() {
  // A sub-state that closes without the song being paused changes nothing here but the base's own
  // handling.
  if (clock_->paused()) {
    // Before the song has started there is no playback to bring back in line, so a pause during
    // the countdown skips this.
    if (gx::GxG::sound && gx::GxG::sound->music && !clock_->startingSong()) resyncVocals();
    // Tells a countdown cut short by the pause from one that has finished or never began; only the
    // first has a timer to set going again.
    const bool counting = startTimer_ && !startTimer_->finished;
    if (counting) startTimer_->active = true;
    clock_->setPaused(false);
    // The first argument is true only when a countdown timer exists and has finished, so a resume
    // during the countdown, or before it, reports false.
    stage_->sendResumePresence(!counting && startTimer_, clock_->songLength());
  }
  MusicBeatState::closeSubState();
}

}  // namespace game
