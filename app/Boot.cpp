#include "app/Boot.h"

#include "engine/core/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/app/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/shader/Boot.h"

namespace app {

void bootProgram() {
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
  platform::bootGeom();
  platform::bootShader();
  platform::bootBitmap();
  platform::bootApp();
  platform::bootDisplay();
  gx::bootBase();
  gx::bootCore();
  gx::bootRender();
}

}  // namespace app
