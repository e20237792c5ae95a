/*
 * Registers five of the interface's operations with the runtime; the byte, text, path and list
 * getters stay unregistered.
 */
#include "mods/backends/IBackend.h"

namespace mods {

GX_DEFINE_CLASS(IBackend, "modkit.backends.IBackend") {
  c.method("init", &IBackend::init)
      .method("destroy", &IBackend::destroy)
      .method("clearCache", &IBackend::clearCache)
      .method("exists", &IBackend::exists)
      .method("stripAssetsPrefix", &IBackend::stripAssetsPrefix);
}

}  // namespace mods
