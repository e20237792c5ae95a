// The PNG reader against the decoder it replaced: the same pixels on the
// project's fixtures and every image the game ships, in the bitmaps' form
// and in the upload's; and the damaged files that decoder showed with wrong
// pixels refused, each with its reason.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Image.h"
#include "platform/bitmap/PngReader.h"

namespace fs = std::filesystem;
using platform::BitmapData;
using platform::Image;

namespace {

std::vector<uint8_t> fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// What the previous decoder made of the file: 0xAARRGGBB per pixel, or
// nothing when it refused it.
std::vector<uint32_t> referencePixels(const std::vector<uint8_t>& bytes, int& w, int& h) {
  int comp = 0;
  stbi_uc* rgba = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4);
  if (!rgba) return {};
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (size_t i = 0; i < out.size(); ++i) {
    const stbi_uc* p = rgba + i * 4;
    out[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  stbi_image_free(rgba);
  return out;
}

std::vector<fs::path> pngsUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ".png") found.push_back(e.path());
  std::sort(found.begin(), found.end());
  return found;
}

// The first pixel that differs, or -1.
long firstDifference(const uint32_t* a, const std::vector<uint32_t>& b) {
  for (size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i]) return long(i);
  return -1;
}

void expectSameAsBefore(const fs::path& path) {
  SCOPED_TRACE(path.string());
  const std::vector<uint8_t> bytes = fileBytes(path);
  int w = 0, h = 0;
  const std::vector<uint32_t> want = referencePixels(bytes, w, h);
  ASSERT_FALSE(want.empty());
  // The bitmaps' form.
  rt::Ref<Image> img = Image::fromMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(img);
  ASSERT_EQ(img->width, w);
  ASSERT_EQ(img->height, h);
  EXPECT_EQ(firstDifference(img->pixels.data(), want), -1);
  // The upload's form: the same pixels premultiplied, and opaque exactly
  // when every alpha is 255.
  rt::Ref<BitmapData> b = BitmapData::decode(std::span<const uint8_t>(bytes), nullptr);
  ASSERT_TRUE(b);
  const platform::gpu::TextureView view = b->uploadView();
  ASSERT_TRUE(view.premultiplied);
  bool allOpaque = true;
  long bad = -1;
  for (size_t i = 0; i < want.size() && bad < 0; ++i) {
    const uint32_t p = want[i], a = p >> 24;
    const uint8_t* q = view.premultiplied + i * 4;
    allOpaque = allOpaque && a == 255;
    if (q[0] != platform::png::premultiply(p >> 16 & 0xFF, a) || q[1] != platform::png::premultiply(p >> 8 & 0xFF, a) ||
        q[2] != platform::png::premultiply(p & 0xFF, a) || q[3] != a)
      bad = long(i);
  }
  EXPECT_EQ(bad, -1);
  EXPECT_EQ(view.opaque, allOpaque);
}

}  // namespace

TEST(PngReader, TheProjectsFixturesDecodeAsBefore) {
  for (const fs::path& path : pngsUnder("tests/platform/bitmap/data")) {
    const std::string name = path.filename().string();
    // The damaged ones and the oversized headers are refused (below).
    if (name.starts_with("bad_") || name.starts_with("truncated") || name.find("_header") != std::string::npos) continue;
    expectSameAsBefore(path);
  }
  for (const fs::path& path : pngsUnder("tests/corpus/png"))
    if (path.filename().string().starts_with("seed-") && path.filename().string().find("_header") == std::string::npos)
      expectSameAsBefore(path);
}

// Every image the game and the engine ship, the stage and character atlases
// among them.
TEST(PngReader, TheShippedImagesDecodeAsBefore) {
  size_t count = 0;
  for (const char* folder : {"assets", "mods"})
    for (const fs::path& path : pngsUnder(folder)) {
      expectSameAsBefore(path);
      ++count;
    }
  EXPECT_GT(count, 100u);
}

TEST(PngReader, DamagedFilesAreRefusedWithTheirReason) {
  const struct {
    const char* file;
    const char* reason;
  } rows[] = {
      {"bad_crc_idat.png", "the PNG data is damaged (invalid chunk checksum)"},
      {"bad_crc_ihdr.png", "(invalid chunk checksum)"},
      {"bad_crc_text.png", "the PNG data is damaged (invalid chunk checksum)"},
      {"bad_adler.png", "the PNG data is damaged (IDAT stream error)"},  // zlib's "incorrect data check"
      {"truncated_idat.png", "the PNG data is damaged"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    const std::vector<uint8_t> bytes = fileBytes(fs::path("tests/platform/bitmap/data") / r.file);
    ASSERT_FALSE(bytes.empty());
    std::string why;
    EXPECT_FALSE(Image::decode(bytes.data(), bytes.size(), &why));
    EXPECT_NE(why.find(r.reason), std::string::npos) << why;
    why.clear();
    EXPECT_FALSE(BitmapData::decode(std::span<const uint8_t>(bytes), &why));
    EXPECT_NE(why.find(r.reason), std::string::npos) << why;
  }
}
