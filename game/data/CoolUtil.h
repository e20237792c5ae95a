#pragma once
// Difficulty names, text files split into trimmed lines, and integer ranges.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace game {

class CoolUtil : public rt::Object {
  GX_CLASS(CoolUtil, rt::Object)
 public:

  // "Easy", "Normal", "Hard" for the difficulties 0, 1 and 2 (made by the
  // module's start-up).
  static std::vector<std::string> difficultyArray;
  static void initStatics();

  // Null outside 0..2.
  static std::optional<std::string> difficultyFromInt(int32_t difficulty);
  // The asset's text trimmed, split at every line feed, each line trimmed
  // (so carriage returns go); inner empty lines stay. A missing asset raises
  // "Asset not found: " + the id.
  static std::vector<std::string> coolTextFile(const std::string& path);
  static std::vector<std::string> coolStringFile(const std::string& text);
  // min, min + 1, ..., max - 1; empty when min >= max.
  static std::vector<int32_t> numberArray(int32_t max, int32_t min = 0);
};

}  // namespace game
