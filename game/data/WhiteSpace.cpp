/*
 * Narrows a view without copying, so the caller's text must outlive the result; all-blank text
 * gives an empty view.
 */
#include "game/data/WhiteSpace.h"

namespace game {

std::string_view trimWhiteSpace(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && isWhiteSpace(text[begin])) ++begin;
  while (end > begin && isWhiteSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace game
