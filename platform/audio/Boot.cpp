/*
 * Hooks sound decoding into the asset registry, with one decoder for both SOUND and MUSIC assets.
 */
#include "platform/audio/Boot.h"

#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"

namespace platform {

namespace {
// The loader gets the id first, while Sound::fromBytes takes it after the bytes.
rt::Ref<rt::Object> decodeSound(const std::string& id, const std::vector<uint8_t>& bytes, std::string& why) {
  return Sound::fromBytes(bytes, id, &why);
}
}  // namespace

void bootAudio() {
  (void)SoundTransform::staticClass();
  (void)SoundChannel::staticClass();
  (void)ID3Info::staticClass();
  (void)Sound::staticClass();
  Assets::setLoader(AssetType::SOUND, decodeSound);
  Assets::setLoader(AssetType::MUSIC, decodeSound);
}

}  // namespace platform
