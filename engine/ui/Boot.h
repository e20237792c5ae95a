#pragma once

namespace gx {

// Registers the user-interface classes. Idempotent.
void bootUi();

}  // namespace gx
