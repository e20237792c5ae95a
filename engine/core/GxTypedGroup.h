#pragma once
// The ordered container of basic objects that every scene is built from. A
// group is itself a basic object, so groups nest; it updates and draws its
// members, recycles dead members, can be capped in size, tells listeners
// when members come and go, and offers search, count, walks and sorting.
//
// GxGroup is the group over GxBasic members ("gx.group.GxTypedGroup" by
// name); GxTypedGroup<T> is its typed face for members of a subclass T. The
// face adds no state and has no class record of its own: by name every group
// is a "gx.group.GxTypedGroup".
//
// Walks tolerate change: every walk goes by index and reads the member list
// and length again before each step, and holds the member by a reference
// while it is called. A member added during a walk is visited, an empty
// slot is skipped, a member spliced out passes one member over, and clear
// or destroy of the group ends the walk. After destroy the group has no
// member list: remove answers null, add and insert return their argument
// unadded, walks do nothing and the counts give -1.
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/GxBasic.h"
#include "engine/util/GxSignal.h"
#include "engine/util/GxSort.h"
#include "runtime/Function.h"
#include "runtime/Sort.h"

namespace gx {

class GxTypedGroupIterator;

class GxGroup : public GxBasic {
  GX_CLASS(GxGroup, GxBasic)
 public:
  using Members = std::vector<rt::Ref<GxBasic>>;

  // Member slots in update and draw order; empty slots are null. Absent
  // after destroy.
  std::optional<Members> members;
  int32_t maxSize = 0;  // 0: no cap
  int32_t length = 0;   // slots in use, empty ones below the highest counted

  void construct(int32_t maxSize = 0);

  // Shrinking below length dispatches memberRemoved for, then destroys, each
  // member past the new cap.
  int32_t set_maxSize(int32_t size);
  rt::Ref<GxSignal1> get_memberAdded();
  rt::Ref<GxSignal1> get_memberRemoved();

  // All return their argument (remove: null when it was not a member).
  rt::Ref<GxBasic> add(rt::Ref<GxBasic> object);
  rt::Ref<GxBasic> insert(int32_t position, rt::Ref<GxBasic> object);
  rt::Ref<GxBasic> remove(rt::Ref<GxBasic> object, bool splice = false);
  // newObject, or null when oldObject is not a member.
  rt::Ref<GxBasic> replace(rt::Ref<GxBasic> oldObject, rt::Ref<GxBasic> newObject);
  // Lets go of every member (memberRemoved for each); destroys none.
  void clear();

  // objectClass: a class value or null; objectFactory: a function giving
  // the new object, or null.
  rt::Ref<GxBasic> recycle(const rt::Value& objectClass = {}, const rt::Ref<rt::Function>& objectFactory = nullptr,
                           bool force = false, bool revive = true);

  rt::Ref<GxBasic> getFirstAvailable(const rt::Value& objectClass = {}, bool force = false) const;
  int32_t getFirstNull() const;
  rt::Ref<GxBasic> getFirstExisting() const;
  rt::Ref<GxBasic> getFirstAlive() const;
  rt::Ref<GxBasic> getFirstDead() const;
  // -1 when the group holds no member at all.
  int32_t countLiving() const;
  int32_t countDead() const;
  rt::Ref<GxBasic> getRandom(int32_t startIndex = 0, int32_t endValue = 0) const;

  // function(member) for each member; recurse walks nested groups first.
  void forEach(const rt::Ref<rt::Function>& function, bool recurse = false);
  void forEachAlive(const rt::Ref<rt::Function>& function, bool recurse = false);
  void forEachDead(const rt::Ref<rt::Function>& function, bool recurse = false);
  void forEachExists(const rt::Ref<rt::Function>& function, bool recurse = false);
  void forEachOfType(const rt::Value& objectClass, const rt::Ref<rt::Function>& function, bool recurse = false);
  rt::Ref<GxTypedGroupIterator> iterator(const rt::Ref<rt::Function>& filter = nullptr);

  // Stable sort of every slot, empty ones passed as null; function(order, a,
  // b) below 0 puts a first.
  void sort(const rt::Ref<rt::Function>& function, int32_t order = GxSort::ASCENDING);
  // The same with a C++ comparison cmp(order, const GxBasic*, const
  // GxBasic*), which must not change the group.
  template <class Cmp>
  void sortWith(Cmp cmp, int32_t order = GxSort::ASCENDING) {
    if (!members) return;
    rt::stableSort(*members, [&](const rt::Ref<GxBasic>& a, const rt::Ref<GxBasic>& b) {
      return int32_t(cmp(order, a.get(), b.get()));
    });
  }

  void update(double elapsed) override;
  // Members without cameras of their own draw into the group's cameras: the
  // shared default list is swapped for the group's while they draw, and put
  // back afterwards (also when a member's draw raises).
  void draw() override;
  void kill() override;
  void revive() override;
  void destroy() override;

  // The slot's member (null for an empty slot or an index outside the list).
  GxBasic* memberAt(int32_t index) const;
  // Calls step(member) for each non-empty slot, by the walk rules above.
  template <class F>
  void walkMembers(F&& step) {
    for (int32_t i = 0;; ++i) {
      if (!members || i >= length || size_t(i) >= members->size()) return;
      prefetchMember(size_t(i) + kPrefetchAhead);
      rt::Ref<GxBasic> m = (*members)[size_t(i)];
      if (m) step(*m);
    }
  }

  // The group an object stands for: itself when tagged as a group, the inner
  // group of a sprite group, else null.
  static rt::Ref<GxGroup> resolveGroup(const rt::Ref<GxBasic>& objectOrGroup);

  // callback(member, x, y, inScreenSpace, camera) for each member until one
  // answers true.
  static bool overlaps(const rt::Ref<rt::Function>& callback, const rt::Ref<GxGroup>& group, double x, double y,
                       bool inScreenSpace, const rt::Value& camera);

 protected:
  // Members are separate heap objects, and a step of a large group mostly
  // waits on memory: the walk asks for the object a few slots ahead early
  // (the other walks: the first 20 lines, about a sprite's whole block;
  // asking for the first 12 alone left a 10,000-sprite scene waiting on the
  // rest, 5 ms a frame against 3). Farther ahead is slower: the lines asked
  // for crowd out those in use.
  static constexpr size_t kPrefetchAhead = 4;
  void prefetchMember(size_t slot) const {
    if (slot >= members->size()) return;
    if (const GxBasic* m = (*members)[slot].get()) m->askBlock();
  }
  // The walks of update and draw, which touch only some of a member's
  // lines, and different ones: the member names them itself (askAhead), so
  // its object's first line, which that call reads, is asked for twice as
  // far ahead; halfway, when those lines have come, it asks for the objects
  // it reads through them (askThrough: a sprite's current animation, whose
  // miss in each walk cost a 10,000-sprite scene more than its own lines).
  static constexpr size_t kThroughAhead = kPrefetchAhead / 2;
  template <class F>
  void walkMembersFor(Walk walk, F&& step) {
    for (int32_t i = 0;; ++i) {
      if (!members || i >= length || size_t(i) >= members->size()) return;
      askAheadOf(size_t(i), walk);
      rt::Ref<GxBasic> m = (*members)[size_t(i)];
      if (m) step(*m);
    }
  }
  void askAheadOf(size_t slot, Walk walk) const {
    const size_t size = members->size();
    if (slot + 2 * kPrefetchAhead < size) {
      if (const GxBasic* far = (*members)[slot + 2 * kPrefetchAhead].get()) __builtin_prefetch(far);
    }
    if (slot + kPrefetchAhead < size) {
      if (const GxBasic* near = (*members)[slot + kPrefetchAhead].get()) near->askAhead(walk);
    }
    if (slot + kThroughAhead < size) {
      if (const GxBasic* next = (*members)[slot + kThroughAhead].get()) next->askThrough(walk);
    }
  }

 private:
  rt::Ref<GxSignal1> _memberAdded;    // made by the first read of memberAdded
  rt::Ref<GxSignal1> _memberRemoved;  // made by the first read of memberRemoved
  int32_t _marker = 0;                // next slot a full, capped group recycles

  rt::Ref<GxBasic> recycleCreateObject(const rt::Value& objectClass = {},
                                       const rt::Ref<rt::Function>& objectFactory = nullptr);
  int32_t indexOf(const GxBasic* object) const;
  void dispatchAdded(const rt::Ref<GxBasic>& object);
  void dispatchRemoved(const rt::Ref<GxBasic>& object);
  bool full() const { return maxSize > 0 && length >= maxSize; }
  template <class Pred>
  rt::Ref<GxBasic> findFirst(Pred pred) const;
  template <class Pred>
  int32_t count(Pred pred) const;
  template <class Pred>
  void walkCalling(const rt::Ref<rt::Function>& function, bool recurse, Pred pred, bool recurseAll);
};

// The typed face of a group's queries and walks, for the classes that answer
// them for a group of T: the typed group itself and the sprite group, over
// the group it owns (Self::innerGroup(), null once it is destroyed: then a
// query answers none, a count 0, getFirstNull -1, and a walk does nothing).
// A member put in as another class through the untyped group reads as null.
template <class Self, class T, class Base>
class GxGroupFace : public Base {
 public:
  rt::Ref<T> replace(rt::Ref<T> oldObject, rt::Ref<T> newObject) {
    auto* g = this->inner();
    return g ? as(g->replace(std::move(oldObject), std::move(newObject))) : nullptr;
  }
  rt::Ref<T> recycle(const rt::Value& objectClass = {}, const rt::Ref<rt::Function>& objectFactory = nullptr,
                     bool force = false, bool revive = true) {
    auto* g = this->inner();
    return g ? as(g->recycle(objectClass, objectFactory, force, revive)) : nullptr;
  }
  void sort(const rt::Ref<rt::Function>& function, int32_t order = GxSort::ASCENDING) {
    if (auto* g = this->inner()) g->sort(function, order);
  }
  void clear() {
    if (auto* g = this->inner()) g->clear();
  }

  rt::Ref<T> getFirstAvailable(const rt::Value& objectClass = {}, bool force = false) const {
    auto* g = this->inner();
    return g ? as(g->getFirstAvailable(objectClass, force)) : nullptr;
  }
  int32_t getFirstNull() const {
    auto* g = this->inner();
    return g ? g->getFirstNull() : -1;
  }
  rt::Ref<T> getFirstExisting() const {
    auto* g = this->inner();
    return g ? as(g->getFirstExisting()) : nullptr;
  }
  rt::Ref<T> getFirstAlive() const {
    auto* g = this->inner();
    return g ? as(g->getFirstAlive()) : nullptr;
  }
  rt::Ref<T> getFirstDead() const {
    auto* g = this->inner();
    return g ? as(g->getFirstDead()) : nullptr;
  }
  int32_t countLiving() const {
    auto* g = this->inner();
    return g ? g->countLiving() : 0;
  }
  int32_t countDead() const {
    auto* g = this->inner();
    return g ? g->countDead() : 0;
  }
  rt::Ref<T> getRandom(int32_t startIndex = 0, int32_t endValue = 0) const {
    auto* g = this->inner();
    return g ? as(g->getRandom(startIndex, endValue)) : nullptr;
  }

  void forEach(const rt::Ref<rt::Function>& function, bool recurse = false) {
    if (auto* g = this->inner()) g->forEach(function, recurse);
  }
  void forEachAlive(const rt::Ref<rt::Function>& function, bool recurse = false) {
    if (auto* g = this->inner()) g->forEachAlive(function, recurse);
  }
  void forEachDead(const rt::Ref<rt::Function>& function, bool recurse = false) {
    if (auto* g = this->inner()) g->forEachDead(function, recurse);
  }
  void forEachExists(const rt::Ref<rt::Function>& function, bool recurse = false) {
    if (auto* g = this->inner()) g->forEachExists(function, recurse);
  }
  void forEachOfType(const rt::Value& objectClass, const rt::Ref<rt::Function>& function, bool recurse = false) {
    if (auto* g = this->inner()) g->forEachOfType(objectClass, function, recurse);
  }
  // A caller includes GxTypedGroupIterator.h (which includes this header).
  rt::Ref<GxTypedGroupIterator> iterator(const rt::Ref<rt::Function>& filter = nullptr) {
    auto* g = this->inner();
    return g ? g->iterator(filter) : nullptr;
  }

 protected:
  static rt::Ref<T> as(const rt::Ref<GxBasic>& o) { return rt::Ref<T>(dynamic_cast<T*>(o.get())); }

 private:
  // The group's own functions answer (GxGroup's are not virtual: a call
  // through the pointer never comes back here).
  GxGroup* inner() {
    if constexpr (std::is_base_of_v<GxGroup, Base>) return this;
    else return static_cast<Self*>(this)->innerGroup();
  }
  const GxGroup* inner() const {
    if constexpr (std::is_base_of_v<GxGroup, Base>) return this;
    else return static_cast<const Self*>(this)->innerGroup();
  }
};

// The typed face of a group whose members are T.
template <class T>
class GxTypedGroup : public GxGroupFace<GxTypedGroup<T>, T, GxGroup> {
  using Face = GxGroupFace<GxTypedGroup<T>, T, GxGroup>;

 public:
  rt::Ref<T> add(rt::Ref<T> object) { return Face::as(GxGroup::add(std::move(object))); }
  rt::Ref<T> insert(int32_t position, rt::Ref<T> object) {
    return Face::as(GxGroup::insert(position, std::move(object)));
  }
  rt::Ref<T> remove(rt::Ref<T> object, bool splice = false) {
    return Face::as(GxGroup::remove(std::move(object), splice));
  }
  T* memberAt(int32_t index) const { return dynamic_cast<T*>(GxGroup::memberAt(index)); }
  // cmp(order, const T*, const T*), for instance GxSort::byY<T>. A member
  // that is not a T is passed as null, like an empty slot.
  template <class Cmp>
  void sortWith(Cmp cmp, int32_t order = GxSort::ASCENDING) {
    GxGroup::sortWith(
        [&](int32_t o, const GxBasic* a, const GxBasic* b) {
          return cmp(o, dynamic_cast<const T*>(a), dynamic_cast<const T*>(b));
        },
        order);
  }
  // step(T&) for each member that is a T.
  template <class F>
  void walkMembers(F&& step) {
    GxGroup::walkMembers([&](GxBasic& m) {
      if (T* t = dynamic_cast<T*>(&m)) step(*t);
    });
  }
};

}  // namespace gx
