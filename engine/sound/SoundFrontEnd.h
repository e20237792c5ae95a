#pragma once
// The sound front end (GxG.sound): the music track, the recycling list of
// effect sounds with its two default groups, the master volume and mute with
// their keys, the saved volume and mute, and the focus pause. The game loop
// calls update once per step, destroy at switches and resets, and the focus
// hooks; those are virtual so tests can watch the loop. The volume keys are
// read from GxG.keys (released in this update).
//
// The saved volume and mute live in the engine's own slot "gx": the front
// end holds a GxSave of its own bound to it (the global slot GxG.save is
// rebound to the game's save later), reads the two fields at construction,
// and the volume tray writes them back through prefsSave().
#include <optional>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/util/GxSave.h"

namespace gx {


class SoundFrontEnd : public rt::Object {
  GX_CLASS(SoundFrontEnd, rt::Object)
 public:
  rt::Ref<GxSound> music;
  bool muted = false;
  rt::Ref<rt::Function> volumeHandler;
  // Null or empty: the keys do nothing.
  std::optional<std::vector<int32_t>> volumeUpKeys;
  std::optional<std::vector<int32_t>> volumeDownKeys;
  std::optional<std::vector<int32_t>> muteKeys;
  bool soundTrayEnabled = true;
  rt::Ref<GxSoundGroup> defaultMusicGroup;
  rt::Ref<GxSoundGroup> defaultSoundGroup;
  rt::Ref<GxTypedGroup<GxSound>> list;
  double volume = 1;

  void construct();

  rt::Ref<GxSound> load(const rt::Value& source = rt::Value(), double volume = 1, bool looped = false,
                        const rt::Ref<GxSoundGroup>& group = nullptr, bool autoDestroy = false, bool autoPlay = false,
                        const std::optional<std::string>& url = std::nullopt,
                        const rt::Ref<rt::Function>& onComplete = nullptr,
                        const rt::Ref<rt::Function>& onLoad = nullptr);
  rt::Ref<GxSound> play(const rt::Value& source, double volume = 1, bool looped = false,
                        const rt::Ref<GxSoundGroup>& group = nullptr, bool autoDestroy = true,
                        const rt::Ref<rt::Function>& onComplete = nullptr);
  void playMusic(const rt::Value& source, double volume = 1, bool looped = true,
                 const rt::Ref<GxSoundGroup>& group = nullptr);
  rt::Ref<GxSound> stream(const std::optional<std::string>& url, double volume = 1, bool looped = false,
                          const rt::Ref<GxSoundGroup>& group = nullptr, bool autoDestroy = true,
                          const rt::Ref<rt::Function>& onComplete = nullptr,
                          const rt::Ref<rt::Function>& onLoad = nullptr);
  rt::Ref<platform::Sound> cache(const std::string& id);
  void cacheAll();
  void pause();
  void resume();
  virtual void destroy(bool force = false);
  void toggleMuted();
  void changeVolume(double amount);
  void showSoundTray();
  void loadSavedPrefs();
  virtual void update(double elapsed);
  virtual void onFocus();
  virtual void onFocusLost();
  double set_volume(double value);
  rt::Ref<GxSound> loadHelper(const rt::Ref<GxSound>& sound, double volume, const rt::Ref<GxSoundGroup>& group,
                              bool autoPlay = false);
  void destroySound(const rt::Ref<GxSound>& sound);

  // The slot "gx" the volume and mute are read from and written to.
  const rt::Ref<GxSave>& prefsSave() const { return _prefs; }

 private:
  rt::Ref<GxSave> _prefs;
};

}  // namespace gx
