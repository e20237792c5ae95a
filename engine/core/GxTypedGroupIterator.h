#pragma once
// Walks a group's member slots with an optional filter. The walk stops at the
// length the list had when the iterator was made: slots appended later are
// not visited.
#include "engine/core/GxTypedGroup.h"

namespace gx {

class GxTypedGroupIterator : public rt::Object {
  GX_CLASS(GxTypedGroupIterator, rt::Object)
 public:

  // The group whose member list is walked; by name the list is
  // _groupMembers (a copy of the slots).
  rt::Ref<GxGroup> _group;
  rt::Ref<rt::Function> _filter;  // predicate over a member, or null
  int32_t _cursor = 0;
  int32_t _length = 0;

  void construct(rt::Ref<GxGroup> group = nullptr, rt::Ref<rt::Function> filter = nullptr);

  std::optional<GxGroup::Members> get__groupMembers() const;
  // Moves to the next slot holding a member the filter accepts.
  bool hasNext();
  rt::Ref<GxBasic> next();
};

}  // namespace gx
