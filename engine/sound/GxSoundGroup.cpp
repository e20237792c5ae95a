/*
 * Keeps a list of sounds and passes pause, resume and volume changes on to them. Membership
 * changes run through each sound's group setter, which may call back into add or remove here.
 */
#include "engine/sound/GxSoundGroup.h"

#include <algorithm>

#include "engine/sound/GxSound.h"

namespace gx {

void GxSoundGroup::construct(double volume0) {
  sounds.clear();
  set_volume(volume0);
}

bool GxSoundGroup::contains(const GxSound* sound) const {
  return std::any_of(sounds.begin(), sounds.end(), [&](const rt::Ref<GxSound>& s) { return s.get() == sound; });
}

bool GxSoundGroup::add(const rt::Ref<GxSound>& sound) {
  if (!sound || contains(sound.get())) return false;
  // Listed before the setter runs, so that the setter's nested add finds the sound and returns
  // false instead of adding it twice.
  sounds.push_back(sound);
  sound->set_group(rt::Ref<GxSoundGroup>(this));
  return true;
}

bool GxSoundGroup::remove(const rt::Ref<GxSound>& sound) {
  if (!sound || !contains(sound.get())) return false;
  // The argument may refer to an element of the list itself, which the erase would invalidate.
  rt::Ref<GxSound> keep = sound;
  // The sound's setter calls back into this remove, which takes the sound
  // out already; the outer call then finds it gone and still succeeds.
  keep->set_group(nullptr);
  auto it = std::find_if(sounds.begin(), sounds.end(), [&](const rt::Ref<GxSound>& s) { return s == keep; });
  if (it != sounds.end()) sounds.erase(it);
  return true;
}

void GxSoundGroup::pause() {
  // Iterating over a copy keeps the loop valid, and its sounds alive, if the membership changes
  // meanwhile.
  auto copy = sounds;
  for (auto& s : copy) s->pause();
}

void GxSoundGroup::resume() {
  auto copy = sounds;
  for (auto& s : copy) s->resume();
}

double GxSoundGroup::set_volume(double value) {
  volume = value;
  auto copy = sounds;
  for (auto& s : copy) s->updateTransform();
  return value;
}

GX_DEFINE_CLASS(GxSoundGroup, "gx.sound.GxSoundGroup") {
  c.field("sounds", &GxSoundGroup::sounds)
      .field("volume", &GxSoundGroup::volume, &GxSoundGroup::set_volume)
      .method("add", &GxSoundGroup::add)
      .method("remove", &GxSoundGroup::remove)
      .method("pause", &GxSoundGroup::pause)
      .method("resume", &GxSoundGroup::resume)
      .method("set_volume", &GxSoundGroup::set_volume)
      .constructor<double>();
}

}  // namespace gx
