#pragma once
// The fonts of the program: registered faces by family name, alias and asset
// id, system faces found through fontconfig, the default font and the glyph
// cache. One instance, created on first use; main thread only.
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/text/Font.h"
#include "platform/text/GlyphCache.h"

namespace platform {

class FtLibrary;
struct FontconfigHandle;

// The engine's default font name; the bundled fonts are registered under it.
inline constexpr const char* kDefaultFontName = "Nokia Cellphone FC Small";

// A face in the style asked for: the face itself and what must be synthesised.
struct FaceRef {
  Font* font = nullptr;
  bool synthBold = false;
  bool synthItalic = false;
  explicit operator bool() const { return font != nullptr; }
  bool operator==(const FaceRef&) const = default;
};

class FontRegistry {
 public:
  static FontRegistry& get();
  ~FontRegistry();
  // Drops every font and cached glyph (tests; the program never calls it).
  static void reset();

  // Null when the bytes do not open, the face has only bitmaps of fixed
  // sizes, or draws none of the letters A-Z and a-z: with the reason in *why
  // when given, else one diagnostic line.
  // Registering the very bytes already registered under the id again gives
  // the registered font back (the same face, and its glyphs stay cached).
  rt::Ref<Font> registerFont(const std::string& assetId, std::vector<uint8_t> bytes, std::string* why = nullptr);
  // The font registered under the id from exactly these bytes, or null.
  rt::Ref<Font> registered(const std::string& assetId, std::span<const uint8_t> bytes) const;
  bool registerAlias(const std::string& name, const std::string& assetId);

  // The face for a format's font name and style. Embedded fonts are looked up
  // by family name, alias, asset id, then family and style name ("Gx
  // Weights Thin"); system fonts through fontconfig, then as embedded. An
  // unknown name, or a system face that cannot draw, gives the default font
  // and one diagnostic line (with why) per name per run.
  FaceRef resolve(const std::string& name, bool bold, bool italic, bool embedded);

  // The font name new text fields start with.
  const std::string& defaultFontName() const { return defaultName_; }
  void setDefaultFontName(std::string name) { defaultName_ = std::move(name); }

  GlyphCache& glyphs() { return glyphs_; }
  const std::vector<rt::Ref<Font>>& fonts() const { return fonts_; }

 private:
  FontRegistry();
  FaceRef pickStyle(const std::string& family, bool bold, bool italic) const;
  FaceRef findEmbedded(const std::string& name, bool bold, bool italic) const;
  // A system face of the family; when the file fontconfig gives cannot be
  // used, null with why in *why.
  FaceRef findSystem(const std::string& name, bool bold, bool italic, std::string* why = nullptr);
  FaceRef defaultFace(bool bold, bool italic);
  // The face of a system file, or null with why (kept for the run).
  rt::Ref<Font> openFile(const std::string& path, std::string& why);

  struct SystemFile {
    rt::Ref<Font> font;
    std::string why;
  };

  rt::Ref<FtLibrary> lib_;
  FontconfigHandle* fc_ = nullptr;  // loaded on the first system lookup
  std::vector<rt::Ref<Font>> fonts_;              // registered, in order
  std::map<std::string, std::string> aliases_;    // name -> asset id
  std::map<std::string, SystemFile> files_;       // system faces by file
  std::map<std::tuple<std::string, bool, bool>, FaceRef> system_;
  std::set<std::string> warned_;
  std::string defaultName_ = kDefaultFontName;
  GlyphCache glyphs_;
};

}  // namespace platform
