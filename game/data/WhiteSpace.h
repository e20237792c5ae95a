#pragma once
// The white space that text files and charts are trimmed of: the character
// codes 9 to 13 and 32 (tab, line feed, vertical tab, form feed, carriage
// return and space).
#include <string_view>

namespace game {

inline bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimWhiteSpace(std::string_view text);

}  // namespace game
