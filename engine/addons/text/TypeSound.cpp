/*
 * Looks up a clip compiled into the program by its resource name and loads it into the sound
 * during construction.
 */
#include "engine/addons/text/TypeSound.h"

#include "platform/assets/EmbeddedResources.h"

namespace gx {

const char* const TypeSound::resourceName = "__ASSET__:sound_gx_addons_text_TypeSound";

void TypeSound::construct(const rt::Ref<platform::URLRequest>&, const rt::Ref<rt::Object>&) {
  // The base is constructed before the lookup, because the early return below must still leave a
  // constructed sound.
  platform::Sound::construct(nullptr, nullptr);
  const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName);
  if (!r) return;
  // The vector copies the embedded bytes, so the byte array owns its data.
  auto bytes = rt::New<platform::ByteArray>(std::vector<uint8_t>(r->data, r->data + r->size));
  loadCompressedDataFromByteArray(bytes, bytes->get_length());
}

GX_DEFINE_CLASS(TypeSound, "gx.addons.text.TypeSound") {
  c.staticGetter("resourceName", [] { return std::string(TypeSound::resourceName); })
      .constructor<rt::Ref<platform::URLRequest>, rt::Ref<rt::Object>>({rt::Value(), rt::Value()});
}

}  // namespace gx
