#pragma once
// The text form of containers. A container may hold itself, or share one part
// many times over (read back from a save file, say), so its text form is
// bounded: past a nesting depth a container prints only its ellipsis, and once
// one top-level text form has produced its budget of characters every
// container stops adding parts.
#include <cstddef>
#include <string>

namespace rt::textform {

inline constexpr int kMaxDepth = 16;
inline constexpr size_t kBudget = size_t(1) << 20;

class Guard {
 public:
  Guard();
  ~Guard();
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  bool tooDeep() const;
  // Appends one part; false (nothing appended) once the budget is spent.
  bool append(std::string& out, const std::string& part);
};

}  // namespace rt::textform
