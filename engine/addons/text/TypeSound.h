#pragma once
// The typewriter's default typing click: a short mono Ogg Vorbis clip
// compiled into the program, decoded when the sound is constructed.
#include "platform/audio/Sound.h"

namespace gx {

class TypeSound : public platform::Sound {
  GX_CLASS(TypeSound, platform::Sound)
 public:
  static const char* const resourceName;

  // Both arguments are ignored: the clip always comes from the program's
  // own resources. A missing resource leaves the sound empty.
  void construct(const rt::Ref<platform::URLRequest>& stream = nullptr, const rt::Ref<rt::Object>& context = nullptr);
};

}  // namespace gx
