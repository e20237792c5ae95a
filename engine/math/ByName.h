#pragma once
// By-name calls of methods whose object arguments are required (points,
// rectangles, matrices): a missing one raises "Null Object Reference" instead
// of being dereferenced. C++ callers pass them directly and are not checked.
#include <tuple>
#include <type_traits>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace gx::byname {

inline constexpr const char* kNullObjectReference = "Null Object Reference";

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<rt::Ref<T>> : std::true_type {};

// True when argument I (an object type) is given and of the expected class.
template <class Tuple, size_t I>
bool present(rt::Args args) {
  using A = std::tuple_element_t<I, Tuple>;
  if constexpr (IsRef<A>::value) return bool(rt::FromValue<A>::get(rt::arg(args, I)));
  else return true;
}

// The body of a by-name method: the first `Required` object arguments of M
// must be present.
template <auto M, size_t Required>
auto required() {
  using Tr = rt::detail::MemberFn<decltype(M)>;
  using Self = typename Tr::Class;
  static_assert(Required <= Tr::arity);
  return [](Self& self, rt::Args args) -> rt::Value {
    bool ok = [&]<size_t... I>(std::index_sequence<I...>) {
      return (present<typename Tr::ArgsTuple, I>(args) && ...);
    }(std::make_index_sequence<Required>{});
    if (!ok) throw rt::Error(kNullObjectReference);
    static const std::vector<rt::Value> kNoDefaults;
    return rt::detail::invokeMember(self, M, args, kNoDefaults);
  };
}

}  // namespace gx::byname
