#pragma once
// The way into and out of the play state: getNextState points the asset
// paths at the story week's library, stops the music when asked and hands
// the target back. The loading screen itself (a bumping logo and a dancing
// girl while the song's audio and the week's libraries load) is part of the
// class, but nothing opens it. Load completions are polled on the game
// loop's thread and fire their parts of one MultiCallback there.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GxState.h"
#include "engine/render/GxSprite.h"
#include "game/data/MusicBeatState.h"
#include "game/screens/MultiCallback.h"
#include "platform/assets/AssetLibrary.h"

namespace game {

class LoadingState : public MusicBeatState {
  GX_CLASS(LoadingState, MusicBeatState)
 public:
  static constexpr double MIN_TIME = 1.0;

  void construct(rt::Ref<gx::GxState> target = nullptr, bool stopMusic = false);
  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;

  // Raises "Missing library: " + name when the library is neither loaded nor
  // has a manifest path.
  void checkLibrary(const std::string& name);
  void checkLoadSong(const std::string& path);
  void onLoad();

  static rt::Ref<gx::GxState> getNextState(rt::Ref<gx::GxState> target, bool stopMusic = false);
  static void loadAndSwitchState(rt::Ref<gx::GxState> target, bool stopMusic = false);
  static std::string getSongPath();
  static std::string getVocalPath();
  static platform::AssetLibrary::Future initSongsManifest();

 private:
  void startLoads();
  void pollLoads();
  void whenLoaded(platform::AssetLibrary::Future future, rt::Ref<rt::Function> part);

  std::vector<std::pair<platform::AssetLibrary::Future, rt::Ref<rt::Function>>> pending_;
  platform::AssetLibrary::Future songsManifest_;
  bool loadsStarted_ = false;

  rt::Ref<gx::GxState> target;
  bool stopMusic = false;
  rt::Ref<MultiCallback> callbacks;
  rt::Ref<gx::GxSprite> logo;
  rt::Ref<gx::GxSprite> gfDance;
  bool danceLeft = false;
};

}  // namespace game
