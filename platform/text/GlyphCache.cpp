#include "platform/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstring>

#include "platform/text/Font.h"

namespace platform {

namespace {

// No real glyph comes near this at the largest text size (1000 px); a damaged
// or hostile outline can claim up to 32 767 pixels a side, a gigabyte of
// coverage, and draws no ink instead.
constexpr FT_Pos kMaxInkSide26 = FT_Pos(4096) * 64;

bool inkTooLarge(FT_Outline& outline) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  return box.xMax - box.xMin > kMaxInkSide26 || box.yMax - box.yMin > kMaxInkSide26;
}

}  // namespace

const Glyph& GlyphCache::get(Font& font, const GlyphKey& key) {
  auto it = map_.find(key);
  if (it != map_.end()) {
    if (it->second != lru_.begin()) lru_.splice(lru_.begin(), lru_, it->second);
    return it->second->glyph;
  }
  lru_.push_front(Entry{key, load(font, key)});
  map_.emplace(key, lru_.begin());
  bytes_ += lru_.front().glyph.coverage.size() + sizeof(Entry);
  evict();
  return lru_.front().glyph;
}

void GlyphCache::evict() {
  // The newest entry stays even when it alone is over the byte budget.
  while (lru_.size() > 1 && (lru_.size() > maxGlyphs_ || bytes_ > maxBytes_)) {
    Entry& last = lru_.back();
    bytes_ -= last.glyph.coverage.size() + sizeof(Entry);
    map_.erase(last.key);
    lru_.pop_back();
  }
}

void GlyphCache::clear() {
  map_.clear();
  lru_.clear();
  bytes_ = 0;
}

Glyph GlyphCache::load(Font& font, const GlyphKey& key) {
  ++loads_;
  return render(font, key);
}

Glyph GlyphCache::render(Font& font, const GlyphKey& key) {
  Glyph g;
  FT_Face face = font.face();
  if (!face || !font.useSize(key.size26)) return g;
  if (FT_Load_Glyph(face, key.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  g.advance26 = int32_t(slot->advance.x);
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    if (key.synth & 1) {
      // Synthetic bold: the outline grows by size / 24 and the advance with it.
      FT_Pos strength = key.size26 / 24;
      FT_Outline_Embolden(&slot->outline, strength);
      g.advance26 += int32_t(strength);
    }
    if (key.synth & 2) {
      // Synthetic italic: a 0.2 shear about the baseline; the advance stays.
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &shear);
    }
  }
  if (slot->format == FT_GLYPH_FORMAT_OUTLINE && inkTooLarge(slot->outline)) return g;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = int32_t(bm.width);
  g.height = int32_t(bm.rows);
  g.coverage.resize(size_t(g.width) * size_t(g.height));
  for (int32_t row = 0; row < g.height; ++row) {
    const unsigned char* src = bm.pitch >= 0 ? bm.buffer + ptrdiff_t(row) * bm.pitch
                                             : bm.buffer + ptrdiff_t(g.height - 1 - row) * -bm.pitch;
    std::memcpy(&g.coverage[size_t(row) * size_t(g.width)], src, size_t(g.width));
  }
  return g;
}

}  // namespace platform
