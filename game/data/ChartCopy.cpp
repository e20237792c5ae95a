/*
 * Copies a chart by recursion: copyChart() takes a record's entries in order, and copyValue()
 * sends nested records and lists back through the copying and hands on anything else as it is.
 * Nothing remembers what was visited, so a record reached twice becomes two copies, and one must
 * not hold itself.
 */
#include "game/data/ChartCopy.h"

#include <utility>
#include <vector>

namespace game {

namespace {

rt::Value copyValue(const rt::Value& v);

rt::Ref<rt::Array> copyArray(const rt::Array& array) {
  std::vector<rt::Value> items;
  items.reserve(size_t(array.length()));
  for (int32_t i = 0; i < array.length(); ++i) items.push_back(copyValue(array.get(i)));
  return rt::newArray(std::move(items));
}

rt::Value copyValue(const rt::Value& v) {
  if (auto* record = v.as<rt::Record>()) return rt::Value(copyChart(*record));
  if (auto* array = v.as<rt::Array>()) return rt::Value(copyArray(*array));
  return v;
}

}  // namespace

rt::Ref<rt::Record> copyChart(const rt::Record& chart) {
  std::vector<rt::Record::Entry> entries;
  entries.reserve(chart.size());
  for (const rt::Record::Entry& e : chart.entries()) entries.emplace_back(e.first, copyValue(e.second));
  rt::Ref<rt::Record> copy = rt::newRecord();
  copy->setEntries(std::move(entries));
  return copy;
}

}  // namespace game
