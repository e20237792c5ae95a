#include "app/Boot.h"

#include "platform/app/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/text/Boot.h"

namespace app {

void bootProgram() {
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
  platform::bootGeom();
  platform::bootApp();
  platform::bootDisplay();
  platform::bootBitmap();
  platform::bootText();
  platform::registerBundledFonts();
}

}  // namespace app
