#pragma once
// Class records: one per class and per interface, registered under the
// qualified name (package path and class name joined by dots). A record holds
// the base class, the interfaces, the members in declaration order, the
// statics, and the factories for createInstance and createEmptyInstance.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Value.h"

namespace rt {

class ClassInfo;

enum class MemberKind : uint8_t {
  Field,     // stored field, optionally with its own getter and setter
  Property,  // accessors without storage of their own
  Method,
};

struct MemberInfo {
  std::string name;
  MemberKind kind = MemberKind::Field;
  bool listed = true;  // appears in fields(); function-typed fields do not
  const ClassInfo* owner = nullptr;
  std::function<Value(Object&)> load;                        // plain read of storage
  std::function<void(Object&, const Value&)> store;          // plain write, converted
  std::function<Value(Object&)> getter;                      // accessor read
  std::function<Value(Object&, const Value&)> setter;        // accessor write, yields result
  std::function<Value(Object&, Args)> invoke;                // methods
};

struct StaticInfo {
  std::string name;
  bool isMethod = false;
  std::function<Value()> load;                     // plain read of storage (none: a property)
  std::function<void(const Value&)> store;         // plain write
  std::function<Value()> getter;                   // accessor read
  std::function<Value(const Value&)> setter;       // accessor write, yields result
  std::function<Value(Args)> invoke;
};

class ClassInfo {
 public:
  using Factory = std::function<Ref<Object>(Args)>;
  using EmptyFactory = std::function<Ref<Object>()>;

  ClassInfo(std::string qualifiedName, const ClassInfo* base, bool isInterface);

  const std::string& name() const { return name_; }
  const std::string& simpleName() const { return simpleName_; }
  const ClassInfo* base() const { return base_; }
  bool isInterface() const { return isInterface_; }
  const std::vector<const ClassInfo*>& interfaces() const { return interfaces_; }

  // Own members in declaration order.
  const std::deque<MemberInfo>& ownMembers() const { return members_; }
  // Own member names that the class record lists (stored fields and methods).
  std::vector<std::string> memberNames() const;
  // Stored statics and static methods, in declaration order.
  std::vector<std::string> staticNames() const;
  // Every static in declaration order, class-wide properties included.
  const std::deque<StaticInfo>& ownStatics() const { return statics_; }
  // The member answering a name: the class's own, then its base's, and so on.
  const MemberInfo* findMember(std::string_view name) const;
  const StaticInfo* findStatic(std::string_view name) const;
  // Instance field names: own listed fields in declaration order, then the base's.
  const std::vector<std::string>& fieldNames() const { return fieldNames_; }

  // True for the class itself, every base class and every interface that the
  // class or a base declares (and the interfaces those extend).
  bool isSubclassOf(const ClassInfo& other) const;

  bool canCreate() const { return bool(factory_); }
  Ref<Object> create(Args args) const;
  Ref<Object> createEmpty() const;
  // The class value of this record (shared).
  const Value& value() const { return value_; }

  // Building, used by ClassBuilder.
  MemberInfo& addMember(MemberInfo m);
  StaticInfo& addStatic(StaticInfo s);
  StaticInfo& lastStatic() { return statics_.back(); }
  void addInterface(const ClassInfo* i) { interfaces_.push_back(i); }
  void setFactory(Factory f) { factory_ = std::move(f); }
  void setEmptyFactory(EmptyFactory f) { emptyFactory_ = std::move(f); }
  void seal();
  // Rebuilds the static look-up after statics were added to a sealed record.
  void resealStatics();

  // The hidden root record answered by objects of no registered class.
  static const ClassInfo& root();

 private:
  std::string name_;
  std::string simpleName_;
  const ClassInfo* base_;
  bool isInterface_;
  std::vector<const ClassInfo*> interfaces_;
  std::deque<MemberInfo> members_;
  std::deque<StaticInfo> statics_;
  std::unordered_map<std::string_view, const MemberInfo*> lookup_;
  std::unordered_map<std::string_view, const StaticInfo*> staticLookup_;
  std::vector<std::string> fieldNames_;
  Factory factory_;
  EmptyFactory emptyFactory_;
  Value value_;
};

// The value a class record is seen as at run time.
class ClassValue final : public Object {
 public:
  void construct(const ClassInfo* info) { info_ = info; }
  ObjectKind kind() const override { return ObjectKind::ClassValue; }
  const ClassInfo* info() const { return info_; }
  std::string toString() const override { return info_ ? info_->name() : "null"; }

 private:
  const ClassInfo* info_ = nullptr;
};

}  // namespace rt
