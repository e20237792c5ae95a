// The standard tool set of every new interaction window: step 4 of its
// construction. The tools themselves are not built yet, so a new window has
// none; the tests add fixture tools.
#include "engine/debug/interaction/Interaction.h"

namespace gx {

void Interaction::addStandardTools() {}

}  // namespace gx
