/*
 * Reads one input as an atlas description and tests the frames that come back. checkAtlas boots
 * the modules, mutes the trace sink, reads the description over a new graphic, and puts each frame
 * through the range test before exercise draws it. The first bad frame ends the walk, and its text
 * becomes the result. An exception from a reader or from drawing becomes a problem text too, and
 * the sink is reset after the catch, so both paths restore it.
 */
#include "fuzz/AtlasCheck.h"

#include <cmath>
#include <exception>

#include "engine/graphics/Boot.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/util/Boot.h"
#include "runtime/Diagnostics.h"

namespace gxfuzz {

namespace {

constexpr double kSide = 64;

void bootOnce() {
  static bool booted = [] {
    gx::bootBase();
    gx::bootGraphics();
    return true;
  }();
  (void)booted;
}

bool hasNaN(const gx::GxRect& r) {
  return std::isnan(r.x) || std::isnan(r.y) || std::isnan(r.width) || std::isnan(r.height);
}

// The right and bottom edges are inclusive: x 60 with width 4 ends at 64 and passes, width 5 does
// not. NaN makes a comparison false, so the caller asks hasNaN first.
bool inside(const gx::GxRect& r) {
  return r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= kSide && r.y + r.height <= kSide;
}

// Draws a frame the way its users do; pixels are only made for small frames.
void exercise(gx::GxFrame& f) {
  auto m = rt::New<gx::GxMatrix>();
  f.prepareMatrix(m.get(), 90, true, true);
  const double w = f.sourceSize->x, h = f.sourceSize->y;
  // A NaN or negative size fails here and skips the painting; 64 x 64 is exactly 4096 and is still
  // painted.
  if (w >= 0 && h >= 0 && w * h <= 4096) {
    f.paint();
    f.paintRotatedAndFlipped(nullptr, nullptr, -90, true);
  }
}

}  // namespace

std::string checkAtlas(std::string_view input) {
  bootOnce();
  if (input.empty()) return {};
  rt::setTraceSink([](std::string_view) {});
  std::string problem;
  try {
    auto pixels = rt::New<platform::BitmapData>(int32_t(kSide), int32_t(kSide), true, int32_t(0xFF808080));
    auto graphic = gx::GxGraphic::fromBitmapData(pixels, false, std::nullopt, false);
    rt::Value source(graphic), description(std::string(input.substr(1)));
    rt::Ref<gx::GxAtlasFrames> atlas;
    // The cast keeps the remainder in 0 to 4 even where char is signed: byte 0xFF counts as 255
    // and picks case 0.
    switch (static_cast<unsigned char>(input[0]) % 5) {
      case 0: atlas = gx::GxAtlasFrames::fromSparrow(source, description); break;
      case 1: atlas = gx::GxAtlasFrames::fromSpriteSheetPacker(source, description); break;
      case 2: atlas = gx::GxAtlasFrames::fromTexturePackerJson(source, description); break;
      case 3: atlas = gx::GxAtlasFrames::fromTexturePackerXml(source, description); break;
      default: atlas = gx::GxAtlasFrames::fromLibGdx(source, description); break;
    }
    if (atlas) {
      // A well-formed description without entries gives its empty
      // collection, which stays registered on the graphic.
      if (atlas->get_numFrames() == 0 && graphic->getFramesCollections(gx::GxFrameCollectionType::ATLAS()).empty())
        problem = "an empty collection was returned unregistered";
      for (const auto& f : atlas->frames) {
        if (!f || !f->frame) {
          problem = "a frame without a region";
          break;
        }
        if (!hasNaN(*f->frame) && !inside(*f->frame)) {
          problem = "a frame outside the image: " + f->frame->toString();
          break;
        }
        exercise(*f);
      }
    } else if (!graphic->getFramesCollections(gx::GxFrameCollectionType::ATLAS()).empty()) {
      problem = "a failed read left a collection registered";
    }
    graphic->destroy();
  } catch (const std::exception& e) {
    problem = std::string("raised: ") + e.what();
  }
  rt::setTraceSink(nullptr);
  return problem;
}

}  // namespace gxfuzz
