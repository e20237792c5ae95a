#pragma once
// A font face known to the text layer: registered from bytes under an asset
// id, or found on the system through fontconfig. Main thread only (FreeType
// is not thread-safe).
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"

struct FT_FaceRec_;

namespace platform {

class FtLibrary;

// Pixel metrics of a face at one size (72 dpi, so points are pixels).
struct FaceMetrics {
  int32_t ascent = 0;   // whole pixels above the baseline, rounded up
  int32_t descent = 0;  // whole pixels below the baseline, rounded up
  int32_t underlinePosition26 = 0;   // 26.6, negative below the baseline
  int32_t underlineThickness26 = 0;  // 26.6
};

class Font : public rt::Object {
  GX_CLASS(Font, rt::Object)
 public:
  std::string fontName;   // the family name
  std::string fontStyle;  // "regular", "bold", "italic" or "boldItalic"
  std::string assetId;    // the id it was registered under, or the file it came from

  ~Font() override;

  // Registers a font from its file's bytes; null (with a diagnostic line)
  // when FreeType refuses them or the face draws none of the basic Latin
  // letters (a damaged file that would draw every glyph empty).
  static rt::Ref<Font> registerFont(const std::string& assetId, std::vector<uint8_t> bytes);
  // Makes `name` find the family of the font registered as `assetId`.
  static bool registerFontAlias(const std::string& name, const std::string& assetId);

  // Opens a face; null with the reason in `error` when FreeType refuses it.
  // `bytes` empty means: read the file at `source`.
  static rt::Ref<Font> open(const rt::Ref<FtLibrary>& lib, const std::string& source, std::vector<uint8_t> bytes,
                            std::string& error);

  uint32_t id() const { return id_; }
  // The bytes of a memory face (empty for a face read from its file).
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  bool isBold() const { return bold_; }
  bool isItalic() const { return italic_; }
  // The face's weight class (100 thin to 900 black; from its OS/2 table,
  // else 700 for a bold face and 400 for another) and its own style name
  // ("Thin", "ExtraBold Italic"; empty when it has none).
  int32_t weight() const { return weight_; }
  const std::string& faceStyle() const { return faceStyle_; }
  // Whether the face has outlines to draw at any size (a face of bitmaps at
  // fixed sizes, as colour emoji fonts are, has not).
  bool isScalable() const;
  // The pixel sizes of a face's bitmaps, as text ("16, 32").
  std::string fixedSizes() const;
  FT_FaceRec_* face() const { return face_; }
  // Makes size26 (26.6 pixels) the face's current size; false when FreeType refuses it.
  bool useSize(int32_t size26);
  const FaceMetrics& metrics(int32_t size26);
  // The face's glyph for a code point (0, the notdef glyph, when missing).
  uint32_t glyphIndex(char32_t cp) const;

 private:
  rt::Ref<FtLibrary> lib_;
  std::vector<uint8_t> bytes_;  // FreeType reads memory faces in place
  FT_FaceRec_* face_ = nullptr;
  uint32_t id_ = 0;
  bool bold_ = false;
  bool italic_ = false;
  int32_t weight_ = 400;
  std::string faceStyle_;
  int32_t currentSize26_ = -1;
  std::vector<std::pair<int32_t, FaceMetrics>> metrics_;
};

}  // namespace platform
