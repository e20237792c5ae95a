/*
 * Starts FreeType on construction, throwing if that fails, and shuts it down when the last
 * reference goes.
 */
#include "platform/text/FtLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "runtime/Error.h"

namespace platform {

FtLibrary::FtLibrary() {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) throw rt::KitError("FreeType could not be initialised");
  lib_ = lib;
}

FtLibrary::~FtLibrary() {
  if (lib_) FT_Done_FreeType(lib_);
}

}  // namespace platform
