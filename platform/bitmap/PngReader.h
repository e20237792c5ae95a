#pragma once
// Reading PNG files (libspng): every chunk's CRC and the image data's
// Adler-32 are checked, so a damaged file is refused instead of shown with
// wrong pixels. Any colour type and depth reads as 8-bit RGBA (transparency
// chunks applied, gamma not), converted row by row straight into the
// caller's buffer: no decoded copy of the whole image is made on the way.
//
// The header is read first, and a file whose chunks run past its end or
// whose size passes the caps is refused before any large allocation (mod
// images are outside input).
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::png {

inline constexpr int32_t kMaxSide = 16384;
inline constexpr int64_t kMaxPixels = int64_t(1) << 26;

struct Header {
  int32_t width = 0;
  int32_t height = 0;
};

// The signature, every chunk's place up to IEND and the size caps; false
// with the reason in *error.
bool readHeader(const uint8_t* data, size_t size, Header& out, std::string* error);

// How decoded pixels are stored: one uint32_t 0xAARRGGBB per pixel in
// straight alpha (the bitmaps' form), or four bytes R, G, B, A premultiplied
// by alpha, round(c * a / 255) (the form a texture upload takes).
enum class Form { Straight, Premultiplied };

// Decodes into out, which holds width * height * 4 bytes of the header's
// size. *opaque (when given) tells whether every alpha is 255. False with
// the decoder's reason in *error; out may then hold part of the image.
bool decode(const uint8_t* data, size_t size, const Header& header, Form form, uint8_t* out, bool* opaque,
            std::string* error);

// The premultiplication of the upload form (the renderer's too).
inline uint8_t premultiply(uint32_t c, uint32_t a) {
  const uint32_t t = c * a + 128;
  return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace platform::png
