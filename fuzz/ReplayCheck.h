#pragma once
// One input to the replay reader: the bytes are read as a replay file's
// text. What must hold: the input gives a record or an error text (never
// both, never neither), nothing escapes; a record's checked view reads every
// entry, judgement, the safe frames and every analysed press without
// failing; the record written back is JSON that reads again as an object,
// and writing that gives the same bytes.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkReplay(std::string_view input);

}  // namespace gxfuzz
