#pragma once
// One sound effect or music track: a platform sound played through one
// channel at a time, with the applied volume (mute × master × group × own ×
// proximity), a loop start, an optional end time, fades through number
// tweens, peak levels and the pause around lost focus. Its per-frame work
// runs only while its owner updates it (the sound front end).
//
// Times are milliseconds; `time` is the channel's heard position, read in
// each update. While the sound has no transform (from destroy
// until the next reset or load), updateTransform does nothing: a group
// volume change, a fade step or a group assignment on a destroyed sound
// changes no audio and raises nothing.
#include <optional>

#include "engine/core/GxBasic.h"
#include "engine/render/GxObject.h"
#include "engine/sound/GxSoundGroup.h"
#include "engine/tweens/GxTween.h"
#include "platform/audio/Sound.h"

namespace gx {

class GxSound : public GxBasic {
  GX_CLASS(GxSound, GxBasic)
 public:
  double x = 0, y = 0;
  bool persist = false;
  std::optional<std::string> name;
  std::optional<std::string> artist;
  double amplitude = 0, amplitudeLeft = 0, amplitudeRight = 0;
  bool autoDestroy = false;
  rt::Ref<rt::Function> onComplete;
  rt::Ref<GxSoundGroup> group;
  bool looped = false;
  double loopTime = 0;
  std::optional<double> endTime;
  rt::Ref<GxTween> fadeTween;
  rt::Ref<platform::Sound> _sound;

  void construct();
  void reset();
  rt::Ref<GxSound> loadEmbedded(const rt::Value& source, bool looped = false, bool autoDestroy = false,
                                const rt::Ref<rt::Function>& onComplete = nullptr);
  rt::Ref<GxSound> loadStream(const std::string& url, bool looped = false, bool autoDestroy = false,
                              const rt::Ref<rt::Function>& onComplete = nullptr,
                              const rt::Ref<rt::Function>& onLoad = nullptr);
  rt::Ref<GxSound> init(bool looped = false, bool autoDestroy = false,
                        const rt::Ref<rt::Function>& onComplete = nullptr);
  rt::Ref<GxSound> proximity(double x, double y, const rt::Ref<GxObject>& target, double radius, bool pan = true);
  void setPosition(double x = 0, double y = 0);
  rt::Ref<GxSound> play(bool forceRestart = false, double startTime = 0, std::optional<double> endTime = std::nullopt);
  rt::Ref<GxSound> resume();
  rt::Ref<GxSound> pause();
  rt::Ref<GxSound> stop();
  rt::Ref<GxSound> fadeIn(double duration = 1, double from = 0, double to = 1,
                          const rt::Ref<rt::Function>& onComplete = nullptr);
  rt::Ref<GxSound> fadeOut(double duration = 1, double to = 0, const rt::Ref<rt::Function>& onComplete = nullptr);
  void update(double elapsed) override;
  void kill() override;
  void destroy() override;
  void onFocus();
  void onFocusLost();
  void updateTransform();
  void cleanup(bool destroySound, bool resetPosition = true);
  std::string toString() const override;

  bool get_playing() const { return _channel != nullptr; }
  double get_volume() const { return _volume; }
  double set_volume(double value);
  double get_time() const { return _time; }
  double set_time(double value);
  // The time that was heard at an instant of the game loop's clock (a key
  // event's time, platform::KeyboardEvent::timeMs): while playing, the
  // channel's position now less the instant's age (never before this play's
  // start); otherwise `time`.
  double timeAt(double instantMs) const;
  double get_length() const { return _length; }
  double get_pan() const { return _transform ? _transform->pan : 0; }
  double set_pan(double value);
  rt::Ref<GxSoundGroup> set_group(const rt::Ref<GxSoundGroup>& value);

  ~GxSound() override;

 private:
  double getActualVolume() const { return _volume * _volumeAdjust; }
  void startSound(double startTime);
  void stopped(const rt::Value& event = rt::Value());
  void gotID3(const rt::Value& event = rt::Value());
  void volumeTween(double value);
  // The platform objects hold weak bindings of this sound (no cycles); they
  // are removed before the channel or sound is dropped, and by the destructor.
  void detachChannel();
  void detachSound();
  void streamLoaded(const rt::Value& event);

  rt::Ref<platform::SoundChannel> _channel;
  rt::Ref<platform::SoundTransform> _transform;
  bool _paused = false;
  double _volume = 1;
  double _time = 0;
  double _length = 0;
  double _volumeAdjust = 1;
  rt::Ref<GxObject> _target;
  double _radius = 0;
  bool _proximityPan = false;
  bool _alreadyPaused = false;
  rt::Ref<rt::Function> _onLoad;
};

}  // namespace gx
