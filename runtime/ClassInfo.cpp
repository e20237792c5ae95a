/*
 * Fills a class record in two phases, then answers questions about it. Members and statics go in
 * first; seal() then builds the hash look-ups, merges in what the base offers and creates the
 * shared class value. The maps are keyed on views of the stored names and point into the deques,
 * so entries must stay in place and keep their names. Until seal() runs, findMember() and
 * findStatic() find nothing.
 */
#include "runtime/ClassInfo.h"

namespace rt {

ClassInfo::ClassInfo(std::string qualifiedName, const ClassInfo* base, bool isInterface)
    : name_(std::move(qualifiedName)), base_(base), isInterface_(isInterface) {
  // "ui.menu.Button" gives "Button"; a name without a dot is kept whole.
  auto dot = name_.rfind('.');
  simpleName_ = dot == std::string::npos ? name_ : name_.substr(dot + 1);
}

MemberInfo& ClassInfo::addMember(MemberInfo m) {
  m.owner = this;
  // A deque's push_back leaves references to earlier elements valid, so pointers held in the
  // look-ups survive later additions.
  members_.push_back(std::move(m));
  return members_.back();
}

StaticInfo& ClassInfo::addStatic(StaticInfo s) {
  statics_.push_back(std::move(s));
  return statics_.back();
}

void ClassInfo::seal() {
  // Own names answer first, then the base's (already sealed: bases build first).
  if (base_) lookup_ = base_->lookup_;
  // Replaces an inherited entry of the same name, which is how an override wins.
  for (const auto& m : members_) lookup_[m.name] = &m;
  // The base's statics are not merged in, so findStatic() answers for this class's own only.
  for (const auto& s : statics_) staticLookup_[s.name] = &s;
  for (const auto& m : members_)
    if (m.kind != MemberKind::Method && m.listed) fieldNames_.push_back(m.name);
  if (base_) fieldNames_.insert(fieldNames_.end(), base_->fieldNames_.begin(), base_->fieldNames_.end());
  value_ = Value(New<ClassValue>(this));
}

void ClassInfo::resealStatics() {
  for (const auto& s : statics_) staticLookup_[s.name] = &s;
}

std::vector<std::string> ClassInfo::memberNames() const {
  std::vector<std::string> names;
  for (const auto& m : members_)
    if (m.kind != MemberKind::Property) names.push_back(m.name);
  return names;
}

std::vector<std::string> ClassInfo::staticNames() const {
  std::vector<std::string> names;
  // Static properties without storage are not listed (as the facade's list
  // leaves out its accessor-only properties).
  for (const auto& s : statics_)
    if (s.isMethod || s.load) names.push_back(s.name);
  return names;
}

const MemberInfo* ClassInfo::findMember(std::string_view name) const {
  auto it = lookup_.find(name);
  return it == lookup_.end() ? nullptr : it->second;
}

const StaticInfo* ClassInfo::findStatic(std::string_view name) const {
  auto it = staticLookup_.find(name);
  return it == staticLookup_.end() ? nullptr : it->second;
}

bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c; c = c->base_) {
    if (c == &other) return true;
    for (const ClassInfo* i : c->interfaces_)
      if (i->isSubclassOf(other)) return true;
  }
  return false;
}

// Without a factory the result is an empty reference, not an error.
Ref<Object> ClassInfo::create(Args args) const { return factory_ ? factory_(args) : Ref<Object>(); }

Ref<Object> ClassInfo::createEmpty() const { return emptyFactory_ ? emptyFactory_() : Ref<Object>(); }

const ClassInfo& ClassInfo::root() {
  static const ClassInfo* r = [] {
    auto* info = new ClassInfo("Object", nullptr, false);
    info->seal();
    return info;
  }();
  return *r;
}

}  // namespace rt
