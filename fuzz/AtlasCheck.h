#pragma once
// One input to the atlas readers: the first byte picks the reader (Sparrow,
// sprite-sheet packer, TexturePacker JSON, TexturePacker XML, LibGDX), the
// rest is the description, read over a fresh 64 x 64 graphic. What must hold:
// nothing raises, and every frame read lies inside the image or holds NaN.
#include <string>
#include <string_view>

namespace gxfuzz {

// Empty when every property holds, else what went wrong.
std::string checkAtlas(std::string_view input);

}  // namespace gxfuzz
