#pragma once
// The one exception type of the runtime: it carries a dynamic value, usually
// the error text. KitError marks errors raised by the display kit layer (the
// save slot catches only those).
#include <exception>
#include <string>

#include "runtime/Value.h"

namespace rt {

class Error : public std::exception {
 public:
  explicit Error(Value value);
  explicit Error(const char* text) : Error(Value(text)) {}
  explicit Error(std::string text) : Error(Value(std::move(text))) {}
  const Value& value() const noexcept { return value_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  Value value_;
  std::string text_;
};

class KitError : public Error {
 public:
  using Error::Error;
};

// Frequently raised texts.
inline constexpr const char* kNullFunctionPointer = "Null Function Pointer";
inline constexpr const char* kModByZero = "Mod by 0 Error.";
inline constexpr const char* kInvalidField = "Invalid field:";

}  // namespace rt
