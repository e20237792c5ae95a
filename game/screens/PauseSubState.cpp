/*
 * Runs the menu laid over a paused song. Construction stops a playing video, starts a silent tune,
 * adds the backdrop, header, rows and offset line, and puts the overlay on the last camera. Each
 * update then raises the tune's volume, gathers pad and control input, lets one direction act and
 * finally runs the accepted entry. menuItems holds the entries, grpMenuShit their drawn rows and
 * curSelected the index of the chosen one; changing the offset for the first time rebuilds all of
 * this with a shorter menu. Restarting and leaving both clear a running video before the state
 * changes.
 */
#include "game/screens/PauseSubState.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/math/GxRandom.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Controls.h"
#include "game/data/CoolUtil.h"
#include "game/data/IMain.h"
#include "game/data/KeyBinds.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/play/ByName.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/play/SongOffsetFile.h"
#include "game/play/SongScript.h"
#include "game/play/SongSetup.h"
#include "game/screens/MainMenuState.h"
#include "platform/assets/Assets.h"
#include "platform/storage/RenameNoReplace.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

constexpr double TUNE_TARGET = 0.5;
// Volume gained per second, since update multiplies it by the elapsed time: from 0 to 0.5 takes
// about 50 seconds.
constexpr double TUNE_RISE = 0.01;
constexpr double TWEEN_SECONDS = 0.4;
constexpr double PAUSE_BACKDROP_ALPHA = 0.6;
constexpr double RIGHT_MARGIN = 20;
constexpr double MENU_ALPHA = 0.6;
constexpr double PAUSE_ROW_TOP = 30;
constexpr double PAUSE_ROW_STEP = 70;
constexpr double FPS_CAP_LIMIT = 290;
constexpr gx::GxColor PAUSE_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor PAUSE_BLACK = int32_t(0xFF000000);
// These strings are both the labels drawn and the keys that accept compares, so an entry must be
// built from the same constant it is tested against.
const char* const RESUME = "Resume";
const char* const RESTART = "Restart Song";
const char* const EXIT = "Exit to menu";
const char* const DATA_FOLDER = "assets/data/";

Controls* pauseControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

// With a repeated name the later entry is the one that stays, as the pairs are set in order.
rt::Ref<rt::Record> record(std::initializer_list<std::pair<const char*, rt::Value>> entries) {
  rt::Ref<rt::Record> r = rt::newRecord();
  for (const auto& [name, value] : entries) r->set(name, value);
  return r;
}

void tweenTo(const rt::Ref<gx::GxBasic>& target, rt::Ref<rt::Record> values, double delay) {
  gx::GxTween::tween(rt::Value(target), rt::Value(std::move(values)), TWEEN_SECONDS,
                     record({{"ease", rt::Value(gx::GxEase::byName("quartInOut"))}, {"startDelay", rt::Value(delay)}}));
}

std::string songName() {
  return songSetup().chart().songName();
}

bool usingVideo() { return PlayState::instance && PlayState::instance->stage().usingVideo(); }

// The video player's own flags tell whether it runs.
bool videoPlaying(const rt::Ref<rt::Object>& video) {
  if (!video) return false;
  // One flag that reads true is enough to count as not playing. A player on which none of them is
  // true, or none can be read, counts as playing.
  for (const char* flag : {"paused", "stopped", "ended"}) {
    try {
      if (rt::getProperty(rt::Value(video), flag).asBool()) return false;
    } catch (const rt::Error&) {
      // A player without the flag: that state does not stop it.
    }
  }
  return true;
}

std::string upper(std::string text) {
  // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A folder form that names a place outside the data folder: a drive
// ("c:") as well as what the play state's own check refuses.
bool safeOffsetFolder(const std::string& folder) {
  return isSafeSongFolder(folder) && folder.find(':') == std::string::npos;
}

}  // namespace

// The two exceptions are compared after the spaces and case are normalised, so "Dad Battle"
// becomes "dad-battle" and then "dadbattle", and "Philly Nice" ends as "philly".
std::string PauseSubState::offsetFolder(const std::string& song) {
  std::string folder = song;
  std::replace(folder.begin(), folder.end(), ' ', '-');
  for (char& c : folder) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (folder == "dad-battle") return "dadbattle";
  if (folder == "philly-nice") return "philly";
  return folder;
}

std::string PauseSubState::offsetText(double offset) {
  return "Additive Offset (Left, Right): " + rt::numberToString(offset) + " - Description - " +
         "Adds value to global offset, per song.";
}

void PauseSubState::construct(double, double) {
  offsetChanged = false;
  curSelected = 0;
  menuItems = {RESUME, RESTART, EXIT};
  MusicBeatSubstate::construct();
  if (usingVideo()) {
    // RESUME was just placed first, so the first element is the one to drop. This has to come
    // before buildRows, which makes one row for each entry left.
    menuItems.erase(menuItems.begin());
    rt::Ref<rt::Object> video = GlobalVideo::get();
    // A video that is already paused, stopped or ended is left as it is.
    if (videoPlaying(video)) callByName(video, "pause");
  }
  startTune();
  rt::Ref<gx::GxSprite> backdrop = rt::New<gx::GxSprite>();
  backdrop->makeGraphic(gx::GxG::width, gx::GxG::height, PAUSE_BLACK);
  // Starts fully transparent; the tween below brings it to 0.6 once it has been added.
  backdrop->set_alpha(0);
  // A scroll factor of 0 keeps it fixed to the screen however the song's camera has moved.
  backdrop->scrollFactor->set(0, 0);
  add(backdrop);
  addHeader();
  tweenTo(backdrop, record({{"alpha", rt::Value(PAUSE_BACKDROP_ALPHA)}}), 0);
  grpMenuShit = rt::New<gx::GxTypedGroup<Alphabet>>();
  add(grpMenuShit);
  perSongOffset = rt::New<gx::GxText>(5, gx::GxG::height - 18, 0, offsetText(SongClock::songOffset), 12);
  perSongOffset->scrollFactor->set(0, 0);
  perSongOffset->setFormat(std::string("VCR OSD Mono"), 16, PAUSE_WHITE, std::string("left"),
                           gx::GxTextBorderStyle::OUTLINE, PAUSE_BLACK);
  add(perSongOffset);
  buildRows();
  // A change of 0 moves nothing, but it gives the new rows their positions relative to the
  // selection and their alpha.
  changeSelection(0);
  useLastCamera();
}

void PauseSubState::startTune() {
  pauseMusic = rt::New<gx::GxSound>();
  const std::string tune = Paths::getPath("music/breakfast.ogg", platform::AssetType::MUSIC);
  // A missing file is only logged; the load is still attempted with the same path.
  if (!platform::Assets::exists(tune, platform::AssetType::MUSIC)) GX_TRACE("Missing music \"" + tune + "\"");
  pauseMusic->loadEmbedded(rt::Value(tune), true, true);
  pauseMusic->set_volume(0);
  // Starts at a random point in the first half: a tune of length 60000 starts somewhere from 0 to
  // 30000. The volume is set to 0 first, so the start is not heard.
  pauseMusic->play(false, double(gx::GxG::random->int_(0, int32_t(pauseMusic->get_length() * 0.5))));
  if (gx::GxG::sound) gx::GxG::sound->list->add(pauseMusic);
}

void PauseSubState::addHeader() {
  const double lineY[] = {15, 47};
  const std::string difficulty = CoolUtil::difficultyFromInt(songSetup().storyDifficulty).value_or("");
  const std::string texts[] = {songName(), upper(difficulty)};
  for (int i = 0; i < 2; ++i) {
    rt::Ref<gx::GxText> line = rt::New<gx::GxText>(20, lineY[i], 0, texts[i], 32);
    line->scrollFactor->set(0, 0);
    line->setFormat(std::string("assets/fonts/vcr.ttf"), 32);
    line->updateHitbox();
    add(line);
    line->set_alpha(0);
    line->set_x(gx::GxG::width - (line->get_width() + RIGHT_MARGIN));
    // Each line fades in while dropping 5 pixels, from 15 to 20 and from 47 to 52, the second
    // starting 0.2 s after the first.
    tweenTo(line, record({{"alpha", rt::Value(1)}, {"y", rt::Value(line->y + 5)}}), i == 0 ? 0.3 : 0.5);
  }
}

// Rows start at y 30, 100, 170. They are appended to the group, so a rebuild has to clear it
// first.
void PauseSubState::buildRows() {
  for (size_t i = 0; i < menuItems.size(); ++i) {
    rt::Ref<Alphabet> row = rt::New<Alphabet>(0, PAUSE_ROW_TOP + PAUSE_ROW_STEP * double(i), menuItems[i], true, false);
    row->setIsMenuItem(true);
    row->setTargetY(double(i));
    grpMenuShit->add(row);
  }
}

// Leaves the cameras alone when there are none. It is called once the rows exist, and again after
// changeOffset has replaced them.
void PauseSubState::useLastCamera() {
  if (!gx::GxG::cameras || gx::GxG::cameras->list.empty()) return;
  set_cameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(gx::GxG::cameras->list.back())}));
}

void PauseSubState::changeSelection(int32_t change) {
  curSelected += change;
  const int32_t count = int32_t(menuItems.size());
  // Wraps at both ends: with three entries, 0 - 1 gives 2 and 2 + 1 gives 0. A larger jump lands
  // on the nearest such wrap, not on the remainder.
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  if (!grpMenuShit || !grpMenuShit->members) return;
  int32_t i = 0;
  for (const rt::Ref<gx::GxBasic>& member : *grpMenuShit->members) {
    auto* row = dynamic_cast<Alphabet*>(member.get());
    if (!row) continue;
    // Targets are distances from the selected row: with row 1 of three selected they are -1, 0 and
    // 1, and the row at 0 is the opaque one.
    row->setTargetY(double(i - curSelected));
    row->set_alpha(row->targetY() == 0 ? 1 : MENU_ALPHA);
    ++i;
  }
}

// Catches a video that comes into use after construction. Once the entry is gone the search finds
// nothing, so calling this each frame is harmless to the other entries.
void PauseSubState::dropResumeDuringVideo() {
  if (!usingVideo()) return;
  auto at = std::find(menuItems.begin(), menuItems.end(), RESUME);
  if (at != menuItems.end()) menuItems.erase(at);
}

void PauseSubState::update(double elapsed) {
  if (pauseMusic && pauseMusic->get_volume() < TUNE_TARGET)
    pauseMusic->set_volume(pauseMusic->get_volume() + TUNE_RISE * elapsed);
  MusicBeatSubstate::update(elapsed);
  dropResumeDuringVideo();
  bool up = false, down = false, left = false, right = false;
  const rt::Ref<gx::GxGamepad> pad = gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr;
  // The pad counts only while the gamepad setting is on; its presses are then merged with the
  // controls, so either source can move the menu.
  if (pad && KeyBinds::gamepad) {
    up = pad->justPressed->get_DPAD_UP();
    down = pad->justPressed->get_DPAD_DOWN();
    left = pad->justPressed->get_DPAD_LEFT();
    right = pad->justPressed->get_DPAD_RIGHT();
  }
  Controls* c = pauseControls();
  if (c) {
    up = up || c->get_UP_P();
    down = down || c->get_DOWN_P();
    left = left || c->get_LEFT_P();
    right = right || c->get_RIGHT_P();
  }
  // One direction acts per frame, in this order of preference: a frame with both up and right
  // moves the selection and leaves the offset alone.
  if (up) changeSelection(-1);
  else if (down) changeSelection(1);
  else if (left) changeOffset(-1);
  else if (right) changeOffset(1);
  // Comes after the movement, so accept applies to the row just moved to. The range check covers
  // an empty list, for which changeSelection can leave the index at -1 or 0.
  if (c && c->get_ACCEPT() && curSelected >= 0 && size_t(curSelected) < menuItems.size())
    accept(menuItems[size_t(curSelected)]);
}

void PauseSubState::changeOffset(int32_t change) {
  const double old = SongClock::songOffset;
  SongClock::songOffset = old + change;
  // Needs both values, because the old offset gives the name of the file to look for and the new
  // one the name it gets.
  renameOffsetFile(old, SongClock::songOffset);
  perSongOffset->set_text(offsetText(SongClock::songOffset));
  // Later changes stop here, since the menu has already been shortened.
  if (offsetChanged) return;
  grpMenuShit->clear();
  menuItems = {RESTART, EXIT};
  buildRows();
  // The index is kept across the rebuild and only brought back into range: 2, the last of three
  // entries, is past the end of two and becomes 0.
  changeSelection(0);
  useLastCamera();
  offsetChanged = true;
}

// The folder comes from the chart, so from outside: a form that could leave
// the data folder renames nothing, and no existing file is ever replaced.
// Either way the offset itself has changed and the overlay goes on.
void PauseSubState::renameOffsetFile(double from, double to) {
  const std::string folder = offsetFolder(songName());
  // Checked after the name has been turned into its folder form, as that is the text that goes
  // into the path.
  if (!safeOffsetFolder(folder)) {
    GX_TRACE("Offset file not renamed: the song folder \"" + folder + "\" would leave the data folder");
    return;
  }
  const std::string base = DATA_FOLDER + folder + "/";
  const std::string source = base + offsetFileName(from);
  const std::string target = base + offsetFileName(to);
  std::string why;
  switch (platform::renameNoReplace(source, target, &why)) {
    case platform::RenameOutcome::Renamed:
      return;
    case platform::RenameOutcome::SourceMissing:
      GX_TRACE("Offset file not renamed: " + source + " is missing");
      return;
    case platform::RenameOutcome::TargetExists:
      GX_TRACE("Offset file not renamed: " + target + " already exists");
      return;
    case platform::RenameOutcome::Failed:
      GX_TRACE("Offset file not renamed: " + source + ": " + why);
      return;
  }
}

// Chooses by the entry's text, not its index, because the same index means different entries once
// "Resume" is gone. An unknown text does nothing.
void PauseSubState::accept(const std::string& entry) {
  if (entry == RESUME) {
    close();
  } else if (entry == RESTART) {
    clearVideo();
    gx::GxG::resetState();
  } else if (entry == EXIT) {
    exitToMenu();
  }
}

void PauseSubState::clearVideo() {
  PlayState* play = PlayState::instance.get();
  // Does nothing without a play state or a video in use, so both ways out can call it
  // unconditionally. The player is stopped before the play state drops it.
  if (!play || !play->stage().usingVideo()) return;
  callByName(GlobalVideo::get(), "stop");
  play->dropVideo();
}

void PauseSubState::exitToMenu() {
  clearVideo();
  songSetup().loadRep = false;
  if (PlayState::luaModchart) {
    // The script is shut down through the slot before the reference is cleared; afterwards there
    // would be nothing left to call.
    ScriptSlot(PlayState::luaModchart)->die();
    PlayState::luaModchart = nullptr;
  }
  const rt::Value cap = savedSetting("fpsCap");
  // Lowers the running cap only when the saved one is a number above 290: 300 becomes 290, while
  // 120 or a missing value changes nothing. The saved value itself is not rewritten.
  if (cap.isNumber() && rt::valueToFloat(cap) > FPS_CAP_LIMIT) IMain::get().setFPSCap(FPS_CAP_LIMIT);
  gx::GxG::switchState(rt::New<MainMenuState>());
}

void PauseSubState::destroy() {
  // The tune is ended here by hand, before the base class tears down the rest.
  if (pauseMusic) pauseMusic->destroy();
  MusicBeatSubstate::destroy();
}

GX_DEFINE_CLASS(PauseSubState, "game.screens.PauseSubState") {
  c.field("grpMenuShit", &PauseSubState::grpMenuShit)
      .field("menuItems", &PauseSubState::menuItems)
      .field("curSelected", &PauseSubState::curSelected)
      .field("pauseMusic", &PauseSubState::pauseMusic)
      .field("perSongOffset", &PauseSubState::perSongOffset)
      .field("offsetChanged", &PauseSubState::offsetChanged)
      .method("changeSelection", &PauseSubState::changeSelection)
      .method("update", &PauseSubState::update)
      .method("destroy", &PauseSubState::destroy)
      .constructor<double, double>({rt::Value(0), rt::Value(0)});
}

}  // namespace game
