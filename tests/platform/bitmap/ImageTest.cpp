#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/bitmap/BitmapData.h"

using platform::BitmapData;
using platform::ByteArray;
using platform::Image;

namespace {

const std::string kData = "tests/platform/bitmap/data/";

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
  auto deep = Image::fromBytes(readBytes("rgba16_1x1.png"));
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->pixels, (std::vector<uint32_t>{0x78123456}));
}

TEST(PngDecoding, BadDataGivesNull) {
  auto good = readBytes("rgba4x4.png");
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
  auto opaque = rt::New<BitmapData>(0, 0, false);
  opaque->fromImage(img);
  EXPECT_EQ(opaque->get_width(), 4);
  EXPECT_EQ(uint32_t(opaque->getPixel32(0, 0)), 0xFF0A0500u);  // alpha forced on an opaque bitmap
  EXPECT_EQ(opaque->get_rect()->width, 4);
}
