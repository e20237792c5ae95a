/*
 * Registers the input as a font and draws characters 32 to 127 from it. checkFont resets the text
 * module on both sides of the run, and collects trace lines only during registration, to count
 * them when the font is refused.
 */
#include "fuzz/FontCheck.h"

#include <cstdint>
#include <vector>

#include "platform/text/Boot.h"
#include "platform/text/FontRegistry.h"
#include "runtime/Diagnostics.h"

namespace gxfuzz {
namespace {

std::string walkGlyphs(platform::Font& font) {
  platform::GlyphCache& glyphs = platform::FontRegistry::get().glyphs();
  bool ink = false;
  for (int32_t size26 : {12 * 64, 40 * 64 + 17}) {
    (void)font.metrics(size26);
    for (uint8_t synth = 0; synth < 4; ++synth) {
      for (char32_t c = 32; c < 128; ++c) {
        const platform::Glyph& g = glyphs.get(font, platform::GlyphKey{font.id(), size26, font.glyphIndex(c), synth});
        // The signs are tested first, since a negative side cast to size_t would become a huge
        // number.
        if (g.width < 0 || g.height < 0 || g.coverage.size() != size_t(g.width) * size_t(g.height))
          return "a glyph whose coverage is not its size";
        if (((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && !g.coverage.empty()) ink = true;
      }
    }
  }
  return ink ? std::string() : "a registered font draws no letter";
}

}  // namespace

std::string checkFont(std::string_view input) {
  platform::resetText();
  std::vector<std::string> lines;
  // The sink refers to the local list of lines, so it must be replaced before this function
  // returns.
  rt::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  rt::Ref<platform::Font> font =
      platform::FontRegistry::get().registerFont("fuzz.ttf", std::vector<uint8_t>(input.begin(), input.end()));
  rt::setTraceSink(nullptr);
  std::string problem;
  if (!font) {
    if (lines.size() != 1) problem = "a refused font gave " + std::to_string(lines.size()) + " diagnostic lines";
  } else {
    problem = walkGlyphs(*font);
  }
  font = nullptr;
  platform::resetText();
  return problem;
}

}  // namespace gxfuzz
