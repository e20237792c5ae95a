#pragma once
// One input to font registration, followed by a walk over its glyphs as
// drawing makes them (several sizes, synthetic bold and italic). What must
// hold: registration gives a font that draws at least one basic Latin letter,
// or null with one diagnostic line; every glyph is whole (its coverage is its
// width times its height).
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkFont(std::string_view input);

}  // namespace gxfuzz
