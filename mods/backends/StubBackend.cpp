/*
 * Lets a back end whose framework is absent still be constructed: construct has no result to
 * signal failure with, so it reports through Modkit::error, and the object then answers like a
 * plain StubBackend.
 */
#include "mods/backends/StubBackend.h"

#include "mods/Modkit.h"

namespace mods {

void HEAPSBackend::construct() {
  StubBackend::construct();
  Modkit::error("failed_create_backend", "HEAPSBackend requires the heaps library, did you forget to install it?");
}

void NMEBackend::construct() {
  StubBackend::construct();
  Modkit::error("failed_create_backend", "NMEBackend requires the nme library, did you forget to install it?");
}

GX_DEFINE_CLASS(StubBackend, "modkit.backends.StubBackend") { c.implements<IBackend>().constructor<>(); }
GX_DEFINE_CLASS(HEAPSBackend, "modkit.backends.HEAPSBackend") { c.constructor<>(); }
GX_DEFINE_CLASS(NMEBackend, "modkit.backends.NMEBackend") { c.constructor<>(); }

}  // namespace mods
