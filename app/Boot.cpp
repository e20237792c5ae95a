#include "app/Boot.h"

#include "engine/core/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"

namespace app {

void bootProgram() {
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
  platform::bootGeom();
  platform::bootBitmap();
  gx::bootBase();
  gx::bootCore();
  gx::bootRender();
}

}  // namespace app
