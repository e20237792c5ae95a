#include "app/Boot.h"

#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"

namespace app {

void bootProgram() {
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
  platform::bootGeom();
  platform::bootBitmap();
}

}  // namespace app
