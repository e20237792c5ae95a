#pragma once
// Declarative registration of a class's names. Next to each class:
//
//   class GxThing : public GxBasic {
//     GX_CLASS(GxThing, GxBasic)
//     double x = 0;
//     double set_x(double v);
//     ...
//   };
//
//   GX_DEFINE_CLASS(GxThing, "gx.GxThing") {
//     c.field("x", &GxThing::x, &GxThing::set_x)
//      .method("kill", &GxThing::kill);
//   }
//
// Member function pointers are called through the method table, so the most
// derived override answers by name too.
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/LiveArray.h"
#include "runtime/Registry.h"
#include "runtime/TypeConv.h"

namespace rt {

// The member pointers that lead from a class through the parts it owns to a
// field (ClassBuilder::field with a setter takes the path as one value).
template <class... Path>
struct FieldPath {
  explicit FieldPath(Path... path) : members(path...) {}
  std::tuple<Path...> members;
};

namespace detail {

template <class M>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using ArgsTuple = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class F>
struct FreeFn;
template <class R, class... A>
struct FreeFn<R (*)(A...)> {
  using Result = R;
  using ArgsTuple = std::tuple<std::decay_t<A>...>;
  static constexpr size_t arity = sizeof...(A);
};

// Argument i of a call: the passed value, or the registered default when the
// caller omitted it or passed null.
inline const Value& argOrDefault(Args args, const std::vector<Value>& defaults, size_t i) {
  if (i < args.size() && !args[i].isNull()) return args[i];
  if (i < defaults.size()) return defaults[i];
  return arg(args, i);
}

template <class Tuple, class Call, size_t... I>
Value applyArgs(Call&& call, Args args, const std::vector<Value>& defaults, std::index_sequence<I...>) {
  using R = decltype(call(FromValue<std::tuple_element_t<I, Tuple>>::get(argOrDefault(args, defaults, I))...));
  if constexpr (std::is_void_v<R>) {
    call(FromValue<std::tuple_element_t<I, Tuple>>::get(argOrDefault(args, defaults, I))...);
    return Value();
  } else {
    return toValue(call(FromValue<std::tuple_element_t<I, Tuple>>::get(argOrDefault(args, defaults, I))...));
  }
}

template <class T, class M>
Value invokeMember(T& obj, M pm, Args args, const std::vector<Value>& defaults) {
  using Tr = MemberFn<M>;
  return applyArgs<typename Tr::ArgsTuple>([&](auto&&... a) -> decltype(auto) { return (obj.*pm)(std::forward<decltype(a)>(a)...); },
                                           args, defaults, std::make_index_sequence<Tr::arity>{});
}

template <class F>
Value invokeFree(F f, Args args, const std::vector<Value>& defaults) {
  using Tr = FreeFn<F>;
  return applyArgs<typename Tr::ArgsTuple>([&](auto&&... a) -> decltype(auto) { return f(std::forward<decltype(a)>(a)...); },
                                           args, defaults, std::make_index_sequence<Tr::arity>{});
}

template <class F>
constexpr bool isFunctionType = std::is_same_v<F, Ref<Function>>;

// A stored field read by name: its value, except that a typed list is the
// live view of the field itself (an absent optional list reads as null).
template <class F>
Value loadField(Object&, const F& f) {
  return toValue(f);
}
template <class E>
Value loadField(Object& holder, std::vector<E>& f) {
  return liveArray(holder, f);
}
template <class E>
Value loadField(Object& holder, std::optional<std::vector<E>>& f) {
  if (!f) return Value();
  auto* at = &f;
  return liveArray<E>(holder, at, [at](Object&) { return *at ? &**at : nullptr; });
}

// One step of a field path: a member object is the next holder as it is; a
// pointer, unique_ptr or Ref member leads to the object it points to.
template <class X>
auto& pathStep(X& x) {
  if constexpr (requires { *x; }) return *x;
  else return x;
}

// The storage at the end of a path of member pointers from a holder.
template <class H, class M>
auto& follow(H& holder, M pm) {
  return holder.*pm;
}
template <class H, class M, class N, class... Rest>
auto& follow(H& holder, M pm, N next, Rest... rest) {
  return follow(pathStep(holder.*pm), next, rest...);
}

template <class T, class = void>
struct HasNoArgConstruct : std::false_type {};
template <class T>
struct HasNoArgConstruct<T, std::void_t<decltype(std::declval<T&>().construct())>> : std::true_type {};

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // Builds, seals and registers the record of T; called once per class.
  static const ClassInfo* build(std::string qualifiedName) {
    const ClassInfo* base = nullptr;
    using S = typename T::Super;
    if constexpr (!std::is_same_v<S, Object> && !std::is_same_v<S, Interface>) base = &S::staticClass();
    constexpr bool isInterface = !std::is_base_of_v<Object, T>;
    auto* info = new ClassInfo(std::move(qualifiedName), base, isInterface);
    if constexpr (!isInterface && !std::is_abstract_v<T>) {
      info->setEmptyFactory([] { return Ref<Object>(new T()); });
      if constexpr (detail::HasNoArgConstruct<T>::value) info->setFactory([](Args) { return Ref<Object>(New<T>()); });
    }
    ClassBuilder b(*info);
    T::describe(b);
    info->seal();
    registerClassInfo(info);
    return info;
  }

  // A stored field without accessors. The field may belong to a C++ base of T
  // that has no record of its own (a lower layer's view of the class).
  template <class F, class B>
  ClassBuilder& field(std::string name, F B::*basePm) {
    static_assert(std::is_base_of_v<B, T>, "the field must belong to the class or a C++ base of it");
    F T::*pm = basePm;
    MemberInfo& m = add(std::move(name), MemberKind::Field);
    m.listed = !detail::isFunctionType<F>;
    m.load = [pm](Object& o) { return detail::loadField(o, self(o).*pm); };
    m.store = [pm](Object& o, const Value& v) { self(o).*pm = FromValue<F>::get(v); };
    return *this;
  }

  // A stored field kept in a part the class owns: the path goes from a member
  // of T (the part: a member object, or a pointer, unique_ptr or Ref to one,
  // never null while T lives) through further parts to the field itself,
  // `c.field("health", &Player::score_, &Score::health_)`. Read and
  // written by name exactly as a field of T's own: a typed list is the live
  // view of the part's list, kept alive by the holder.
  template <class P, class B, class... Path>
    requires(sizeof...(Path) > 0 && (std::is_member_object_pointer_v<Path> && ...))
  ClassBuilder& field(std::string name, P B::*part, Path... path) {
    static_assert(std::is_base_of_v<B, T>, "the part must belong to the class or a C++ base of it");
    P T::*first = part;
    using F = std::remove_reference_t<decltype(detail::follow(std::declval<T&>(), first, path...))>;
    MemberInfo& m = add(std::move(name), MemberKind::Field);
    m.listed = !detail::isFunctionType<F>;
    m.load = [first, path...](Object& o) { return detail::loadField(o, detail::follow(self(o), first, path...)); };
    m.store = [first, path...](Object& o, const Value& v) {
      detail::follow(self(o), first, path...) = FromValue<F>::get(v);
    };
    return *this;
  }

  // A part's stored field (as above) with a setter of T, called in accessor
  // mode: `c.field("x", rt::FieldPath(&A::part_, &Part::x_), &A::set_x)`.
  template <class... Path, class S>
  ClassBuilder& field(std::string name, FieldPath<Path...> path, S setter) {
    std::apply([&](auto... pms) { field(std::move(name), pms...); }, path.members);
    setSetter(last(), setter);
    return *this;
  }

  // A stored field with a setter (called in accessor mode).
  template <class F, class B, class S>
    requires(!std::is_member_object_pointer_v<S>)
  ClassBuilder& field(std::string name, F B::*pm, S setter) {
    field(std::move(name), pm);
    setSetter(last(), setter);
    return *this;
  }

  // A stored field with its own getter and setter (setter may be nullptr).
  template <class F, class B, class G, class S>
    requires(!std::is_member_object_pointer_v<G>)
  ClassBuilder& field(std::string name, F B::*pm, G getter, S setter) {
    field(std::move(name), pm);
    setGetter(last(), getter);
    if constexpr (!std::is_null_pointer_v<S>) setSetter(last(), setter);
    return *this;
  }

  // The last field's plain write goes through this member function instead
  // of storing the converted value alone: for a field that other storage of
  // the object points into, which must learn of a plain write too.
  template <class S>
  ClassBuilder& plainStore(S store) {
    using Arg = std::tuple_element_t<0, typename detail::MemberFn<S>::ArgsTuple>;
    last().store = [store](Object& o, const Value& v) { (self(o).*store)(FromValue<std::decay_t<Arg>>::get(v)); };
    return *this;
  }

  // A stored field whose storage has no value form of its own (a typed map
  // the class keeps, a colour held unsigned): read and written in both
  // modes through these two functions (a live view of the storage and its
  // replacement, or the value's by-name form and its conversion).
  template <class G, class S>
  ClassBuilder& viewField(std::string name, G getter, S setter) {
    MemberInfo& m = add(std::move(name), MemberKind::Field);
    setGetter(m, getter);
    setSetter(m, setter);
    m.load = m.getter;
    m.store = [set = m.setter](Object& o, const Value& v) { set(o, v); };
    return *this;
  }

  // A property with accessors and no storage (setter may be nullptr).
  template <class G, class S = std::nullptr_t>
  ClassBuilder& property(std::string name, G getter, S setter = nullptr) {
    MemberInfo& m = add(std::move(name), MemberKind::Property);
    if constexpr (!std::is_null_pointer_v<G>) setGetter(m, getter);
    if constexpr (!std::is_null_pointer_v<S>) setSetter(m, setter);
    return *this;
  }

  // A method; defaults line up with the parameters from the first (null = none).
  template <class M>
  ClassBuilder& method(std::string name, M pm, std::vector<Value> defaults = {}) {
    MemberInfo& m = add(std::move(name), MemberKind::Method);
    m.listed = false;
    m.invoke = [pm, defaults = std::move(defaults)](Object& o, Args args) {
      return detail::invokeMember(self(o), pm, args, defaults);
    };
    return *this;
  }

  // A method body given as a callable over the object (for overload sets and
  // names C++ reserves).
  template <class L>
  ClassBuilder& methodFn(std::string name, L body) {
    MemberInfo& m = add(std::move(name), MemberKind::Method);
    m.listed = false;
    m.invoke = [body = std::move(body)](Object& o, Args args) -> Value { return body(self(o), args); };
    return *this;
  }

  // Leaves the last member out of fields() (function-typed fields, callbacks).
  ClassBuilder& unlisted() {
    last().listed = false;
    return *this;
  }

  template <class F>
  ClassBuilder& staticField(std::string name, F* p) {
    StaticInfo s;
    s.name = std::move(name);
    s.load = [p] { return toValue(*p); };
    // A constant has no store: a write does nothing.
    if constexpr (!std::is_const_v<F>) s.store = [p](const Value& v) { *p = FromValue<std::remove_const_t<F>>::get(v); };
    info_.addStatic(std::move(s));
    return *this;
  }

  // A stored static with a setter, called when the static is written through
  // accessors (setStaticProperty); plain writes store.
  template <class F, class S>
  ClassBuilder& staticField(std::string name, F* p, S setter) {
    staticField(std::move(name), p);
    StaticInfo& s = lastStatic();
    s.setter = [setter](const Value& v) -> Value {
      using Arg = std::tuple_element_t<0, typename detail::FreeFn<S>::ArgsTuple>;
      return toValue(setter(FromValue<Arg>::get(v)));
    };
    return *this;
  }

  // A static property without storage: read and written only through
  // accessors (a plain read gives null, a plain write does nothing). The
  // setter may be nullptr.
  template <class G, class S = std::nullptr_t>
  ClassBuilder& staticProperty(std::string name, G getter, S setter = nullptr) {
    StaticInfo s;
    s.name = std::move(name);
    s.getter = [getter] { return toValue(getter()); };
    if constexpr (!std::is_null_pointer_v<S>) {
      s.setter = [setter](const Value& v) -> Value {
        using Arg = std::tuple_element_t<0, typename detail::FreeFn<S>::ArgsTuple>;
        return toValue(setter(FromValue<Arg>::get(v)));
      };
    }
    info_.addStatic(std::move(s));
    return *this;
  }

  // A static read through a function (for statics created by the start-up
  // sequence); a write does nothing.
  template <class G>
  ClassBuilder& staticGetter(std::string name, G getter) {
    StaticInfo s;
    s.name = std::move(name);
    s.load = [getter] { return toValue(getter()); };
    info_.addStatic(std::move(s));
    return *this;
  }

  // A stored static whose storage needs its own read and write (a raw link
  // the class keeps alive): both modes go through the two functions.
  template <class G, class S>
  ClassBuilder& staticViewField(std::string name, G getter, S setter) {
    staticProperty(std::move(name), getter, setter);
    StaticInfo& s = lastStatic();
    s.load = s.getter;
    s.store = [set = s.setter](const Value& v) { set(v); };
    return *this;
  }

  template <class F>
  ClassBuilder& staticMethod(std::string name, F f, std::vector<Value> defaults = {}) {
    StaticInfo s;
    s.name = std::move(name);
    s.isMethod = true;
    s.invoke = [f, defaults = std::move(defaults)](Args args) { return detail::invokeFree(f, args, defaults); };
    info_.addStatic(std::move(s));
    return *this;
  }

  // The constructor by name: createInstance converts each argument to A...;
  // missing ones take the defaults (aligned from the first parameter).
  template <class... A>
  ClassBuilder& constructor(std::vector<Value> defaults = {}) {
    info_.setFactory([defaults = std::move(defaults)](Args args) {
      return Ref<Object>(construct<A...>(args, defaults, std::index_sequence_for<A...>{}));
    });
    return *this;
  }

  template <class I>
  ClassBuilder& implements() {
    info_.addInterface(&I::staticClass());
    return *this;
  }

  ClassInfo& info() { return info_; }

  // Adds statics to the record of T after it was built, for statics that a
  // higher layer defines (the maths over sprites live with the sprites, yet
  // answer by name on the maths classes). Called by that layer's boot step;
  // instance members cannot be added this way.
  template <class Body>
  static void extendStatics(Body&& body) {
    auto& info = const_cast<ClassInfo&>(T::staticClass());
    const size_t members = info.ownMembers().size();
    ClassBuilder b(info);
    body(b);
    if (info.ownMembers().size() != members) throw std::logic_error("extendStatics adds statics only");
    info.resealStatics();
  }

 private:
  static T& self(Object& o) {
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<T&>(o);
    else return *dynamic_cast<T*>(&o);
  }

  template <class... A, size_t... I>
  static Ref<T> construct([[maybe_unused]] Args args, [[maybe_unused]] const std::vector<Value>& defaults, std::index_sequence<I...>) {
    return New<T>(FromValue<std::decay_t<A>>::get(detail::argOrDefault(args, defaults, I))...);
  }

  MemberInfo& add(std::string name, MemberKind kind) {
    MemberInfo m;
    m.name = std::move(name);
    m.kind = kind;
    return info_.addMember(std::move(m));
  }
  MemberInfo& last() { return const_cast<MemberInfo&>(info_.ownMembers().back()); }
  StaticInfo& lastStatic() { return info_.lastStatic(); }

  template <class G>
  static void setGetter(MemberInfo& m, G getter) {
    m.getter = [getter](Object& o) { return toValue((self(o).*getter)()); };
  }
  template <class S>
  static void setSetter(MemberInfo& m, S setter) {
    using Arg = std::tuple_element_t<0, typename detail::MemberFn<S>::ArgsTuple>;
    m.setter = [setter](Object& o, const Value& v) -> Value {
      if constexpr (std::is_void_v<typename detail::MemberFn<S>::Result>) {
        (self(o).*setter)(FromValue<Arg>::get(v));
        return v;
      } else {
        return toValue((self(o).*setter)(FromValue<Arg>::get(v)));
      }
    };
  }

  ClassInfo& info_;
};

}  // namespace rt

namespace gxtest {
// The one way a test sees inside a class: a test specialises Access<T> in one
// place per class (tests/.../<Class>Access.h) and reads private members
// through it. Every registered class befriends its own Access.
template <class T>
struct Access;
}  // namespace gxtest

// Inside the class body, first. Opens no section: what follows is private
// (in a class) until the class says otherwise.
#define GX_CLASS(Self_, Base_)                                                  \
 public:                                                                        \
  using Super = Base_;                                                          \
  static const ::rt::ClassInfo& staticClass();                                  \
  const ::rt::ClassInfo& classInfo() const override { return staticClass(); }  \
  ::rt::Object* self() override { return this; }                                \
  static void describe(::rt::ClassBuilder<Self_>& c);                           \
  friend struct ::gxtest::Access<Self_>;                                        \
                                                                                \
 private:

// Inside an interface body (an interface derives from rt::Interface or another
// interface). Opens no section either.
#define GX_INTERFACE(Self_, Base_)                 \
 public:                                           \
  using Super = Base_;                             \
  static const ::rt::ClassInfo& staticClass();     \
  static void describe(::rt::ClassBuilder<Self_>& c); \
                                                   \
 private:

// In the source file: the qualified name, then the registration body (c is the builder).
#define GX_DEFINE_CLASS(Self_, qualified_)                                                       \
  const ::rt::ClassInfo& Self_::staticClass() {                                                  \
    static const ::rt::ClassInfo* info = ::rt::ClassBuilder<Self_>::build(qualified_);            \
    return *info;                                                                                \
  }                                                                                              \
  void Self_::describe([[maybe_unused]] ::rt::ClassBuilder<Self_>& c)
