/*
 * Copies a table's keys into a list of its own and hands them out one by one.
 */
#include "engine/debug/console/command/KeyIterator.h"

namespace gx::command {

void KeyIterator::construct(const rt::Ref<rt::StringMap>& table) {
  // A null table gives an iterator that is at its end from the start.
  if (!table) return;
  _keys.reserve(table->size());
  for (const auto& entry : table->entries()) _keys.push_back(entry.first);
}

rt::Value KeyIterator::next() { return hasNext() ? rt::Value(_keys[_next++]) : rt::Value(); }

GX_DEFINE_CLASS(KeyIterator, "gx.system.debug.console.command.KeyIterator") {
  c.method("hasNext", &KeyIterator::hasNext).method("next", &KeyIterator::next);
}

}  // namespace gx::command
