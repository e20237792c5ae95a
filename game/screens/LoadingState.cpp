/*
 * Takes the game to a target state, either at once through loadAndSwitchState or by way of a
 * screen that waits for assets. On that screen create requests the songs library, and pollLoads,
 * run there and on each update, calls startLoads when the request is done. startLoads registers
 * one part of callbacks per load plus one for a timer. Finished loads fire their parts from
 * pollLoads, and onLoad then switches to target.
 */
#include "game/screens/LoadingState.h"

#include <chrono>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/data/SongFolder.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace game {

namespace {

// Seconds. The intro timer runs FADE_IN + MIN_TIME = 0.5 + 1.0 = 1.5 s, counted from startLoads.
constexpr double FADE_IN = 0.5;

// The zero wait makes this a poll that does not block the game loop. valid() comes first because
// songsManifest_ is empty until create fills it.
bool ready(const platform::AssetLibrary::Future& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::string songTrack(const char* track) {
  return "songs:assets/songs/" + songFolder(songSetup().chart().songName()) + "/" + track + "." + Paths::SOUND_EXT;
}

}  // namespace

void LoadingState::construct(rt::Ref<gx::GxState> target0, bool stopMusic0) {
  target = std::move(target0);
  stopMusic = stopMusic0;
  danceLeft = false;
  MusicBeatState::construct();
}

rt::Ref<gx::GxState> LoadingState::getNextState(rt::Ref<gx::GxState> target, bool stopMusic) {
  Paths::setCurrentLevel("week" + std::to_string(songSetup().storyWeek));
  if (stopMusic && gx::GxG::sound->music) gx::GxG::sound->music->stop();
  return target;
}

void LoadingState::loadAndSwitchState(rt::Ref<gx::GxState> target, bool stopMusic) {
  gx::GxG::switchState(getNextState(std::move(target), stopMusic));
}

std::string LoadingState::getSongPath() { return songTrack("Inst"); }
std::string LoadingState::getVocalPath() { return songTrack("Voices"); }

platform::AssetLibrary::Future LoadingState::initSongsManifest() { return platform::Assets::loadLibrary("songs"); }

// The base creation is not run: the screen has no transitions of its own.
void LoadingState::create() {
  logo = rt::New<gx::GxSprite>(-150, -100);
  logo->setFrames(Paths::getSparrowAtlas("logoBumpin"));
  logo->antialiasing = true;
  logo->animation->addByPrefix("bump", "logo bumpin", 24);
  logo->animation->play("bump");
  logo->updateHitbox();
  gfDance = rt::New<gx::GxSprite>(gx::GxG::width * 0.4, gx::GxG::height * 0.07);
  gfDance->setFrames(Paths::getSparrowAtlas("gfDanceTitle"));
  // Frame 30 leads into 0 to 14, so this half has 16 frames and the other 15. Neither loops;
  // beatHit starts the next one.
  std::vector<int32_t> left = {30};
  for (int32_t i = 0; i <= 14; ++i) left.push_back(i);
  std::vector<int32_t> right;
  for (int32_t i = 15; i <= 29; ++i) right.push_back(i);
  gfDance->animation->addByIndices("danceLeft", "gfDance", left, "", 24, false);
  gfDance->animation->addByIndices("danceRight", "gfDance", right, "", 24, false);
  gfDance->antialiasing = true;
  add(gfDance);
  add(logo);
  songsManifest_ = initSongsManifest();
  pollLoads();
}

void LoadingState::startLoads() {
  loadsStarted_ = true;
  // Bound weakly, because this state owns callbacks and a strong reference back would form a
  // cycle.
  callbacks = rt::New<MultiCallback>(rt::bindWeak(this, &LoadingState::onLoad));
  rt::Ref<rt::Function> introComplete = callbacks->add("introComplete");
  // These checks only queue futures. Even a load that is already finished fires from pollLoads
  // after this method returns, when every part has been registered.
  checkLoadSong(getSongPath());
  if (songSetup().chart().needsVoices) checkLoadSong(getVocalPath());
  checkLibrary("shared");
  checkLibrary(songSetup().storyWeek < 1 ? std::string("tutorial") : "week" + std::to_string(songSetup().storyWeek));
  gx::GxG::camera->fade(gx::GxG::camera->bgColor, FADE_IN, true);
  rt::New<gx::GxTimer>()->start(FADE_IN + MIN_TIME, introComplete);
}

// A library already loaded adds no part. For others callbacks must exist, so startLoads has to
// come first.
void LoadingState::checkLibrary(const std::string& name) {
  const bool loaded = platform::Assets::getLibrary(name) != nullptr;
  rt::trace("source/LoadingState", 95, loaded ? "true" : "false");
  if (loaded) return;
  if (!platform::Assets::getLibraryPath(name)) throw rt::Error("Missing library: " + name);
  whenLoaded(platform::Assets::loadLibrary(name), callbacks->add("library:" + name));
}

// The caching screen pins every song's tracks; the load here finds them.
void LoadingState::checkLoadSong(const std::string& path) {
  // "songs:assets/a" splits into "songs" and "assets/a"; without a colon the whole path goes to
  // "default".
  const size_t colon = path.find(':');
  const std::string library = colon == std::string::npos ? "default" : path.substr(0, colon);
  rt::Ref<platform::AssetLibrary> lib = platform::Assets::getLibrary(library);
  // Unlike checkLibrary this skips quietly: with no part added, the switch does not wait for the
  // track.
  if (!lib) return;
  whenLoaded(lib->loadAudioBuffer(colon == std::string::npos ? path : path.substr(colon + 1)),
             callbacks->add("song:" + path));
}

void LoadingState::whenLoaded(platform::AssetLibrary::Future future, rt::Ref<rt::Function> part) {
  pending_.emplace_back(std::move(future), std::move(part));
}

void LoadingState::pollLoads() {
  if (!loadsStarted_ && ready(songsManifest_)) startLoads();
  for (size_t i = 0; i < pending_.size();) {
    if (!ready(pending_[i].first)) {
      ++i;
      continue;
    }
    // The part is held and its entry erased before the call, so the call cannot meet the same
    // entry again. The index stays put because the next entry moves into slot i: with b ready in
    // [a, b, c], c is then at 1. The result is not read, so a load that ended in an exception
    // counts as finished too.
    rt::Ref<rt::Function> part = pending_[i].second;
    pending_.erase(pending_.begin() + std::ptrdiff_t(i));
    part->call({});
  }
}

void LoadingState::onLoad() {
  if (stopMusic && gx::GxG::sound->music) gx::GxG::sound->music->stop();
  gx::GxG::switchState(target);
}

void LoadingState::update(double elapsed) {
  pollLoads();
  MusicBeatState::update(elapsed);
}

void LoadingState::beatHit() {
  MusicBeatState::beatHit();
  if (logo) logo->animation->play("bump");
  // Flipped before use: from the initial false the first beat plays "danceRight", the second
  // "danceLeft".
  danceLeft = !danceLeft;
  if (gfDance) gfDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
}

void LoadingState::destroy() {
  MusicBeatState::destroy();
  // Drops the queued parts, so a load that finishes later has nothing left to fire.
  pending_.clear();
  callbacks = nullptr;
}

GX_DEFINE_CLASS(LoadingState, "game.screens.LoadingState") {
  c.staticGetter("MIN_TIME", [] { return LoadingState::MIN_TIME; })
      .field("target", &LoadingState::target)
      .field("stopMusic", &LoadingState::stopMusic)
      .field("callbacks", &LoadingState::callbacks)
      .field("logo", &LoadingState::logo)
      .field("gfDance", &LoadingState::gfDance)
      .field("danceLeft", &LoadingState::danceLeft)
      .method("create", &LoadingState::create)
      .method("update", &LoadingState::update)
      .method("beatHit", &LoadingState::beatHit)
      .method("destroy", &LoadingState::destroy)
      .method("checkLibrary", &LoadingState::checkLibrary)
      .method("checkLoadSong", &LoadingState::checkLoadSong)
      .method("onLoad", &LoadingState::onLoad)
      .staticMethod("getNextState", &LoadingState::getNextState, {rt::Value(), rt::Value(false)})
      .staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, {rt::Value(), rt::Value(false)})
      .staticMethod("getSongPath", &LoadingState::getSongPath)
      .staticMethod("getVocalPath", &LoadingState::getVocalPath)
      .constructor<rt::Ref<gx::GxState>, bool>({rt::Value(), rt::Value(false)});
}

}  // namespace game
