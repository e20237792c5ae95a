/*
 * Turns a list of colours into a linear gradient fill and renders it to a bitmap. describe works
 * out the matrix, ratios and alphas; createGradientBitmapData draws with them, and the array and
 * overlay functions build on that bitmap. With a chunk size above 1 the gradient is drawn small
 * first and then stretched vertically into bands.
 */
#include "engine/util/GxGradient.h"

#include <cmath>

#include "platform/bitmap/Graphics.h"
#include "runtime/Numbers.h"

namespace gx {

using Bitmap = GxGradient::Bitmap;
using Colors = GxGradient::Colors;
using platform::BitmapData;

GxGradient::Description GxGradient::describe(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize,
                                             int32_t rotation) {
  Description d;
  d.matrix = rt::New<platform::Matrix>();
  // The gradient box is height / chunkSize rows tall, matching the small image that is drawn
  // before stretching.
  d.matrix->createGradientBox(width, double(height) / double(chunkSize), M_PI / 180 * rotation, 0, 0);
  // The unsigned cast keeps the shift from extending the sign: 0x80FF0000 gives 128 / 255, about
  // 0.5, not a negative alpha.
  for (int32_t c : colors) d.alpha.push_back(double(uint32_t(c) >> 24) / 255.0);
  const size_t n = colors.size();
  if (n <= 2) {
    // Fewer than two colours keep the pair of ends as well.
    d.ratio = {0, 255};
  } else {
    // The step is cut to a whole number and the last ratio is pinned to 255, so the final gap
    // takes the remainder: five colours give 63.75, cut to 63, hence 0, 63, 126, 189, 255.
    const int32_t spread = rt::toInt32(255.0 / double(n - 1));
    for (size_t i = 0; i + 1 < n; ++i) d.ratio.push_back(double(int64_t(i) * spread));
    d.ratio.push_back(255);
  }
  return d;
}

rt::Ref<rt::Record> GxGradient::createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                                      int32_t chunkSize, int32_t rotation) {
  Description d = describe(width, height, colors, chunkSize, rotation);
  auto r = rt::newRecord();
  r->set("matrix", rt::Value(d.matrix));
  r->set("ratio", rt::toValue(d.ratio));
  r->set("alpha", rt::toValue(d.alpha));
  return r;
}

Bitmap GxGradient::createGradientBitmapData(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize,
                                            int32_t rotation, bool interpolate) {
  // Raised before describe, so that the gradient box and the bitmap agree on the size.
  if (width == 0) width = 1;
  if (height == 0) height = 1;
  Description d = describe(width, height, colors, chunkSize, rotation);
  auto g = rt::New<platform::Graphics>();
  std::vector<int32_t> rgb;
  // The fill takes colour and alpha separately; the top byte already went into d.alpha.
  for (int32_t c : colors) rgb.push_back(c & 0xFFFFFF);
  g->beginGradientFill(platform::GradientType::LINEAR, rgb, d.alpha, d.ratio, d.matrix, platform::SpreadMethod::PAD,
                       interpolate ? platform::InterpolationMethod::RGB : platform::InterpolationMethod::LINEAR_RGB,
                       0);
  // Kept fractional for the fill, while the band bitmap below needs whole rows: height 10 with
  // chunk size 3 gives 3.33, so 3 rows stretched to 9, and the tenth row stays transparent.
  const double bandRows = double(height) / double(chunkSize);
  g->drawRect(0, 0, width, bandRows);
  auto result = rt::New<BitmapData>(width, height, true, 0);
  if (chunkSize == 1) {
    g->drawInto(*result, platform::Affine{}, nullptr, platform::BlendMode::NORMAL, result->bounds());
    return result;
  }
  auto bands = rt::New<BitmapData>(width, rt::toInt32(bandRows), true, 0);
  g->drawInto(*bands, platform::Affine{}, nullptr, platform::BlendMode::NORMAL, bands->bounds());
  // Each row of the small gradient becomes a band of chunk-size rows.
  result->draw(bands, rt::New<platform::Matrix>(1, 0, 0, chunkSize, 0, 0), nullptr, platform::BlendMode::NORMAL,
               nullptr, false);
  return result;
}

// With rotation 90 column 0 runs through the whole gradient; with 0 it stays near the first
// colour. The loop uses the height as passed, so 0 gives an empty list although the bitmap has one
// row.
Colors GxGradient::createGradientArray(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize,
                                       int32_t rotation, bool interpolate) {
  Bitmap b = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  Colors out;
  for (int32_t y = 0; y < height; ++y) out.push_back(b->getPixel32(0, y));
  return out;
}

Bitmap GxGradient::overlayGradientOnBitmapData(const Bitmap& target, int32_t width, int32_t height,
                                               const Colors& colors, int32_t x, int32_t y, int32_t chunkSize,
                                               int32_t rotation, bool interpolate) {
  if (!target) return target;
  // Only the size is limited here; x and y play no part in it.
  width = std::min(width, target->get_width());
  height = std::min(height, target->get_height());
  Bitmap g = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  // The rectangle uses the bitmap's own size, since a requested 0 has become 1. The last argument
  // blends by alpha instead of overwriting the target.
  target->copyPixels(g, rt::New<platform::Rectangle>(0, 0, g->get_width(), g->get_height()),
                     rt::New<platform::Point>(x, y), nullptr, nullptr, true);
  g->dispose();
  return target;
}

// These defaults repeat the header's for calls made by name and must be changed together with
// them; none marks an argument without a default.
GX_DEFINE_CLASS(GxGradient, "gx.util.GxGradient") {
  const rt::Value none;
  c.staticMethod("createGradientMatrix", &GxGradient::createGradientMatrix, {none, none, none, 1, 90})
      .staticMethod("createGradientArray", &GxGradient::createGradientArray, {none, none, none, 1, 90, true})
      .staticMethod("createGradientBitmapData", &GxGradient::createGradientBitmapData,
                    {none, none, none, 1, 90, true})
      .staticMethod("overlayGradientOnBitmapData", &GxGradient::overlayGradientOnBitmapData,
                    {none, none, none, none, 0, 0, 1, 90, true});
}

}  // namespace gx
