// The stage's set-up: the song's switches and presence texts, the cameras,
// the scenery, the three characters and their places, the camera's follow
// point; and the background video a song's script can start, behind the
// characters, with the focus listeners that pause the song while the
// window is away.
#include "game/play/PlayStage.h"

#include <cmath>

#include "engine/addons/effects/GxTrail.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/sound/GxSound.h"
#include "game/data/CoolUtil.h"
#include "game/data/IMain.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/ByName.h"
#include "game/play/DiscordClient.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayScene.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/play/StageBuilder.h"
#include "game/play/WebmHandler.h"
#include "game/play/WiggleEffect.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Record.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr double FALLBACK_FPS = 60;
constexpr const char* PLACEHOLDER_VIDEO = "assets/videos/daWeirdVid/dontDelete.webm";
constexpr int32_t VIDEO_SKIP_LIMIT = 90;
constexpr double VIDEO_X = -470;
constexpr double VIDEO_Y = -30;
constexpr double VIDEO_SCALE = 1.2;

// An index that difficultyFromInt has no name for shows as the text "null" instead of failing.
std::string stageDifficultyText(int32_t difficulty) { return CoolUtil::difficultyFromInt(difficulty).value_or("null"); }

}  // namespace

rt::Ref<Character> PlayStage::dad;
rt::Ref<Character> PlayStage::gf;
rt::Ref<Boyfriend> PlayStage::boyfriend;
rt::Ref<gx::GxObject> PlayStage::prevCamFollow;
rt::Ref<rt::Object> PlayStage::webmHandler;
double PlayStage::daPixelZoom = 6;

// The statics belong to the class and outlive a PlayStage, so the singers, the follow point and
// the video player stay referenced until this drops them; the pixel factor also goes back to its
// starting 6.
void PlayStage::resetStatics() {
  dad = nullptr;
  gf = nullptr;
  boyfriend = nullptr;
  prevCamFollow = nullptr;
  webmHandler = nullptr;
  daPixelZoom = 6;
}

// The scene, clock and score are kept as references, so they must outlive the stage.
PlayStage::PlayStage(PlayScene& scene, SongClock& clock, ScoreKeeper& score, ScriptSlot script)
    : scene_(scene), clock_(clock), score_(score), script_(script) {}
PlayStage::~PlayStage() = default;

void PlayStage::construct() {
  wiggleShit_ = rt::New<WiggleEffect>();
  luaWiggles_.clear();
}

// The name is lowercased first, so the chart's capitals do not matter. Both flags get the same
// value: "Bipolar" sets isDorizezoziduz_ as well as crazyMode_.
void PlayStage::readSongSwitches() {
  const std::string lower = rt::toLowerCase(songSetup().chart().songName());
  isDorizezoziduz_ = crazyMode_ = lower == "dorizezoziduz" || lower == "bipolar";
}

// The texts are members that later presences reuse, so they are filled before sendPresence goes
// out. The paused text is built from the details text, for example "Paused - Story Mode: Week 5".
void PlayStage::publishPresence() {
  const SongSetup& setup = songSetup();
  storyDifficultyText_ = stageDifficultyText(setup.storyDifficulty);
  iconRPC_ = Chart::text(songSetup().chart().player2);
  // Variants of a character share the base character's icon; any other player2 goes through
  // unchanged.
  if (iconRPC_ == "senpai-angry") iconRPC_ = "senpai";
  else if (iconRPC_ == "monster-christmas") iconRPC_ = "monster";
  else if (iconRPC_ == "mom-car") iconRPC_ = "mom";
  detailsText_ = setup.isStoryMode ? "Story Mode: Week " + std::to_string(setup.storyWeek) : "Freeplay";
  detailsPausedText_ = "Paused - " + detailsText_;
  sendPresence();
}

void PlayStage::setUpCameras() {
  camGame_ = rt::New<gx::GxCamera>();
  camHUD_ = rt::New<gx::GxCamera>();
  // The mask clears the colour's top byte, its alpha, and keeps red, green and blue. With an
  // opaque background the HUD camera would cover the game camera beneath it.
  camHUD_->bgColor = gx::GxColor(int32_t(uint32_t(int32_t(camHUD_->bgColor)) & 0x00FFFFFFu));
  gx::GxG::cameras->reset(camGame_);
  gx::GxG::cameras->add(camHUD_);
  // Only the game camera is a default, so what is given no camera of its own draws there; HUD
  // items have to be put on camHUD_ explicitly.
  gx::GxCamera::set_defaultCameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(camGame_)}));
}

// Uses the same chooseStage and gfVersionOf as build and createCharacters, so a change to either
// choice reaches this list too. The ids are appended to what the caller's vector already holds.
void PlayStage::imagesAhead(const std::string& folder, std::vector<std::string>& ids) {
  const Chart& chart = songSetup().chart();
  StageBuilder::imagesOf(chooseStage(folder), ids);
  for (const std::string& singer : {gfVersionOf(), Chart::text(chart.player2), Chart::text(chart.player1)})
    Character::imagesOf(singer, ids);
}

// A stage named in the chart wins over the week, whatever its text. Otherwise the week decides,
// and the folder matters only in weeks 5 and 6: week 5 gives "mallEvil" for "winter-horrorland"
// and "mall" for other folders. Unlisted weeks, such as 2, get "stage".
std::string PlayStage::chooseStage(const std::string& folder) {
  if (const std::optional<std::string>& stage = songSetup().chart().stage) return *stage;
  switch (songSetup().storyWeek) {
    case 1: return "split";
    case 3: return "philly";
    case 4: return "limo";
    case 5: return folder == "winter-horrorland" ? "mallEvil" : "mall";
    case 6: return folder == "thorns" ? "schoolEvil" : "school";
    case 7: return "halloween";
    default: return "stage";
  }
}

void PlayStage::build(const std::string& folder) { StageBuilder::build(*this, scene_, chooseStage(folder), folder); }

std::string PlayStage::gfVersionOf() {
  std::string gfVersion;
  if (const std::optional<std::string>& version = songSetup().chart().gfVersion) {
    gfVersion = *version;
  } else {
    switch (songSetup().storyWeek) {
      case 1: gfVersion = "no-gf"; break;
      case 4: gfVersion = "gf-car"; break;
      case 5: gfVersion = "gf-christmas"; break;
      case 6: gfVersion = "gf-pixel"; break;
      default: gfVersion = "gf";
    }
  }
  // The chart's text is free, so a name outside these four falls back to "gf". The names the week
  // picks pass through unchanged.
  if (gfVersion != "gf-car" && gfVersion != "gf-christmas" && gfVersion != "gf-pixel" && gfVersion != "no-gf")
    gfVersion = "gf";
  return gfVersion;
}

// The girlfriend is made first because an opponent who is "gf" takes her position. camPos_, which
// followCamera needs, is set here too.
void PlayStage::createCharacters() {
  const SongSetup& setup = songSetup();
  gf = rt::New<Character>(400, 130, gfVersionOf());
  gf->scrollFactor->set(0.95, 0.95);

  const std::string player2 = Chart::text(songSetup().chart().player2);
  dad = rt::New<Character>(100, 100, player2);
  rt::Ref<gx::GxPoint> mid = dad->getGraphicMidpoint();
  // Taken before the branches below move the opponent, so a shift such as the monster's 100 down
  // leaves the camera's start point where it was, unless the branch changes camPos_ as well.
  camPos_ = rt::New<gx::GxPoint>(mid->x, mid->y);
  // Reads the midpoint afresh, so it must run after the opponent's shift. For "senpai" the point
  // ends 150 + 300 = 450 right of and 360 below the first midpoint.
  auto centreRight = [&] {
    rt::Ref<gx::GxPoint> m = dad->getGraphicMidpoint();
    camPos_->set(m->x + 300, m->y);
  };
  if (player2 == "marlo" || player2 == "marloX") {
    dad->x -= 450;
    dad->y -= 60;
  } else if (player2 == "ferris") {
    dad->x -= 350;
    dad->y -= 50;
  } else if (player2 == "dad") {
    camPos_->x += 400;
  } else if (player2 == "gf") {
    // The opponent stands in the girlfriend's place and she is hidden, not dropped: gf still
    // exists for the code that uses it.
    dad->setPosition(gf->x, gf->y);
    gf->set_visible(false);
    if (setup.isStoryMode) {
      camPos_->x += 600;
      scene_.tweenCamIn();
    }
  } else if (player2 == "monster") {
    dad->y += 100;
  } else if (player2 == "monster-christmas") {
    dad->y += 130;
  } else if (player2 == "parents-christmas") {
    dad->x -= 500;
  } else if (player2 == "rook") {
    dad->y += 300;
    camPos_->x += 600;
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
  boyfriend = rt::New<Boyfriend>(770, 450, Chart::text(songSetup().chart().player1));
}

// The shifts are relative to where createCharacters put the singers, so a second call on the same
// characters would move them twice. The order of the addMember calls sets what draws over what.
void PlayStage::placeCharacters() {
  const std::string& curStage = songSetup().curStage;
  if (curStage == "limo") {
    boyfriend->y -= 220;
    boyfriend->x += 260;
    if (savedFlag("distractions")) {
      resetFastCar();
      if (fastCar_) scene_.addMember(fastCar_);
    }
  } else if (curStage == "mall") {
    boyfriend->x += 200;
  } else if (curStage == "mallEvil") {
    boyfriend->x += 320;
    dad->y -= 80;
  } else if (curStage == "school" || curStage == "schoolEvil") {
    // Added ahead of the characters, so the trail draws behind the opponent it follows.
    if (curStage == "schoolEvil" && savedFlag("distractions"))
      scene_.addMember(rt::New<gx::GxTrail>(dad, rt::Value(), 4, 24, 0.3, 0.069));
    boyfriend->x += 200;
    boyfriend->y += 220;
    gf->x += 180;
    gf->y += 300;
  } else if (curStage == "split" || curStage == "splitStatic" || curStage == "splitX") {
    // On "split" liftPlayerIntoView adds its 80, so the player rises 210 in all; on "splitStatic"
    // and "splitX" he rises just these 130.
    boyfriend->x -= 450;
    boyfriend->y -= 130;
  }
  liftPlayerIntoView(curStage);
  // With Optimize on, the singers stay created and placed, reachable through the statics, but are
  // not put on the screen here.
  if (PlayStateChangeables::Optimize) return;
  scene_.addMember(gf);
  // The limo goes between them: over the girlfriend, under the opponent and the player.
  if (curStage == "limo" && limo_) scene_.addMember(limo_);
  scene_.addMember(dad);
  scene_.addMember(boyfriend);
}

// Where the camera follows the opponent, these stages' numbers put the
// player's feet below the view's bottom edge: he stands the least higher
// that keeps him whole there (80 px on the stage and the paper at their
// zooms, 38 in the haunted house).
void PlayStage::liftPlayerIntoView(const std::string& curStage) {
  if (curStage == "stage" || curStage == "split") boyfriend->y -= 80;
  else if (curStage == "spooky") boyfriend->y -= 38;
}

void PlayStage::followCamera() {
  camFollow_ = rt::New<gx::GxObject>(0, 0, 1, 1);
  camFollow_->setPosition(camPos_->x, camPos_->y);
  // A point left by the last song replaces the new one, so the camera starts from there. Clearing
  // the static makes the handover happen once.
  if (prevCamFollow) {
    camFollow_ = prevCamFollow;
    prevCamFollow = nullptr;
  }
  scene_.addMember(camFollow_);

  // Without a frame counter (or before it has measured) the target rate
  // stands in, so the lerp stays a number.
  double fps = IMain::get().getFPS();
  // Written as !(fps > 0) so that a NaN is caught too; fps <= 0 would let it through.
  if (!(fps > 0)) fps = IMain::get().getFPSCap();
  if (!(fps > 0)) fps = FALLBACK_FPS;
  // The lerp shrinks as the frame rate grows, so the camera follows at about the same speed: 30 /
  // 60 * 0.04 = 0.02 a frame at 60 fps, 0.01 at 120.
  gx::GxG::camera->follow(camFollow_, gx::GxCameraFollowStyle::LOCKON, 30 / fps * 0.04);
  gx::GxG::camera->set_zoom(defaultCamZoom_);
  gx::GxG::camera->focusOn(camFollow_->getPosition());
  gx::GxG::worldBounds->set(0, 0, gx::GxG::width, gx::GxG::height);
  gx::GxG::fixedTimestep = false;
}

// Every call hands out the same point, so the next call overwrites it; copy the values to keep
// them. Without a boyfriend the point keeps what it last held.
const gx::GxPoint& PlayStage::boyfriendOnScreen() {
  if (!scratchPoint_) scratchPoint_ = rt::New<gx::GxPoint>();
  if (boyfriend) boyfriend->getScreenPosition(scratchPoint_);
  return *scratchPoint_;
}

void PlayStage::backgroundVideo(const std::string& source, rt::Ref<rt::Function> focusLost,
                                rt::Ref<rt::Function> focusGained) {
  useVideo_ = true;
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  // One pair of listeners serves however many videos start: while a pair is registered, the
  // functions passed with a later video are ignored. stopListeningToFocus makes room for a new
  // pair.
  if (stage && !focusOutListener_) {
    focusOutListener_ = std::move(focusLost);
    focusInListener_ = std::move(focusGained);
    stage->addEventListener(platform::Event::DEACTIVATE, focusOutListener_);
    stage->addEventListener(platform::Event::ACTIVATE, focusInListener_);
  }
  platform::WebmPlayer::SKIP_STEP_LIMIT = VIDEO_SKIP_LIMIT;
  rt::Ref<WebmHandler> handler = rt::New<WebmHandler>();
  webmHandler = handler;
  handler->source(rt::Value(PLACEHOLDER_VIDEO));
  handler->makePlayer();
  if (handler->webm()) handler->webm()->name = "WEBM SHIT";
  GlobalVideo::setWebm(handler);

  // The rest goes by name through GlobalVideo, because the current video may be of either kind:
  // isWebm decides whether "updatePlayer" is called and whether it starts with "restart" or
  // "play".
  rt::Ref<rt::Object> video = GlobalVideo::get();
  callByName(video, "source", {rt::Value(source)});
  callByName(video, "clearPause");
  if (GlobalVideo::isWebm) callByName(video, "updatePlayer");
  callByName(video, "show");
  callByName(video, GlobalVideo::isWebm ? "restart" : "play");

  videoSprite_ = rt::New<gx::GxSprite>(VIDEO_X, VIDEO_Y);
  videoSprite_->loadGraphic(rt::Value(handler->webm()->bitmapData));
  // Truncated to whole pixels: a width of 853 gives 1023.6, so 1023.
  videoSprite_->setGraphicSize(std::trunc(videoSprite_->width * VIDEO_SCALE));
  // Hidden until showVideoOnceDrawn finds a drawn frame.
  videoSprite_->set_visible(false);

  // The characters leave empty slots; the video takes the girlfriend's, so
  // it draws before the three of them.
  scene_.removeMember(gf);
  scene_.removeMember(boyfriend);
  scene_.removeMember(dad);
  scene_.addMember(videoSprite_);
  scene_.addMember(gf);
  scene_.addMember(boyfriend);
  // Four members go in where three came out, so the opponent takes the next empty slot or the end.
  // If no earlier slot was empty, he now draws over the player, the reverse of placeCharacters.
  scene_.addMember(dad);
  GX_TRACE("poggers");
  // Playback was started above; before the song has begun the video is held paused.
  if (clock_.songStarted()) handler->resume();
  else handler->pause();
}

// Once dropVideo has set removedVideo_ this stays false until resetVideo, so an ended video is
// reported no further. The member check covers a player that has no "ended".
bool PlayStage::videoEnded() const {
  if (!useVideo_ || stopUpdate_ || removedVideo_) return false;
  const rt::Ref<rt::Object> video = GlobalVideo::get();
  return hasMember(video, "ended", false) && rt::getProperty(rt::Value(video), "ended").asBool();
}

// Can be called each frame: it returns at once when there is no sprite or it already shows. The
// static holds a plain object, so the cast finds the handler, and a null or another type leaves
// the sprite hidden.
void PlayStage::showVideoOnceDrawn() {
  if (!videoSprite_ || videoSprite_->visible) return;
  auto* handler = dynamic_cast<WebmHandler*>(webmHandler.get());
  if (handler && handler->webm() && handler->webm()->framesDrawn() > 0) videoSprite_->set_visible(true);
}

void PlayStage::takeVideoAway() {
  dropVideo();
  stopListeningToFocus();
}

void PlayStage::dropVideo() {
  scene_.removeMember(videoSprite_);
  removedVideo_ = true;
}

// Unlike dropVideo, leaves removedVideo_ as it is, so the video does not count as taken away.
void PlayStage::removeVideoSprite() {
  if (videoSprite_) scene_.removeMember(videoSprite_);
}

// Removal needs the very functions that were registered, which is why they are kept as members.
// They are dropped even without a stage, and a second call finds nothing to remove.
void PlayStage::stopListeningToFocus() {
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  if (stage && focusOutListener_) {
    stage->removeEventListener(platform::Event::DEACTIVATE, focusOutListener_);
    stage->removeEventListener(platform::Event::ACTIVATE, focusInListener_);
  }
  focusOutListener_ = nullptr;
  focusInListener_ = nullptr;
}

void PlayStage::release() {
  // The callbacks hold the stage: cancelling them breaks the cycle.
  for (const rt::Ref<gx::GxTimer>& t : splashTimers_) {
    t->cancel();
    t->destroy();
  }
  if (carTimer_) {
    carTimer_->cancel();
    carTimer_->destroy();
  }
  splashTimers_.clear();
  hideSplash_ = nullptr;
  stopListeningToFocus();
}

}  // namespace game
