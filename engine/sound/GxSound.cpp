/*
 * Plays a loaded or streamed sound through a channel and keeps its volume, position and state
 * current. A load clears the old state, stores the platform sound and ends in init; play and
 * resume then reach startSound, which opens the channel. Each update polls that channel, applies
 * proximity and checks the end time. The channel's completion event and the end time both lead to
 * stopped, which loops or tears down through cleanup. Volume changes from setters, tweens, groups
 * and proximity meet in updateTransform.
 */
#include "engine/sound/GxSound.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxObject.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "platform/assets/Assets.h"
#include "platform/display/Event.h"
#include "runtime/Reflect.h"

namespace gx {

using platform::SoundChannel;

void GxSound::construct() {
  _volumeAdjust = 1.0;
  _length = 0;
  _time = 0;
  loopTime = 0;
  _alreadyPaused = false;
  // The base is constructed before reset, because reset runs destroy and the base's setters.
  GxBasic::construct();
  reset();
}

GxSound::~GxSound() {
  detachChannel();
  detachSound();
}

// Passes a new binding of the same object and method that startSound registered, so the two places
// must keep naming the same method.
void GxSound::detachChannel() {
  if (!_channel) return;
  _channel->removeEventListener(SoundChannel::SOUND_COMPLETE, rt::bindWeak(this, &GxSound::stopped));
}

void GxSound::detachSound() {
  if (!_sound) return;
  _sound->removeEventListener(platform::Sound::ID3, rt::bindWeak(this, &GxSound::gotID3));
  _sound->removeEventListener(platform::Event::COMPLETE, rt::bindWeak(this, &GxSound::streamLoaded));
}

// Returns the sound to its unloaded defaults, reusing destroy for the teardown. Since both loaders
// come through here, volume, pan and proximity set before a load are lost: a volume of 0.5 is 1
// again afterwards. The group, persist and fadeTween are left as they are.
void GxSound::reset() {
  destroy();
  x = y = 0;
  _time = 0;
  _paused = false;
  _volume = 1.0;
  _volumeAdjust = 1.0;
  looped = false;
  loopTime = 0;
  endTime = 0.0;
  _target = nullptr;
  _radius = 0;
  _proximityPan = false;
  set_visible(false);
  amplitude = amplitudeLeft = amplitudeRight = 0;
  autoDestroy = false;
  // destroy has dropped the old transform, and volume and pan have no effect on the audio without
  // one.
  _transform = rt::New<platform::SoundTransform>(1, 0);
}

void GxSound::destroy() {
  _transform = nullptr;
  set_exists(false);
  set_active(false);
  _target = nullptr;
  name.reset();
  artist.reset();
  if (_channel) {
    // The listener comes off before the stop, so that tearing down a channel cannot run stopped
    // and its callback.
    detachChannel();
    _channel->stop();
    _channel = nullptr;
  }
  if (_sound) {
    detachSound();
    _sound = nullptr;
  }
  onComplete = nullptr;
  _onLoad = nullptr;
  GxBasic::destroy();
}

rt::Ref<GxSound> GxSound::loadEmbedded(const rt::Value& source, bool looped0, bool autoDestroy0,
                                       const rt::Ref<rt::Function>& onComplete0) {
  // A null source leaves the current sound and its options untouched.
  if (source.isNull()) return rt::Ref<GxSound>(this);
  // This must come before _sound is assigned, since the full cleanup clears it.
  cleanup(true);
  if (auto* sound = source.as<platform::Sound>()) {
    _sound = rt::Ref<platform::Sound>(sound);
  } else if (source.as<rt::ClassValue>()) {
    _sound = rt::Ref<platform::Sound>(rt::createInstance(source, {}).as<platform::Sound>());
  } else if (source.isString()) {
    const std::string& id = source.asString();
    // An id found under neither type leaves _sound null. init still runs, with a length of 0, and
    // startSound then returns without opening a channel.
    if (platform::Assets::exists(id, platform::AssetType::SOUND) ||
        platform::Assets::exists(id, platform::AssetType::MUSIC))
      _sound = rt::refCast<platform::Sound>(platform::Assets::getSound(id, true));
  }
  return init(looped0, autoDestroy0, onComplete0);
}

rt::Ref<GxSound> GxSound::loadStream(const std::string& url, bool looped0, bool autoDestroy0,
                                     const rt::Ref<rt::Function>& onComplete0, const rt::Ref<rt::Function>& onLoad) {
  reset();
  _sound = rt::New<platform::Sound>();
  _sound->addEventListener(platform::Sound::ID3, rt::bindWeak(this, &GxSound::gotID3));
  // Set after reset, which would otherwise clear it; both listeners are in place before load
  // begins, so no early event is missed.
  _onLoad = onLoad;
  _sound->addEventListener(platform::Event::COMPLETE, rt::bindWeak(this, &GxSound::streamLoaded), false, 0, true);
  _sound->load(rt::New<platform::URLRequest>(url));
  return init(looped0, autoDestroy0, onComplete0);
}

void GxSound::streamLoaded(const rt::Value& event) {
  auto* e = event.as<platform::Event>();
  if (!e) return;
  // The callback may release the last outside reference to this sound, so one is held until the
  // method returns.
  rt::Ref<GxSound> keep(this);
  if (e->target) e->target->removeEventListener(e->type, rt::bindWeak(this, &GxSound::streamLoaded));
  // A late event from a stream that has since been replaced must not set the length or run the new
  // stream's callback.
  if (e->target.get() != _sound.get()) return;
  _length = _sound->get_length();
  // Called through a local copy, because the callback may load or destroy this sound and so clear
  // _onLoad while it runs.
  if (rt::Ref<rt::Function> f = _onLoad) f->call({});
}

rt::Ref<GxSound> GxSound::init(bool looped0, bool autoDestroy0, const rt::Ref<rt::Function>& onComplete0) {
  looped = looped0;
  autoDestroy = autoDestroy0;
  updateTransform();
  // play refuses to start while exists is false, as destroy leaves it.
  set_exists(true);
  onComplete = onComplete0;
  _length = _sound ? _sound->get_length() : 0;
  // Holds only until play, which replaces it with its own argument.
  endTime = _length;
  return rt::Ref<GxSound>(this);
}

// Only stores the settings; the next update with an open channel turns them into volume and pan.
// Call it after loading, since a load clears the target.
rt::Ref<GxSound> GxSound::proximity(double x0, double y0, const rt::Ref<GxObject>& target, double radius, bool pan) {
  x = x0, y = y0;
  _target = target;
  _radius = radius;
  _proximityPan = pan;
  return rt::Ref<GxSound>(this);
}

void GxSound::setPosition(double x0, double y0) { x = x0, y = y0; }

// A paused sound continues from its stored position and ignores startTime unless forceRestart is
// set: paused at 1200, play() goes on from 1200, while play(true) clears the pause and starts at
// 0. An unforced call on a playing sound changes nothing, not even the end time.
rt::Ref<GxSound> GxSound::play(bool forceRestart, double startTime, std::optional<double> endTime0) {
  rt::Ref<GxSound> self(this);
  if (!exists) return self;
  if (forceRestart) cleanup(false, true);
  else if (get_playing()) return self;
  if (_paused) startSound(_time);
  else startSound(startTime);
  endTime = endTime0;
  return self;
}

rt::Ref<GxSound> GxSound::resume() {
  if (_paused) startSound(_time);
  return rt::Ref<GxSound>(this);
}

rt::Ref<GxSound> GxSound::pause() {
  if (_channel) {
    // The position is read before cleanup drops the channel, and cleanup is told to keep it for
    // resume. With no channel nothing happens, so a second pause keeps the first position.
    _time = _channel->get_position();
    _paused = true;
    cleanup(false, false);
  }
  return rt::Ref<GxSound>(this);
}

rt::Ref<GxSound> GxSound::stop() {
  // With autoDestroy set this is a full reset that also drops the loaded sound; otherwise the
  // sound is rewound and can be played again.
  cleanup(autoDestroy, true);
  return rt::Ref<GxSound>(this);
}

void GxSound::startSound(double startTime) {
  if (!_sound) return;
  _time = startTime;
  _paused = false;
  // The zero asks for no repeats from the platform: stopped does the looping, so that a repeat can
  // begin at loopTime.
  _channel = _sound->play(_time, 0, _transform);
  if (_channel) {
    _channel->addEventListener(SoundChannel::SOUND_COMPLETE, rt::bindWeak(this, &GxSound::stopped));
    set_active(true);
  } else {
    // No channel could be opened. Clearing exists makes later play calls return at once until a
    // load sets it again.
    set_exists(false);
    set_active(false);
  }
}

// Runs the callback first, while the channel is still attached, and reads looped afterwards, so
// the callback can end a loop by clearing it. The extra references keep the sound and the function
// alive during the call.
void GxSound::stopped(const rt::Value&) {
  rt::Ref<GxSound> keep(this);
  if (rt::Ref<rt::Function> f = onComplete) f->call({});
  if (looped) {
    // The channel must go first, or play would see a playing sound and return. The end time is
    // passed on because play overwrites it: with loopTime 2000 and endTime 8000, each repeat runs
    // from 2000 to 8000.
    cleanup(false, true);
    play(false, loopTime, endTime);
  } else {
    cleanup(autoDestroy, true);
  }
}

// Closes the channel but keeps the loaded sound, unless destroySound asks for a full reset, in
// which case resetPosition has no effect.
void GxSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    reset();
    return;
  }
  if (_channel) {
    detachChannel();
    _channel->stop();
    _channel = nullptr;
  }
  set_active(false);
  if (resetPosition) {
    _time = 0;
    _paused = false;
  }
}

void GxSound::gotID3(const rt::Value&) {
  if (!_sound) return;
  rt::Ref<GxSound> keep(this);
  rt::Ref<platform::ID3Info> id3 = _sound->get_id3();
  name = id3 ? id3->songName : std::nullopt;
  artist = id3 ? id3->artist : std::nullopt;
  // Only the first tag event is used.
  _sound->removeEventListener(platform::Sound::ID3, rt::bindWeak(this, &GxSound::gotID3));
}

void GxSound::update(double) {
  if (!_channel) return;
  _time = _channel->get_position();
  double radial = 1;
  if (_target) {
    // Pooled points both: the target's position goes back to the pool, the
    // weak one is released by the distance call.
    rt::Ref<GxPoint> position = _target->getPosition();
    // Volume falls in a straight line to silence at the radius: with radius 200, a distance of 50
    // gives 0.75, and 200 or more gives 0.
    double d = position->distanceTo(GxPoint::weak(x, y)) / _radius;
    position->put();
    radial = 1 - std::clamp(d, 0.0, 1.0);
    // A sound 100 to the right of the target with radius 200 pans to 0.5. The value reaches the
    // channel through updateTransform below.
    if (_proximityPan && _transform) _transform->pan = std::clamp((x - _target->x) / _radius, -1.0, 1.0);
  }
  _volumeAdjust = radial;
  updateTransform();
  if (!_channel) return;
  double volume = _transform ? _transform->volume : 0;
  if (volume > 0) {
    // Dividing by the applied volume makes the levels independent of it: a peak of 0.2 at volume
    // 0.5 reads 0.4. A volume of 0 takes the other branch, which avoids the division.
    amplitudeLeft = _channel->get_leftPeak() / volume;
    amplitudeRight = _channel->get_rightPeak() / volume;
    amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
  } else {
    amplitudeLeft = amplitudeRight = amplitude = 0;
  }
  // Kept last, because stopped may reset the sound or open a new channel. The check runs once per
  // update, so playback can pass the end time slightly.
  if (endTime && _time >= *endTime) stopped();
}

void GxSound::kill() {
  GxBasic::kill();
  cleanup(false, true);
}

// Restarts only what the focus loss paused. A playing sound saves false and is then paused, so it
// resumes here; one paused beforehand saves true and stays paused.
void GxSound::onFocus() {
  if (!_alreadyPaused && _paused) startSound(_time);
}

void GxSound::onFocusLost() {
  // Must be saved before pause, which sets _paused itself.
  _alreadyPaused = _paused;
  pause();
}

void GxSound::updateTransform() {
  // Destroyed: no transform until the next reset or load.
  if (!_transform) return;
  const SoundFrontEnd* front = GxG::sound.get();
  double mute = front && front->muted ? 0.0 : 1.0;
  double master = front ? front->volume : 1.0;
  double groupVolume = group ? group->volume : 1.0;
  // Any zero factor silences the product without changing the stored volumes. With master 0.5,
  // group 0.8, own volume 0.5 and no proximity loss the result is 0.2; a missing front end or
  // group counts as 1.
  _transform->volume = mute * master * groupVolume * _volume * _volumeAdjust;
  if (_channel) _channel->set_soundTransform(_transform);
}

void GxSound::volumeTween(double value) {
  _volume = std::clamp(value, 0.0, 1.0);
  updateTransform();
}

rt::Ref<GxSound> GxSound::fadeIn(double duration, double from, double to, const rt::Ref<rt::Function>& callback) {
  // A sound that is not playing is started first, from its paused position if it has one.
  if (!get_playing() && exists) {
    play(false, _paused ? _time : 0);
    endTime.reset();
  }
  // Two running fades would both write the volume, so the earlier one is cancelled.
  if (fadeTween) fadeTween->cancel();
  auto options = rt::New<rt::Record>();
  options->set("onComplete", rt::Value(callback));
  fadeTween = GxTween::num(from, to, duration, options, rt::bindWeak(this, &GxSound::volumeTween));
  return rt::Ref<GxSound>(this);
}

// Fades from the sound's own volume, without the master, group or proximity factors. Nothing here
// stops the sound at the end, so a caller who wants that does it in the callback.
rt::Ref<GxSound> GxSound::fadeOut(double duration, double to, const rt::Ref<rt::Function>& callback) {
  if (fadeTween) fadeTween->cancel();
  auto options = rt::New<rt::Record>();
  options->set("onComplete", rt::Value(callback));
  fadeTween = GxTween::num(_volume, to, duration, options, rt::bindWeak(this, &GxSound::volumeTween));
  return rt::Ref<GxSound>(this);
}

// Stores the clamped volume but returns the argument: 1.5 stores 1 and returns 1.5.
double GxSound::set_volume(double value) {
  _volume = std::clamp(value, 0.0, 1.0);
  updateTransform();
  return value;
}

// Seeking while playing means closing the channel and opening another at the new position. For a
// paused sound the stored value is where resume starts; a stopped one still starts from play's
// startTime.
double GxSound::set_time(double value) {
  if (get_playing()) {
    cleanup(false, true);
    startSound(value);
  }
  _time = value;
  return value;
}

double GxSound::timeAt(double instantMs) const { return _channel ? _channel->positionAt(instantMs) : _time; }

// While a proximity target with panning is set, the next update of a playing sound overwrites this
// value.
double GxSound::set_pan(double value) {
  if (_transform) {
    _transform->pan = value;
    updateTransform();
  }
  return value;
}

rt::Ref<GxSoundGroup> GxSound::set_group(const rt::Ref<GxSoundGroup>& value) {
  if (group != value) {
    rt::Ref<GxSound> keep(this);
    rt::Ref<GxSoundGroup> old = group;
    // Moving from group A to B, A's remove calls back here with null and clears the field for a
    // moment; B's add then calls back with B and sets it again. The add must therefore follow the
    // remove.
    group = value;
    if (old) old->remove(keep);
    if (value) value->add(keep);
    updateTransform();
  }
  return value;
}

std::string GxSound::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("playing", rt::Value(get_playing())),
                                       LabelValuePair::weak("time", rt::Value(_time)),
                                       LabelValuePair::weak("length", rt::Value(_length)),
                                       LabelValuePair::weak("volume", rt::Value(_volume))});
}

GX_DEFINE_CLASS(GxSound, "gx.sound.GxSound") {
  c.field("x", &GxSound::x)
      .field("y", &GxSound::y)
      .field("persist", &GxSound::persist)
      .field("name", &GxSound::name)
      .field("artist", &GxSound::artist)
      .field("amplitude", &GxSound::amplitude)
      .field("amplitudeLeft", &GxSound::amplitudeLeft)
      .field("amplitudeRight", &GxSound::amplitudeRight)
      .field("autoDestroy", &GxSound::autoDestroy)
      .field("onComplete", &GxSound::onComplete)
      .property("pan", &GxSound::get_pan, &GxSound::set_pan)
      .property("playing", &GxSound::get_playing)
      .property("volume", &GxSound::get_volume, &GxSound::set_volume)
      .property("time", &GxSound::get_time, &GxSound::set_time)
      .property("length", &GxSound::get_length)
      .field("group", &GxSound::group, &GxSound::set_group)
      .field("looped", &GxSound::looped)
      .field("loopTime", &GxSound::loopTime)
      .field("endTime", &GxSound::endTime)
      .field("fadeTween", &GxSound::fadeTween)
      .field("_sound", &GxSound::_sound)
      .field("_channel", &GxSound::_channel)
      .field("_transform", &GxSound::_transform)
      .field("_paused", &GxSound::_paused)
      .field("_volume", &GxSound::_volume)
      .field("_time", &GxSound::_time)
      .field("_length", &GxSound::_length)
      .field("_volumeAdjust", &GxSound::_volumeAdjust)
      .field("_target", &GxSound::_target)
      .field("_radius", &GxSound::_radius)
      .field("_proximityPan", &GxSound::_proximityPan)
      .field("_alreadyPaused", &GxSound::_alreadyPaused)
      .method("reset", &GxSound::reset)
      .method("loadEmbedded", &GxSound::loadEmbedded, {rt::Value(), false, false, rt::Value()})
      .method("loadStream", &GxSound::loadStream, {rt::Value(), false, false, rt::Value(), rt::Value()})
      .method("proximity", &GxSound::proximity, {rt::Value(), rt::Value(), rt::Value(), rt::Value(), true})
      .method("setPosition", &GxSound::setPosition, {0.0, 0.0})
      .method("play", &GxSound::play, {false, 0.0, rt::Value()})
      .method("resume", &GxSound::resume)
      .method("pause", &GxSound::pause)
      .method("stop", &GxSound::stop)
      .method("fadeIn", &GxSound::fadeIn, {1.0, 0.0, 1.0, rt::Value()})
      .method("fadeOut", &GxSound::fadeOut, {1.0, 0.0, rt::Value()})
      .method("getActualVolume", &GxSound::getActualVolume)
      .method("onFocus", &GxSound::onFocus)
      .method("onFocusLost", &GxSound::onFocusLost)
      .method("updateTransform", &GxSound::updateTransform)
      .method("toString", &GxSound::toString)
      .method("init", &GxSound::init, {false, false, rt::Value()})
      .method("startSound", &GxSound::startSound)
      .method("stopped", &GxSound::stopped, {rt::Value()})
      .method("cleanup", &GxSound::cleanup, {rt::Value(), true})
      .method("gotID3", &GxSound::gotID3, {rt::Value()})
      .method("volumeTween", &GxSound::volumeTween)
      .method("get_playing", &GxSound::get_playing)
      .method("get_volume", &GxSound::get_volume)
      .method("set_volume", &GxSound::set_volume)
      .method("get_time", &GxSound::get_time)
      .method("set_time", &GxSound::set_time)
      .method("get_length", &GxSound::get_length)
      .method("get_pan", &GxSound::get_pan)
      .method("set_pan", &GxSound::set_pan)
      .method("set_group", &GxSound::set_group)
      .constructor<>();
}

}  // namespace gx
