#pragma once
namespace widgets {
// Registers the widget classes by name. Idempotent.
void bootWidgets();
}  // namespace widgets
