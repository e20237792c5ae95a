#pragma once
// One input as a mod's "_modkit_meta.json" text and as a version text. What
// must hold: no error escapes either reader; a rejected file is reported; a
// read metadata's versions are valid versions, and what toJsonStr writes
// reads back to the same fields; a version that parses reads back from its
// canonical text to the same numbers and pre-release.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkModMeta(std::string_view input);

}  // namespace gxfuzz
