#pragma once
// The back end of this program: the Platkit back end that also empties the
// display kit's asset cache at every initialisation, keeping the sounds
// pinned for the run unless a mod folder now serves their id.
#include "mods/backends/PlatkitBackend.h"

namespace mods {

class StagekitBackend : public PlatkitBackend {
  GX_CLASS(StagekitBackend, PlatkitBackend)
 public:
  void clearCache() override;
};

}  // namespace mods
