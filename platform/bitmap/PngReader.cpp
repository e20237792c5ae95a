#include "platform/bitmap/PngReader.h"

#include <spng.h>

#include <climits>
#include <cstring>
#include <memory>

namespace platform::png {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t readBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Every chunk up to IEND must lie inside the file: a few damaged bytes must
// not make a reader ask for gigabytes. That holds for a last chunk cut short
// too (two 129-byte files claimed an IDAT of 2 GB in their last 8 bytes).
bool chunksInside(const uint8_t* data, size_t size) {
  size_t at = 8;
  while (size - at >= 8) {
    const uint32_t length = readBE32(data + at);
    const size_t left = size - at;
    if (left >= 12 ? length > left - 12 : length > left - 8) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    if (left < 12 + size_t(length)) return true;  // the chunk's check bytes are cut: the decoder says so
    at += 12 + size_t(length);
  }
  return true;  // what remains is too short for a chunk: the decoder says what it makes of it
}

struct ContextDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

std::string reason(const char* what, int code) { return std::string(what) + " (" + spng_strerror(code) + ")"; }

// Converts one decoded row (RGBA bytes) in place into the form asked for;
// gives 0xFF when every pixel of it is opaque.
uint32_t convertRow(uint8_t* row, int32_t width, Form form) {
  uint32_t alphas = 0xFF;
  if (form == Form::Straight) {
    // Into 0xAARRGGBB words.
    for (int32_t i = 0; i < width; ++i, row += 4) {
      const uint32_t a = row[3];
      const uint32_t word = a << 24 | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2];
      std::memcpy(row, &word, 4);
      alphas &= a;
    }
    return alphas;
  }
  // Four pixels at a time when all four are opaque or all four clear (most
  // of an atlas), one by one otherwise.
  constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
  int32_t i = 0;
  for (; i + 4 <= width; i += 4, row += 16) {
    uint64_t words[2];
    std::memcpy(words, row, 16);
    const uint64_t all = words[0] & words[1] & kAlphas, any = (words[0] | words[1]) & kAlphas;
    if (all == kAlphas) continue;
    alphas = 0;
    if (any == 0) {
      std::memset(row, 0, 16);
      continue;
    }
    for (uint8_t* px = row; px < row + 16; px += 4) {
      const uint32_t a = px[3];
      px[0] = premultiply(px[0], a);
      px[1] = premultiply(px[1], a);
      px[2] = premultiply(px[2], a);
    }
  }
  for (; i < width; ++i, row += 4) {
    const uint32_t a = row[3];
    alphas &= a;
    if (a == 255) continue;
    row[0] = premultiply(row[0], a);
    row[1] = premultiply(row[1], a);
    row[2] = premultiply(row[2], a);
  }
  return alphas;
}

}  // namespace

bool readHeader(const uint8_t* data, size_t size, Header& out, std::string* error) {
  if (!data || size == 0) return refuse(error, "no data");
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return refuse(error, "not a PNG file");
  if (size > size_t(INT_MAX)) return refuse(error, "the file is too large");
  if (!chunksInside(data, size)) return refuse(error, "a chunk runs past the end of the file");
  if (size < 8 + 8 + 13 + 4 || readBE32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return refuse(error, "the PNG header is damaged (no image header first)");
  const uint32_t w = readBE32(data + 16), h = readBE32(data + 20);
  if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide) || int64_t(w) * h > kMaxPixels)
    return refuse(error, "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                             std::to_string(kMaxSide) + " per side or 2^26 in all");
  out.width = int32_t(w);
  out.height = int32_t(h);
  return true;
}

bool decode(const uint8_t* data, size_t size, const Header& header, Form form, uint8_t* out, bool* opaque,
            std::string* error) {
  Context ctx(spng_ctx_new(0));  // the Adler-32 of the image data is checked
  if (!ctx) return refuse(error, "out of memory");
  // A bad CRC refuses the file whatever the chunk (the library would drop a
  // damaged ancillary chunk quietly).
  spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
  spng_set_image_limits(ctx.get(), uint32_t(kMaxSide), uint32_t(kMaxSide));
  // No chunk may claim more than the file holds (the layout check made sure);
  // what the library keeps of the ancillary chunks stays within a few times
  // the file.
  spng_set_chunk_limits(ctx.get(), size, size * 4 + (size_t(1) << 20));
  int code = spng_set_png_buffer(ctx.get(), data, size);
  spng_ihdr ihdr{};
  if (!code) code = spng_get_ihdr(ctx.get(), &ihdr);
  if (code) return refuse(error, reason("the PNG header is damaged", code));
  if (int64_t(ihdr.width) != header.width || int64_t(ihdr.height) != header.height)
    return refuse(error, "the PNG header is damaged");
  const size_t rowBytes = size_t(header.width) * 4;
  uint32_t alphas = 0xFF;
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
    // Interlaced rows come pass by pass: the whole image first (such files
    // are rare), then the conversion.
    code = spng_decode_image(ctx.get(), out, rowBytes * size_t(header.height), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (code) return refuse(error, reason("the PNG data is damaged", code));
    for (int32_t y = 0; y < header.height; ++y) alphas &= convertRow(out + size_t(y) * rowBytes, header.width, form);
  } else {
    // Each row decoded into its place and converted there while it is hot.
    code = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (code) return refuse(error, reason("the PNG data is damaged", code));
    for (int32_t y = 0; y < header.height; ++y) {
      uint8_t* row = out + size_t(y) * rowBytes;
      code = spng_decode_row(ctx.get(), row, rowBytes);
      if (code && code != SPNG_EOI) return refuse(error, reason("the PNG data is damaged", code));
      alphas &= convertRow(row, header.width, form);
      if (code == SPNG_EOI && y + 1 < header.height) return refuse(error, "the PNG data ends early");
    }
  }
  // The chunks after the image data: their CRCs, and IEND.
  code = spng_decode_chunks(ctx.get());
  if (code) return refuse(error, reason("the PNG data is damaged", code));
  if (opaque) *opaque = alphas == 0xFF;
  return true;
}

}  // namespace platform::png
