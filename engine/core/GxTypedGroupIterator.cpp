/*
 * Walks a group's slots on demand. hasNext() moves the cursor past empty and rejected slots and
 * leaves it on the match, and next() calls it, takes that member and steps beyond.
 */
#include "engine/core/GxTypedGroupIterator.h"

namespace gx {

void GxTypedGroupIterator::construct(rt::Ref<GxGroup> group, rt::Ref<rt::Function> filter) {
  rt::Object::construct();
  _group = std::move(group);
  _filter = std::move(filter);
  _cursor = 0;
  // A missing group or member list counts as length 0, so the walk ends at once.
  _length = _group && _group->members ? int32_t(_group->members->size()) : 0;
}

std::optional<GxGroup::Members> GxTypedGroupIterator::get__groupMembers() const {
  if (!_group) return std::nullopt;
  return _group->members;
}

bool GxTypedGroupIterator::hasNext() {
  while (_cursor < _length) {
    rt::Ref<GxBasic> m = _group ? rt::Ref<GxBasic>(_group->memberAt(_cursor)) : nullptr;
    // The cursor stays on an accepted member, so repeated calls skip nothing, but the filter runs
    // again on it when next() follows hasNext().
    if (m && (!_filter || rt::fromValue<bool>(rt::call(rt::Value(_filter), {rt::Value(m)})))) break;
    ++_cursor;
  }
  return _cursor < _length;
}

rt::Ref<GxBasic> GxTypedGroupIterator::next() {
  if (!hasNext()) return nullptr;
  return rt::Ref<GxBasic>(_group->memberAt(_cursor++));
}

GX_DEFINE_CLASS(GxTypedGroupIterator, "gx.group.GxTypedGroupIterator") {
  c.property("_groupMembers", &GxTypedGroupIterator::get__groupMembers)
      .field("_filter", &GxTypedGroupIterator::_filter)
      .field("_cursor", &GxTypedGroupIterator::_cursor)
      .field("_length", &GxTypedGroupIterator::_length)
      .method("hasNext", &GxTypedGroupIterator::hasNext)
      .method("next", &GxTypedGroupIterator::next)
      .constructor<rt::Ref<GxGroup>, rt::Ref<rt::Function>>();
}

}  // namespace gx
