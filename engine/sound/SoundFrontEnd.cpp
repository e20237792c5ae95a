/*
 * Keeps one reusable music sound and a recycled list of other sounds, and routes the master volume
 * and mute to a handler. Requests to play, load or stream take a sound from the list, give it a
 * source and pass it through a shared helper for volume and group. Each update advances the active
 * sounds first and then reads the keys, which change the same volume and mute state that the saved
 * preferences fill in. Construction has to build the list and both default groups before any
 * request arrives, because the methods use them without a null check.
 */
#include "engine/sound/SoundFrontEnd.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/input/GxKeyboard.h"
#include "engine/util/GxSave.h"
#include "platform/assets/Assets.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {
// Calls f(sound) for each sound of the list, by the group's walk rules.
template <class F>
void eachSound(GxGroup& group, F&& f) {
  // Members of another type fail the cast and are skipped, so f never receives a null sound.
  group.walkMembers([&](GxBasic& m) {
    if (auto* s = dynamic_cast<GxSound*>(&m)) f(rt::Ref<GxSound>(s));
  });
}

// Key codes of the volume keys.
constexpr int32_t kZero = 48, kNumpadZero = 96, kMinus = 189, kNumpadMinus = 109, kPlus = 187, kNumpadPlus = 107;
}  // namespace

// The saved preferences are read last: they may replace volume and muted, and the defaults set
// above would overwrite them if the order were turned round.
void SoundFrontEnd::construct() {
  rt::Object::construct();
  volume = 1.0;
  list = rt::New<GxTypedGroup<GxSound>>();
  defaultSoundGroup = rt::New<GxSoundGroup>(1.0);
  defaultMusicGroup = rt::New<GxSoundGroup>(1.0);
  soundTrayEnabled = true;
  muteKeys = std::vector<int32_t>{kZero, kNumpadZero};
  volumeDownKeys = std::vector<int32_t>{kMinus, kNumpadMinus};
  volumeUpKeys = std::vector<int32_t>{kPlus, kNumpadPlus};
  muted = false;
  loadSavedPrefs();
}

// The slot is bound on the first call and reused on later ones. Without data, or where a field is
// null, the current volume or mute stays as it is.
void SoundFrontEnd::loadSavedPrefs() {
  // The engine's own slot, whatever GxG.save is bound to later. The store
  // registry shares the store that GxG.save opened for "gx".
  if (!_prefs) {
    _prefs = rt::New<GxSave>();
    _prefs->bind(rt::Value("gx"));
  }
  if (!_prefs->data) return;
  rt::Value data(_prefs->data);
  rt::Value v = rt::field(data, "volume");
  // Going through the setter clamps a stored number to the range 0 to 1, so a saved 1.4 is taken
  // as 1.
  if (!v.isNull()) set_volume(v.asNumber());
  rt::Value m = rt::field(data, "mute");
  if (!m.isNull()) muted = m.asBool();
}

// Gives null for an id that is listed neither as sound nor as music. The existence test comes
// first, so getSound is not asked for an unknown id.
rt::Ref<platform::Sound> SoundFrontEnd::cache(const std::string& id) {
  if (platform::Assets::exists(id, platform::AssetType::SOUND) ||
      platform::Assets::exists(id, platform::AssetType::MUSIC))
    return rt::refCast<platform::Sound>(platform::Assets::getSound(id, true));
  return nullptr;
}

// Walks the ids listed as SOUND; those listed as MUSIC are left to be fetched when first asked
// for.
void SoundFrontEnd::cacheAll() {
  for (const std::string& id : platform::Assets::list(platform::AssetType::SOUND)) cache(id);
}

// The common last step of play and load. A null group means the default sound group, which is why
// playMusic, with its own default, does not come through here.
rt::Ref<GxSound> SoundFrontEnd::loadHelper(const rt::Ref<GxSound>& sound, double volume0,
                                           const rt::Ref<GxSoundGroup>& group, bool autoPlay) {
  sound->set_volume(volume0);
  if (autoPlay) sound->play();
  sound->set_group(group ? group : defaultSoundGroup);
  return sound;
}

// A string source is an asset id and is resolved through cache; any other value goes to the sound
// unchanged. The sound comes from the list, so it may be one that served an earlier request, and
// loadEmbedded has to replace its source before loadHelper starts it.
rt::Ref<GxSound> SoundFrontEnd::play(const rt::Value& source0, double volume0, bool looped,
                                     const rt::Ref<GxSoundGroup>& group, bool autoDestroy,
                                     const rt::Ref<rt::Function>& onComplete) {
  rt::Value source = source0;
  if (source.isString()) source = rt::Value(cache(source.asString()));
  rt::Ref<GxSound> sound = list->recycle(rt::classValueOf<GxSound>());
  sound->loadEmbedded(source, looped, autoDestroy, onComplete);
  return loadHelper(sound, volume0, group, true);
}

rt::Ref<GxSound> SoundFrontEnd::load(const rt::Value& source, double volume0, bool looped,
                                     const rt::Ref<GxSoundGroup>& group, bool autoDestroy, bool autoPlay,
                                     const std::optional<std::string>& url, const rt::Ref<rt::Function>& onComplete,
                                     const rt::Ref<rt::Function>& onLoad) {
  // With neither source nor url there is nothing to load, and returning here leaves the list
  // untouched. When both are given, the source wins and the url is ignored.
  if (source.isNull() && !url) return nullptr;
  rt::Ref<GxSound> sound = list->recycle(rt::classValueOf<GxSound>());
  if (!source.isNull()) {
    sound->loadEmbedded(source, looped, autoDestroy, onComplete);
    loadHelper(sound, volume0, group, autoPlay);
    // An embedded source needs no waiting, so onLoad runs before load returns, and only if the
    // sound really got its data. With autoPlay, play has already been called by then.
    if (onLoad && sound->_sound) onLoad->call({});
  } else {
    rt::Ref<rt::Function> loadCallback = onLoad;
    // A stream can only start once it has loaded, so autoPlay is turned into a callback that plays
    // first and then calls the caller's onLoad. The lambda holds its own reference to the sound.
    if (autoPlay) {
      rt::Ref<GxSound> s = sound;
      loadCallback = rt::fn([s, onLoad](rt::Args) {
        s->play();
        if (onLoad) onLoad->call({});
        return rt::Value();
      });
    }
    sound->loadStream(*url, looped, autoDestroy, onComplete, loadCallback);
    // autoPlay is not passed on, since the callback above does the starting; passing it would call
    // play before the stream is ready.
    loadHelper(sound, volume0, group);
  }
  return sound;
}

rt::Ref<GxSound> SoundFrontEnd::stream(const std::optional<std::string>& url, double volume0, bool looped,
                                       const rt::Ref<GxSoundGroup>& group, bool autoDestroy,
                                       const rt::Ref<rt::Function>& onComplete, const rt::Ref<rt::Function>& onLoad) {
  // The null source sends load down its url branch, and a missing url therefore gives a null
  // sound.
  return load(rt::Value(), volume0, looped, group, autoDestroy, true, url, onComplete, onLoad);
}

void SoundFrontEnd::playMusic(const rt::Value& source, double volume0, bool looped,
                              const rt::Ref<GxSoundGroup>& group) {
  // The same sound object serves each track, so one that is still active is stopped before it gets
  // a new source.
  if (!music) music = rt::New<GxSound>();
  else if (music->active) music->stop();
  music->loadEmbedded(source, looped);
  music->set_volume(volume0);
  // Makes destroy without force pass over the music, so a track can outlast such a call.
  music->persist = true;
  music->set_group(group ? group : defaultMusicGroup);
  music->play();
}

// The sound leaves both default groups before it is destroyed, so neither goes on holding a
// destroyed sound.
void SoundFrontEnd::destroySound(const rt::Ref<GxSound>& sound) {
  if (!sound) return;
  defaultMusicGroup->remove(sound);
  defaultSoundGroup->remove(sound);
  sound->destroy();
}

// force overrides persist. The music reference is cleared so that the next playMusic makes a new
// sound instead of reusing a destroyed one.
void SoundFrontEnd::destroy(bool force) {
  if (music && (force || !music->persist)) {
    destroySound(music);
    music = nullptr;
  }
  eachSound(*list, [&](const rt::Ref<GxSound>& s) {
    if (force || !s->persist) destroySound(s);
  });
}

void SoundFrontEnd::pause() {
  if (music && music->exists && music->active) music->pause();
  eachSound(*list, [](const rt::Ref<GxSound>& s) {
    if (s->exists && s->active) s->pause();
  });
}

// Unlike pause, this does not ask for active, so an existing sound that is inactive also gets the
// call.
void SoundFrontEnd::resume() {
  if (music && music->exists) music->resume();
  eachSound(*list, [](const rt::Ref<GxSound>& s) {
    if (s->exists) s->resume();
  });
}

// No test of exists or active here: each sound is told and handles the change itself.
void SoundFrontEnd::onFocusLost() {
  if (music) music->onFocusLost();
  eachSound(*list, [](const rt::Ref<GxSound>& s) { s->onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
  if (music) music->onFocus();
  eachSound(*list, [](const rt::Ref<GxSound>& s) { s->onFocus(); });
}

void SoundFrontEnd::toggleMuted() {
  muted = !muted;
  if (volumeHandler) {
    rt::Value told(muted ? 0.0 : volume);
    volumeHandler->call(rt::Args(&told, 1));
  }
  showSoundTray();
}

// Mute is cleared before the volume is set, so the handler hears the new level and not 0.
void SoundFrontEnd::changeVolume(double amount) {
  muted = false;
  set_volume(volume + amount);
  showSoundTray();
}

void SoundFrontEnd::showSoundTray() {
  if (GxG::game && soundTrayEnabled) GxG::game->showSoundTray();
}

// Clamps to 0 to 1, so 0.95 raised by 0.1 ends at 1. The handler is called before the field is
// written: code in it that reads volume still sees the old value and should use its argument.
// While muted the new level is stored but reported as 0.
double SoundFrontEnd::set_volume(double value) {
  double v = std::clamp(value, 0.0, 1.0);
  if (volumeHandler) {
    rt::Value told(muted ? 0.0 : v);
    volumeHandler->call(rt::Args(&told, 1));
  }
  volume = v;
  return v;
}

void SoundFrontEnd::update(double elapsed) {
  if (music && music->active) music->update(elapsed);
  if (list && list->active) list->update(elapsed);
  // Only the first test that holds acts: mute wins over a volume key.
  const GxKeyboard* keys = GxG::keys.get();
  // Sounds have been advanced by this point, so a missing keyboard only switches off the volume
  // keys.
  if (!keys) return;
  if (keys->anyJustReleased(muteKeys)) toggleMuted();
  else if (keys->anyJustReleased(volumeUpKeys)) changeVolume(0.1);
  else if (keys->anyJustReleased(volumeDownKeys)) changeVolume(-0.1);
}

// Callers by name get the defaults listed here, which have to agree with those in the class
// declaration; autoDestroy, for one, is false for load but true for play and stream. A write to
// volume by name runs set_volume, so it is clamped and reported too.
GX_DEFINE_CLASS(SoundFrontEnd, "gx.system.frontEnds.SoundFrontEnd") {
  c.field("music", &SoundFrontEnd::music)
      .field("muted", &SoundFrontEnd::muted)
      .field("volumeHandler", &SoundFrontEnd::volumeHandler)
      .field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
      .field("defaultMusicGroup", &SoundFrontEnd::defaultMusicGroup)
      .field("defaultSoundGroup", &SoundFrontEnd::defaultSoundGroup)
      .field("volume", &SoundFrontEnd::volume, &SoundFrontEnd::set_volume)
      .field("list", &SoundFrontEnd::list)
      .field("volumeUpKeys", &SoundFrontEnd::volumeUpKeys)
      .field("volumeDownKeys", &SoundFrontEnd::volumeDownKeys)
      .field("muteKeys", &SoundFrontEnd::muteKeys)
      .method("load", &SoundFrontEnd::load,
              {rt::Value(), 1.0, false, rt::Value(), false, false, rt::Value(), rt::Value(), rt::Value()})
      .method("play", &SoundFrontEnd::play, {rt::Value(), 1.0, false, rt::Value(), true, rt::Value()})
      .method("playMusic", &SoundFrontEnd::playMusic, {rt::Value(), 1.0, true, rt::Value()})
      .method("stream", &SoundFrontEnd::stream, {rt::Value(), 1.0, false, rt::Value(), true, rt::Value(), rt::Value()})
      .method("cache", &SoundFrontEnd::cache)
      .method("cacheAll", &SoundFrontEnd::cacheAll)
      .method("pause", &SoundFrontEnd::pause)
      .method("resume", &SoundFrontEnd::resume)
      .method("toggleMuted", &SoundFrontEnd::toggleMuted)
      .method("changeVolume", &SoundFrontEnd::changeVolume)
      .method("showSoundTray", &SoundFrontEnd::showSoundTray)
      .method("loadSavedPrefs", &SoundFrontEnd::loadSavedPrefs)
      .method("update", &SoundFrontEnd::update)
      .method("destroy", &SoundFrontEnd::destroy, {false})
      .method("set_volume", &SoundFrontEnd::set_volume)
      .method("loadHelper", &SoundFrontEnd::loadHelper, {rt::Value(), rt::Value(), rt::Value(), false})
      .method("destroySound", &SoundFrontEnd::destroySound)
      .method("onFocus", &SoundFrontEnd::onFocus)
      .method("onFocusLost", &SoundFrontEnd::onFocusLost);
}

}  // namespace gx
