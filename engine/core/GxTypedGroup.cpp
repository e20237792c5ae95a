/*
 * Keeps an ordered list of slots, some possibly empty, and runs lookups, recycling, walks and
 * lifecycle calls over it. Adding fills an empty slot before the list grows, and removal by
 * default only empties one, so positions stay put and length counts slots, not members. Signals
 * exist only once someone has asked for them. Listeners, callbacks and members may change the
 * group in the middle of a loop, so the loops that call them check the list again at each step.
 */
#include "engine/core/GxTypedGroup.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroupIterator.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxArrayUtil.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {
int32_t absInt(int32_t v) { return v < 0 ? rt::wrapNeg(v) : v; }

rt::Ref<GxBasic> asBasic(const rt::Value& v) { return rt::Ref<GxBasic>(v.as<GxBasic>()); }
}  // namespace

// The size goes through set_maxSize, so a negative one counts as its absolute value: -10 caps at
// 10.
void GxGroup::construct(int32_t size) {
  length = 0;
  _marker = 0;
  GxBasic::construct();
  members.emplace();
  set_maxSize(absInt(size));
  gxType = KIND_GROUP;
}

int32_t GxGroup::set_maxSize(int32_t size) {
  maxSize = absInt(size);
  if (_marker >= maxSize) _marker = 0;
  if (maxSize == 0 || !members || maxSize >= length) return maxSize;
  // With length 5 and a new cap of 3, slots 3 and 4 are announced and destroyed while still in the
  // list, then cut off in one go. A listener or a member's destroy may clear or destroy this
  // group, so the bounds are read anew at each slot.
  for (int32_t i = maxSize;; ++i) {
    if (!members || i >= length || size_t(i) >= members->size()) break;
    rt::Ref<GxBasic> m = (*members)[size_t(i)];
    if (!m) continue;
    if (_memberRemoved) dispatchRemoved(m);
    m->destroy();
  }
  if (members) {
    GxArrayUtil::setLength(*members, maxSize);
    length = int32_t(members->size());
  }
  return maxSize;
}

rt::Ref<GxSignal1> GxGroup::get_memberAdded() {
  if (!_memberAdded) _memberAdded = rt::New<GxSignal1>();
  return _memberAdded;
}

rt::Ref<GxSignal1> GxGroup::get_memberRemoved() {
  if (!_memberRemoved) _memberRemoved = rt::New<GxSignal1>();
  return _memberRemoved;
}

void GxGroup::dispatchAdded(const rt::Ref<GxBasic>& object) {
  // The local reference keeps the signal alive while it dispatches, even if a listener destroys
  // the group and so empties the field.
  if (rt::Ref<GxSignal1> s = _memberAdded) s->dispatch1(rt::Value(object));
}

void GxGroup::dispatchRemoved(const rt::Ref<GxBasic>& object) {
  if (rt::Ref<GxSignal1> s = _memberRemoved) s->dispatch1(rt::Value(object));
}

int32_t GxGroup::indexOf(const GxBasic* object) const {
  if (!members || !object) return -1;
  for (size_t i = 0; i < members->size(); ++i)
    if ((*members)[i].get() == object) return int32_t(i);
  return -1;
}

GxBasic* GxGroup::memberAt(int32_t index) const {
  if (!members || index < 0 || size_t(index) >= members->size()) return nullptr;
  return (*members)[size_t(index)].get();
}

rt::Ref<GxBasic> GxGroup::add(rt::Ref<GxBasic> object) {
  if (!object || !members) return object;
  // One walk over the slots finds both a slot already holding the object and
  // the first empty one (two walks made filling a large group quadratic
  // twice over). An object this argument alone holds is in no slot, since
  // every slot counts what it holds: then only the empty slot is looked for.
  const GxBasic* o = object.get();
  const bool heldElsewhere = object->refCount() > 1;
  const Members& slots = *members;
  const size_t counted = length > 0 ? std::min(slots.size(), size_t(length)) : 0;
  int32_t hole = -1;
  // With slots A, empty, B, a new object held only here stops the walk at slot 1; one held
  // elsewhere goes on to the end, as it might sit in a later slot.
  for (size_t i = 0, end = heldElsewhere ? slots.size() : counted; i < end; ++i) {
    const GxBasic* m = slots[i].get();
    if (heldElsewhere && m == o) return object;
    if (!m && hole < 0 && i < counted) {
      hole = int32_t(i);
      if (!heldElsewhere) break;
    }
  }
  // Filling a hole leaves length as it is, because empty slots are already counted, and it works
  // in a full group too: the cap is tested only when the list would grow.
  if (hole >= 0) {
    (*members)[size_t(hole)] = object;
  } else {
    if (full()) return object;
    members->push_back(object);
    length = rt::wrapAdd(length, 1);
  }
  dispatchAdded(object);
  return object;
}

rt::Ref<GxBasic> GxGroup::insert(int32_t position, rt::Ref<GxBasic> object) {
  if (!object || !members) return object;
  if (indexOf(object.get()) >= 0) return object;
  if (position >= 0 && position < length && size_t(position) < members->size() && !(*members)[size_t(position)]) {
    (*members)[size_t(position)] = object;
  } else {
    if (full()) return object;
    // A position past the end appends; a negative one counts from the end.
    int64_t at = position;
    const int64_t n = int64_t(members->size());
    // With 4 slots, -1 becomes 3 and lands before the last one, while -9 is held at 0.
    if (at < 0) at = at + n < 0 ? 0 : at + n;
    if (at > n) at = n;
    members->insert(members->begin() + at, object);
    length = rt::wrapAdd(length, 1);
  }
  dispatchAdded(object);
  return object;
}

// Without splice the slot stays as a hole: later members keep their positions, length is unchanged
// and a following add can reuse it. The by-value parameter keeps the object alive until the
// listeners have been told, even if the slot held the last other reference.
rt::Ref<GxBasic> GxGroup::remove(rt::Ref<GxBasic> object, bool splice) {
  if (!members) return nullptr;
  int32_t index = indexOf(object.get());
  if (index < 0) return nullptr;
  if (splice) {
    members->erase(members->begin() + index);
    length = rt::wrapSub(length, 1);
  } else {
    (*members)[size_t(index)] = nullptr;
  }
  dispatchRemoved(object);
  return object;
}

rt::Ref<GxBasic> GxGroup::replace(rt::Ref<GxBasic> oldObject, rt::Ref<GxBasic> newObject) {
  int32_t index = indexOf(oldObject.get());
  if (index < 0) return nullptr;
  (*members)[size_t(index)] = newObject;
  dispatchRemoved(oldObject);
  dispatchAdded(newObject);
  return newObject;
}

void GxGroup::clear() {
  // Done before listeners run, so a walk already under way finds no more slots; the loop below
  // therefore goes by the list's size instead.
  length = 0;
  if (_memberRemoved && members) {
    for (size_t i = 0; members && i < members->size(); ++i) {
      rt::Ref<GxBasic> m = (*members)[i];
      if (m) dispatchRemoved(m);
    }
  }
  if (members) GxArrayUtil::clearArray(&*members);
  // A listener may have added while the slots were let go: the list is empty
  // now, and so is the count.
  length = 0;
}

// An uncapped group reuses the first fitting member whose exists is false and creates one when
// there is none. A capped group creates until length reaches the cap, without looking for reusable
// members, then hands out its slots in turn: with maxSize 3, slots 0, 1, 2, then 0 again. In that
// turn the class, the factory and force play no part, the member may still be in use, and an empty
// slot gives null.
rt::Ref<GxBasic> GxGroup::recycle(const rt::Value& objectClass, const rt::Ref<rt::Function>& objectFactory, bool force,
                                  bool revive) {
  if (maxSize > 0) {
    if (length >= maxSize) {
      rt::Ref<GxBasic> m(memberAt(_marker));
      _marker = rt::wrapAdd(_marker, 1);
      if (_marker >= maxSize) _marker = 0;
      if (m && revive) m->revive();
      return m;
    }
    return recycleCreateObject(objectClass, objectFactory);
  }
  rt::Ref<GxBasic> m = getFirstAvailable(objectClass, force);
  if (m) {
    if (revive) m->revive();
    return m;
  }
  return recycleCreateObject(objectClass, objectFactory);
}

// The factory wins when both are given. The local reference makes add search all slots, so an
// object the factory has already put into this group is not added twice.
rt::Ref<GxBasic> GxGroup::recycleCreateObject(const rt::Value& objectClass,
                                              const rt::Ref<rt::Function>& objectFactory) {
  rt::Ref<GxBasic> object;
  if (objectFactory) object = asBasic(rt::call(rt::Value(objectFactory), rt::Args()));
  else if (!objectClass.isNull()) object = asBasic(rt::createInstance(objectClass, rt::Args()));
  else return nullptr;
  if (object) add(object);
  return object;
}

template <class Pred>
rt::Ref<GxBasic> GxGroup::findFirst(Pred pred) const {
  if (!members) return nullptr;
  for (int32_t i = 0; i < length && size_t(i) < members->size(); ++i) {
    const rt::Ref<GxBasic>& m = (*members)[size_t(i)];
    if (m && pred(*m)) return m;
  }
  return nullptr;
}

template <class Pred>
int32_t GxGroup::count(Pred pred) const {
  if (!members) return -1;
  // Stays -1 until a member turns up: empty slots alone give -1, while members of which none match
  // give 0.
  int32_t n = -1;
  for (int32_t i = 0; i < length && size_t(i) < members->size(); ++i) {
    const rt::Ref<GxBasic>& m = (*members)[size_t(i)];
    if (!m) continue;
    if (n < 0) n = 0;
    if (pred(*m)) ++n;
  }
  return n;
}

// Without force a member of a subclass fits as well; with force the class name must match exactly,
// which is why force without a class finds nothing.
rt::Ref<GxBasic> GxGroup::getFirstAvailable(const rt::Value& objectClass, bool force) const {
  const bool hasClass = !objectClass.isNull();
  if (force && !hasClass) return nullptr;
  const std::string className = hasClass ? rt::getClassName(objectClass) : std::string();
  return findFirst([&](const GxBasic& m) {
    if (m.exists) return false;
    if (!hasClass) return true;
    rt::Value v(const_cast<GxBasic*>(&m));
    if (!rt::isOfType(v, objectClass)) return false;
    return !force || m.classInfo().name() == className;
  });
}

int32_t GxGroup::getFirstNull() const {
  if (!members) return -1;
  for (int32_t i = 0; i < length && size_t(i) < members->size(); ++i)
    if (!(*members)[size_t(i)]) return i;
  return -1;
}

rt::Ref<GxBasic> GxGroup::getFirstExisting() const {
  return findFirst([](const GxBasic& m) { return m.exists; });
}
rt::Ref<GxBasic> GxGroup::getFirstAlive() const {
  return findFirst([](const GxBasic& m) { return m.exists && m.alive; });
}
rt::Ref<GxBasic> GxGroup::getFirstDead() const {
  return findFirst([](const GxBasic& m) { return !m.alive; });
}
int32_t GxGroup::countLiving() const {
  return count([](const GxBasic& m) { return m.exists && m.alive; });
}
int32_t GxGroup::countDead() const {
  return count([](const GxBasic& m) { return !m.alive; });
}

rt::Ref<GxBasic> GxGroup::getRandom(int32_t startIndex, int32_t endValue) const {
  if (!members || !GxG::random) return nullptr;
  if (startIndex < 0) startIndex = 0;
  if (endValue <= 0) endValue = length;
  const rt::Ref<GxBasic>* picked = GxG::random->getObject(*members, nullptr, startIndex, endValue);
  return picked ? *picked : nullptr;
}

// With recurseAll nested groups are entered whether or not they are selected themselves, which
// forEachOfType needs: a group of another class may hold members of the wanted one. Without it an
// unselected group closes off its whole content, so forEachAlive skips living members of a dead
// group, and forEachDead skips dead members of a living one.
template <class Pred>
void GxGroup::walkCalling(const rt::Ref<rt::Function>& function, bool recurse, Pred pred, bool recurseAll) {
  const rt::Value f(function);
  walkMembers([&](GxBasic& m) {
    const bool selected = pred(m);
    if (recurse && (recurseAll || selected)) {
      if (rt::Ref<GxGroup> inner = resolveGroup(rt::Ref<GxBasic>(&m)))
        inner->walkCalling(function, recurse, pred, recurseAll);
    }
    if (selected) rt::call(f, {rt::Value(&m)});
  });
}

void GxGroup::forEach(const rt::Ref<rt::Function>& function, bool recurse) {
  walkCalling(function, recurse, [](const GxBasic&) { return true; }, true);
}
void GxGroup::forEachAlive(const rt::Ref<rt::Function>& function, bool recurse) {
  walkCalling(function, recurse, [](const GxBasic& m) { return m.exists && m.alive; }, false);
}
void GxGroup::forEachDead(const rt::Ref<rt::Function>& function, bool recurse) {
  walkCalling(function, recurse, [](const GxBasic& m) { return !m.alive; }, false);
}
void GxGroup::forEachExists(const rt::Ref<rt::Function>& function, bool recurse) {
  walkCalling(function, recurse, [](const GxBasic& m) { return m.exists; }, false);
}
void GxGroup::forEachOfType(const rt::Value& objectClass, const rt::Ref<rt::Function>& function, bool recurse) {
  walkCalling(
      function, recurse, [&](GxBasic& m) { return rt::isOfType(rt::Value(&m), objectClass); }, true);
}

rt::Ref<GxTypedGroupIterator> GxGroup::iterator(const rt::Ref<rt::Function>& filter) {
  return rt::New<GxTypedGroupIterator>(rt::Ref<GxGroup>(this), filter);
}

void GxGroup::sort(const rt::Ref<rt::Function>& function, int32_t order) {
  if (!members) return;
  // The comparison is outside code: it may raise or change the group, so the
  // slots are sorted in a copy that replaces the list only when it is done.
  Members sorted = *members;
  const rt::Value f(function);
  rt::stableSort(sorted, [&](const rt::Ref<GxBasic>& a, const rt::Ref<GxBasic>& b) {
    return rt::fromValue<int32_t>(rt::call(f, {rt::Value(order), rt::Value(a), rt::Value(b)}));
  });
  // If the comparison made the list grow or shrink, the sorted copy no longer fits and is dropped,
  // leaving the order as it was.
  if (members && members->size() == sorted.size()) *members = std::move(sorted);
}

void GxGroup::update(double elapsed) {
  walkMembersFor(Walk::UPDATE, [elapsed](GxBasic& m) {
    // The flags are read when the member's turn comes, so one that an earlier member switched off
    // in this step is passed over.
    if (m.exists && m.active) m.update(elapsed);
  });
}

void GxGroup::draw() {
  // The previous default is saved before the swap and put back by the destructor, so nested groups
  // unwind in reverse order. When get_cameras gives null, the default stays as the enclosing draw
  // left it.
  struct Restore {
    rt::Ref<rt::Array> saved;
    ~Restore() { GxCamera::_defaultCameras = std::move(saved); }
  } restore{GxCamera::_defaultCameras};
  if (rt::Ref<rt::Array> own = get_cameras()) GxCamera::_defaultCameras = std::move(own);
  walkMembersFor(Walk::DRAW, [](GxBasic& m) {
    if (m.exists && m.visible) m.draw();
  });
}

void GxGroup::kill() {
  walkMembers([](GxBasic& m) {
    if (m.exists) m.kill();
  });
  GxBasic::kill();
}

// Every member whose exists is false is revived, so this also brings back members that were killed
// singly before the group was.
void GxGroup::revive() {
  walkMembers([](GxBasic& m) {
    if (!m.exists) m.revive();
  });
  GxBasic::revive();
}

// The signals are let go before the members are destroyed, so a member that takes itself out of
// the group meanwhile is not announced. The list goes last because the walk needs it. length keeps
// its value, so code must test members before relying on it.
void GxGroup::destroy() {
  GxBasic::destroy();
  if (_memberAdded) _memberAdded->destroy();
  if (_memberRemoved) _memberRemoved->destroy();
  _memberAdded = nullptr;
  _memberRemoved = nullptr;
  walkMembers([](GxBasic& m) { m.destroy(); });
  members.reset();
}

rt::Ref<GxGroup> GxGroup::resolveGroup(const rt::Ref<GxBasic>& objectOrGroup) {
  if (!objectOrGroup) return nullptr;
  if (objectOrGroup->gxType == KIND_GROUP) return rt::Ref<GxGroup>(dynamic_cast<GxGroup*>(objectOrGroup.get()));
  if (objectOrGroup->gxType == KIND_SPRITE_GROUP) {
    // The sprite group keeps its members in an inner group, its field "group".
    rt::Value inner = rt::field(rt::Value(objectOrGroup), "group");
    return rt::Ref<GxGroup>(inner.as<GxGroup>());
  }
  return nullptr;
}

bool GxGroup::overlaps(const rt::Ref<rt::Function>& callback, const rt::Ref<GxGroup>& group, double x, double y,
                       bool inScreenSpace, const rt::Value& camera) {
  if (!group) return false;
  const rt::Value f(callback);
  bool hit = false;
  // Written out because walkMembers has no way to stop early. The bounds are read again each time,
  // as the callback may change the group, and a group without members answers false.
  for (int32_t i = 0; !hit; ++i) {
    if (!group->members || i >= group->length || size_t(i) >= group->members->size()) break;
    rt::Ref<GxBasic> m = (*group->members)[size_t(i)];
    if (!m) continue;
    hit = rt::fromValue<bool>(
        rt::call(f, {rt::Value(m), rt::Value(x), rt::Value(y), rt::Value(inScreenSpace), camera}));
  }
  return hit;
}

// Makes the group usable by name. maxSize is registered with set_maxSize as its setter, so writing
// the field trims the group just as the C++ call does. The default arguments in braces repeat
// those of the header and must be kept in step with them.
GX_DEFINE_CLASS(GxGroup, "gx.group.GxTypedGroup") {
  c.field("members", &GxGroup::members)
      .field("maxSize", &GxGroup::maxSize, &GxGroup::set_maxSize)
      .field("length", &GxGroup::length)
      .property("memberAdded", &GxGroup::get_memberAdded)
      .property("memberRemoved", &GxGroup::get_memberRemoved)
      .field("_memberAdded", &GxGroup::_memberAdded)
      .field("_memberRemoved", &GxGroup::_memberRemoved)
      .field("_marker", &GxGroup::_marker)
      .method("set_maxSize", &GxGroup::set_maxSize)
      .method("get_memberAdded", &GxGroup::get_memberAdded)
      .method("get_memberRemoved", &GxGroup::get_memberRemoved)
      .method("add", &GxGroup::add)
      .method("insert", &GxGroup::insert)
      .method("remove", &GxGroup::remove, {rt::Value(), false})
      .method("replace", &GxGroup::replace)
      .method("clear", &GxGroup::clear)
      .method("recycle", &GxGroup::recycle, {rt::Value(), rt::Value(), false, true})
      .method("recycleCreateObject", &GxGroup::recycleCreateObject)
      .method("getFirstAvailable", &GxGroup::getFirstAvailable, {rt::Value(), false})
      .method("getFirstNull", &GxGroup::getFirstNull)
      .method("getFirstExisting", &GxGroup::getFirstExisting)
      .method("getFirstAlive", &GxGroup::getFirstAlive)
      .method("getFirstDead", &GxGroup::getFirstDead)
      .method("countLiving", &GxGroup::countLiving)
      .method("countDead", &GxGroup::countDead)
      .method("getRandom", &GxGroup::getRandom, {0, 0})
      .method("forEach", &GxGroup::forEach, {rt::Value(), false})
      .method("forEachAlive", &GxGroup::forEachAlive, {rt::Value(), false})
      .method("forEachDead", &GxGroup::forEachDead, {rt::Value(), false})
      .method("forEachExists", &GxGroup::forEachExists, {rt::Value(), false})
      .method("forEachOfType", &GxGroup::forEachOfType, {rt::Value(), rt::Value(), false})
      .method("iterator", &GxGroup::iterator)
      .method("sort", &GxGroup::sort, {rt::Value(), GxSort::ASCENDING})
      .method("update", &GxGroup::update)
      .method("draw", &GxGroup::draw)
      .method("kill", &GxGroup::kill)
      .method("revive", &GxGroup::revive)
      .method("destroy", &GxGroup::destroy)
      .staticMethod("resolveGroup", &GxGroup::resolveGroup)
      .staticMethod("overlaps", &GxGroup::overlaps)
      .constructor<int32_t>({0});
}

}  // namespace gx
