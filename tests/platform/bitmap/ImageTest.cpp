/*
 * Checks PNG decoding through Image and BitmapData, and how a decoded bitmap gives up its pixel
 * memory and gets it back. Fixtures are read from disk, decoded, and compared with exact
 * 0xAARRGGBB values in straight alpha. The later tests follow a bitmap through releasePixels, a
 * first access that decodes again, and the separate upload path, which leaves it released. Bitmaps
 * are made afresh for each case, because one access changes what releasePixels may do afterwards.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/bitmap/BitmapData.h"

using platform::BitmapData;
using platform::ByteArray;
using platform::Image;

namespace {

// The path is relative, so the tests must run from the directory that holds tests/.
const std::string kData = "tests/platform/bitmap/data/";

// A file that cannot be opened gives an empty array, with no error of its own, and an empty array
// decodes to null.
rt::Ref<ByteArray> readBytes(const std::string& name) {
  std::ifstream in(kData + name, std::ios::binary);
  return rt::New<ByteArray>(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

TEST(PngDecoding, FixtureDecodesExactlyInStraightAlpha) {
  auto b = BitmapData::fromFile(kData + "rgba4x4.png");
  ASSERT_TRUE(b);
  ASSERT_EQ(b->get_width(), 4);
  ASSERT_EQ(b->get_height(), 4);
  const uint32_t alphas[4] = {0, 1, 128, 255};
  for (uint32_t y = 0; y < 4; ++y)
    for (uint32_t x = 0; x < 4; ++x) {
      // The fixture's pixels follow this formula. At x = 2, y = 3 it gives alpha 128, red 90,
      // green 185 and blue 143, so 0x805AB98F. Column 0 has alpha 0 but still carries colour,
      // which a premultiplied decode would lose.
      uint32_t want = alphas[x] << 24 | (40 * x + 10) << 16 | (60 * y + 5) << 8 | (x * 4 + y) * 13;
      EXPECT_EQ(uint32_t(b->getPixel32(int32_t(x), int32_t(y))), want) << x << "," << y;
    }
  auto same = BitmapData::fromBytes(readBytes("rgba4x4.png"));
  ASSERT_TRUE(same);
  EXPECT_EQ(same->getPixel32(2, 3), b->getPixel32(2, 3));
}

TEST(PngDecoding, GreyPaletteAndSixteenBitConvert) {
  auto grey = Image::fromBytes(readBytes("grey2x1.png"));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->pixels, (std::vector<uint32_t>{0xFF202020, 0xFFE0E0E0}));
  auto pal = Image::fromBytes(readBytes("palette2x1.png"));
  ASSERT_TRUE(pal);
  EXPECT_EQ(pal->pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
  // Sixteen bits per channel are reduced to eight.
  auto deep = Image::fromBytes(readBytes("rgba16_1x1.png"));
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->pixels, (std::vector<uint32_t>{0x78123456}));
}

TEST(PngDecoding, BadDataGivesNull) {
  auto good = readBytes("rgba4x4.png");
  // Sixty bytes keep the signature and the header chunk whole (8 + 25 bytes), so the refusal has
  // to come from what follows them. The fixture must be longer than that for the iterators to be
  // valid.
  auto truncated = rt::New<ByteArray>(std::vector<uint8_t>(good->bytes.begin(), good->bytes.begin() + 60));
  EXPECT_FALSE(Image::fromBytes(truncated));
  EXPECT_FALSE(Image::fromBytes(rt::New<ByteArray>()));
  EXPECT_FALSE(Image::fromBytes(nullptr));
  EXPECT_FALSE(Image::fromBytes(readBytes("wide_header.png")));
  EXPECT_FALSE(Image::fromBytes(readBytes("huge_header.png")));
  EXPECT_FALSE(Image::fromFile(kData + "missing.png"));
  auto notPng = rt::New<ByteArray>(std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
  EXPECT_FALSE(Image::fromBytes(notPng));
}

TEST(PngDecoding, TakenOverByABitmapSubclassConstructor) {
  auto img = Image::fromFile(kData + "rgba4x4.png");
  // Transparency is set here and stays when fromImage brings in the size and pixels.
  auto opaque = rt::New<BitmapData>(0, 0, false);
  opaque->fromImage(img);
  EXPECT_EQ(opaque->get_width(), 4);
  EXPECT_EQ(uint32_t(opaque->getPixel32(0, 0)), 0xFF0A0500u);  // alpha forced on an opaque bitmap
  EXPECT_EQ(opaque->get_rect()->width, 4);
}

// A decoded bitmap lets its pixels go (after its upload) and decodes them
// again on the first access, reading what it read before; from then on it
// keeps them.
TEST(PngDecoding, PixelsLetGoReadBackTheSameOnEveryAccess) {
  const auto bytes = readBytes("rgba4x4.png");
  const auto expected = BitmapData::fromBytes(bytes);
  const auto all = rt::New<platform::Rectangle>(0, 0, 4, 4);
  using Read = std::function<std::vector<uint32_t>(BitmapData&)>;
  // Takes a const bitmap, so decoding again has to work behind a read that does not change the
  // bitmap for its caller.
  const auto each = [](const BitmapData& b) {
    std::vector<uint32_t> out;
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x) out.push_back(uint32_t(b.getPixel32(x, y)));
    return out;
  };
  const std::vector<uint32_t> want = each(*expected);
  // Each row reaches the pixels by a different route and must return all 16 of them in row order,
  // since the loop below compares every result with the same grid.
  const struct {
    const char* what;
    Read read;
  } cases[] = {
      {"getPixel32", each},
      {"getPixels", [&](BitmapData& b) {
         auto px = b.getPixels(all);
         std::vector<uint32_t> out;
         // getPixels lays each pixel out as the bytes A, R, G, B. Writing the limit as i + 3 <
         // size avoids the unsigned wrap that size - 3 would have on an empty array.
         for (size_t i = 0; i + 3 < px->bytes.size(); i += 4)
           out.push_back(uint32_t(px->bytes[i]) << 24 | uint32_t(px->bytes[i + 1]) << 16 |
                         uint32_t(px->bytes[i + 2]) << 8 | px->bytes[i + 3]);
         return out;
       }},
      {"pixels", [](BitmapData& b) { return std::vector<uint32_t>(b.pixels(), b.pixels() + 16); }},
      {"clone", [&](BitmapData& b) { return each(*b.clone()); }},
      {"copyPixels source", [&](BitmapData& b) {
         auto to = rt::New<BitmapData>(4, 4, true, 0);
         to->copyPixels(rt::Ref<BitmapData>(&b), all, rt::New<platform::Point>(0, 0));
         return each(*to);
       }},
      {"draw source", [&](BitmapData& b) {
         auto to = rt::New<BitmapData>(4, 4, true, 0);
         to->draw(rt::Ref<platform::IBitmapDrawable>(&b));
         auto exp = rt::New<BitmapData>(4, 4, true, 0);
         exp->draw(rt::Ref<platform::IBitmapDrawable>(expected.get()));
         // Drawing blends, so the result is compared with the same draw from a bitmap that was
         // never released. The row then returns b's own pixels for the common check.
         EXPECT_EQ(each(*to), each(*exp));
         return each(b);
       }},
      {"setPixel32 then read", [&](BitmapData& b) {
         // Writes back the value just read, so the contents stay equal although the write path has
         // run.
         b.setPixel32(0, 0, b.getPixel32(0, 0));
         return each(b);
       }},
  };
  for (const auto& c : cases) {
    auto b = BitmapData::fromBytes(bytes);
    ASSERT_TRUE(b);
    // Taken before the release: neither letting the pixels go nor decoding them again may change
    // the version, because the contents are the same.
    const uint64_t version = b->version();
    // The result is the number of bytes freed, 16 pixels of 4 bytes. The checks up to the read
    // must stay ahead of it, because the read ends the released state.
    EXPECT_EQ(b->releasePixels(), 16u * 4) << c.what;
    EXPECT_TRUE(b->released()) << c.what;
    EXPECT_EQ(b->textureView().pixels, nullptr) << c.what;
    EXPECT_TRUE(b->textureView().released) << c.what;
    EXPECT_EQ(b->get_width(), 4) << c.what;
    EXPECT_EQ(c.read(*b), want) << c.what;
    EXPECT_FALSE(b->released()) << c.what;
    // Accessed pixels stay: whoever asked may ask again.
    EXPECT_EQ(b->releasePixels(), 0u) << c.what;
    // The row that writes is left out, since a write may move the version even when the value is
    // equal.
    if (std::string(c.what) != "setPixel32 then read") {
      EXPECT_EQ(b->version(), version) << c.what;
    }
  }
}

// Only pixels that decode again from kept bytes, unread and unchanged, go.
TEST(PngDecoding, OnlyUntouchedDecodedPixelsAreLetGo) {
  const auto bytes = readBytes("rgba4x4.png");
  auto made = rt::New<BitmapData>(4, 4, true, 0);
  EXPECT_EQ(made->releasePixels(), 0u);
  // A single pixel read is enough to keep the whole bitmap's pixels from then on.
  auto read = BitmapData::fromBytes(bytes);
  (void)read->getPixel32(1, 1);
  EXPECT_EQ(read->releasePixels(), 0u);
  auto disposed = BitmapData::fromBytes(bytes);
  disposed->dispose();
  EXPECT_EQ(disposed->releasePixels(), 0u);
  EXPECT_FALSE(disposed->textureView().released);
  auto replaced = BitmapData::fromBytes(bytes);
  auto other = Image::fromBytes(readBytes("grey2x1.png"));
  // The pixels now come from another image, so decoding the first bytes again would bring back the
  // wrong picture.
  replaced->fromImage(other);
  EXPECT_EQ(replaced->releasePixels(), 0u);
  auto decoded = BitmapData::decode(bytes->bytes, nullptr);
  EXPECT_GT(decoded->releasePixels(), 0u);
  // An upload takes them back, in its own form (premultiplied R, G, B, A),
  // without counting as an access.
  platform::gpu::TextureView view = decoded->uploadView();
  EXPECT_EQ(view.pixels, nullptr);
  ASSERT_NE(view.premultiplied, nullptr);
  const uint32_t p = uint32_t(read->getPixel32(1, 1)), a = p >> 24;
  // Pixel (1, 1) is index 1 * 4 + 1 = 5 in a row of four, with 4 bytes to a pixel.
  const uint8_t* at = view.premultiplied + 5 * 4;
  EXPECT_EQ(at[0], platform::png::premultiply(p >> 16 & 0xFF, a));
  EXPECT_EQ(at[2], platform::png::premultiply(p & 0xFF, a));
  EXPECT_EQ(at[3], a);
  // Comes after the last read through view. The bitmap still counts as released afterwards, so an
  // upload does not pin its pixels as getPixel32 does.
  EXPECT_GT(decoded->uploaded(), 0u);
  EXPECT_TRUE(decoded->released());
}
