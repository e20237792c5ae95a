#include "app/Boot.h"

namespace app {

void bootProgram() {
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
}

}  // namespace app
