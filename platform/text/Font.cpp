/*
 * Opens font faces through FreeType, from memory or from a file path, and answers for their style,
 * metrics and glyph numbers. open checks the table directory, opens the face on bytes the font
 * already owns, then fills in the descriptive fields. The face has one current size, which useSize
 * sets and metrics may change as it measures. Registration goes to FontRegistry, which calls open
 * in turn.
 */
#include "platform/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <fstream>
#include <iterator>

#include "platform/text/FontRegistry.h"
#include "platform/text/FtLibrary.h"

namespace platform {

namespace {

// Glyph cache keys carry this id, so glyphs cached for a replaced font do not answer for its
// successor.
uint32_t nextFontId = 1;

uint32_t readBE32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// FreeType opens a cut-off TrueType or OpenType file and fails only later,
// glyph by glyph; a table directory that points past the end is refused here.
bool sfntTablesInside(const std::vector<uint8_t>& b) {
  if (b.size() < 12) return b.empty();  // empty: read from a file, checked by FreeType
  uint32_t tag = readBE32(b, 0);
  // Data with another tag passes, and FreeType decides on it.
  if (tag != 0x00010000 && tag != 0x4F54544F /* OTTO */ && tag != 0x74727565 /* true */) return true;
  size_t numTables = size_t(b[4]) << 8 | b[5];
  // The directory is a 12-byte header and 16 bytes per table: 10 tables need 172 bytes.
  if (12 + numTables * 16 > b.size()) return false;
  for (size_t k = 0; k < numTables; ++k) {
    size_t e = 12 + k * 16;
    // Held in 64 bits so that the sum of two large 32-bit values cannot wrap and pass the check.
    uint64_t offset = readBE32(b, e + 8), length = readBE32(b, e + 12);
    if (offset + length > b.size()) return false;
  }
  return true;
}

std::string styleName(bool bold, bool italic) {
  if (bold && italic) return "boldItalic";
  if (bold) return "bold";
  if (italic) return "italic";
  return "regular";
}

}  // namespace

Font::~Font() {
  // The members outlive this body, so the library and the bytes the face reads still exist here.
  if (face_) FT_Done_Face(face_);
}

rt::Ref<Font> Font::open(const rt::Ref<FtLibrary>& lib, const std::string& source, std::vector<uint8_t> bytes,
                         std::string& error) {
  auto font = rt::New<Font>();
  font->lib_ = lib;
  font->bytes_ = std::move(bytes);
  FT_Face face = nullptr;
  FT_Error err = 0;
  if (!sfntTablesInside(font->bytes_)) {
    error = "the file is cut off";
    return nullptr;
  }
  if (font->bytes_.empty()) {
    err = FT_New_Face(lib->handle(), source.c_str(), 0, &face);
  } else {
    // The face keeps reading this buffer, so bytes_ must not change while face_ is open.
    err = FT_New_Memory_Face(lib->handle(), font->bytes_.data(), FT_Long(font->bytes_.size()), 0, &face);
  }
  if (err != 0 || !face) {
    const char* why = FT_Error_String(err);
    error = why ? why : "FreeType error " + std::to_string(err);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  font->face_ = face;
  font->id_ = nextFontId++;
  font->bold_ = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  font->italic_ = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // FreeType marks a missing OS/2 table with version 0xFFFF; a weight outside 1 to 1000 is ignored
  // too.
  if (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
    font->weight_ = int32_t(os2->usWeightClass);
  else
    font->weight_ = font->bold_ ? 700 : 400;
  font->faceStyle_ = face->style_name ? face->style_name : "";
  font->fontName = face->family_name ? face->family_name : source;
  font->fontStyle = styleName(font->bold_, font->italic_);
  font->assetId = source;
  return font;
}

bool Font::isScalable() const { return FT_IS_SCALABLE(face_); }

std::string Font::fixedSizes() const {
  std::string sizes;
  for (FT_Int k = 0; k < face_->num_fixed_sizes; ++k) {
    if (!sizes.empty()) sizes += ", ";
    // 26.6 rounded to the nearest pixel: 1000 gives 1032 >> 6 = 16.
    sizes += std::to_string((face_->available_sizes[k].y_ppem + 32) >> 6);
  }
  return sizes;
}

bool Font::useSize(int32_t size26) {
  // Skips FreeType when the size is already set, which holds only while every size change of the
  // face goes through here.
  if (size26 == currentSize26_) return true;
  if (FT_Set_Char_Size(face_, 0, size26, 72, 72) != 0) return false;
  currentSize26_ = size26;
  return true;
}

// The reference lasts until a call with a new size, which may move the stored entries.
const FaceMetrics& Font::metrics(int32_t size26) {
  for (auto& [s, m] : metrics_) {
    if (s == size26) return m;
  }
  FaceMetrics m;
  if (useSize(size26)) {
    const FT_Size_Metrics& sm = face_->size->metrics;
    // Adding 63 rounds up: 605 (9.45 px) gives 668 >> 6 = 10.
    m.ascent = int32_t((sm.ascender + 63) >> 6);
    m.descent = int32_t((-sm.descender + 63) >> 6);
    if (FT_IS_SCALABLE(face_)) {
      m.underlinePosition26 = int32_t(FT_MulFix(face_->underline_position, sm.y_scale));
      m.underlineThickness26 = int32_t(FT_MulFix(face_->underline_thickness, sm.y_scale));
    }
    if (m.underlineThickness26 <= 0) m.underlineThickness26 = 64;
    // Half the descent in 26.6: a descent of 3 gives -96, 1.5 px below the baseline.
    if (m.underlinePosition26 == 0) m.underlinePosition26 = -m.descent * 32;
  }
  // A refused size is kept as well, with zero metrics, and is not tried again.
  metrics_.emplace_back(size26, m);
  return metrics_.back().second;
}

uint32_t Font::glyphIndex(char32_t cp) const { return FT_Get_Char_Index(face_, FT_ULong(cp)); }

rt::Ref<Font> Font::registerFont(const std::string& assetId, std::vector<uint8_t> bytes) {
  return FontRegistry::get().registerFont(assetId, std::move(bytes));
}

bool Font::registerFontAlias(const std::string& name, const std::string& assetId) {
  return FontRegistry::get().registerAlias(name, assetId);
}

GX_DEFINE_CLASS(Font, "stagekit.text.Font") {
  c.field("fontName", &Font::fontName)
      .field("fontStyle", &Font::fontStyle)
      .staticMethod("registerFontAlias", &Font::registerFontAlias);
}

}  // namespace platform
