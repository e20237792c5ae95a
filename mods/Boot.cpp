/*
 * Registers the mod loader's types by asking for the runtime information of its error enum and for
 * each listed class object.
 */
#include "mods/Boot.h"

#include "mods/ModMetadata.h"
#include "mods/ModkitError.h"
#include "mods/backends/ModkitAssetLibrary.h"
#include "mods/backends/PlatkitModLibrary.h"
#include "mods/backends/StagekitBackend.h"
#include "mods/backends/StubBackend.h"

namespace mods {

// The results are discarded because only the registration matters; a new loader class to be
// registered at start-up needs its own line here.
void bootMods() {
  (void)rt::EnumTraits<ModkitErrorType>::info();
  (void)ModkitError::staticClass();
  (void)ModMetadata::staticClass();
  (void)SemanticVersion::staticClass();
  (void)IBackend::staticClass();
  (void)PlatkitBackend::staticClass();
  (void)StagekitBackend::staticClass();
  (void)StubBackend::staticClass();
  (void)HEAPSBackend::staticClass();
  (void)NMEBackend::staticClass();
  (void)PlatkitModLibrary::staticClass();
  (void)ModkitAssetLibrary::staticClass();
}

}  // namespace mods
