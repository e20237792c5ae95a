#pragma once
// Rendered glyphs (8-bit coverage) by face, size, synthesised style and glyph
// index, bounded by count and bytes, least recently used first out. A lookup
// of a cached glyph allocates nothing.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

namespace platform {

class Font;

struct GlyphKey {
  uint32_t fontId = 0;
  int32_t size26 = 0;
  uint32_t glyph = 0;
  uint8_t synth = 0;  // 1 bold, 2 italic
  bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
  size_t operator()(const GlyphKey& k) const noexcept {
    uint64_t h = uint64_t(k.fontId) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(uint32_t(k.size26)) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
    h ^= uint64_t(k.glyph) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= uint64_t(k.synth) + (h << 6) + (h >> 2);
    return size_t(h);
  }
};

struct Glyph {
  int32_t advance26 = 0;
  int32_t left = 0;  // ink origin relative to the pen, x to the right
  int32_t top = 0;   // ink top above the baseline
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> coverage;  // width * height, rows top to bottom
};

class GlyphCache {
 public:
  explicit GlyphCache(size_t maxGlyphs = 4096, size_t maxBytes = 16u << 20) : maxGlyphs_(maxGlyphs), maxBytes_(maxBytes) {}
  // The glyph, loading it on a miss; a glyph FreeType cannot load is empty
  // with no advance, one whose ink would exceed 4096 pixels a side is empty
  // with its advance.
  const Glyph& get(Font& font, const GlyphKey& key);
  void clear();
  size_t size() const { return map_.size(); }
  // Glyphs loaded from FreeType since start-up (tests and benchmarks).
  uint64_t loads() const { return loads_; }
  // A glyph as drawing shows it, rendered now and not cached: empty when
  // FreeType cannot load or render it.
  static Glyph render(Font& font, const GlyphKey& key);

 private:
  struct Entry {
    GlyphKey key;
    Glyph glyph;
  };
  Glyph load(Font& font, const GlyphKey& key);
  void evict();

  std::list<Entry> lru_;  // most recent first
  std::unordered_map<GlyphKey, std::list<Entry>::iterator, GlyphKeyHash> map_;
  size_t maxGlyphs_;
  size_t maxBytes_;
  size_t bytes_ = 0;
  uint64_t loads_ = 0;
};

}  // namespace platform
