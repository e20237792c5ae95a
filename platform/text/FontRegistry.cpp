#include "platform/text/FontRegistry.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <strings.h>

#include "platform/text/FtLibrary.h"
#include "runtime/Diagnostics.h"

namespace platform {

namespace {
std::unique_ptr<FontRegistry>& instance() {
  static std::unique_ptr<FontRegistry> r;
  return r;
}
}  // namespace

FontRegistry& FontRegistry::get() {
  auto& r = instance();
  if (!r) r.reset(new FontRegistry());
  return *r;
}

void FontRegistry::reset() { instance().reset(); }

// The registry's own fontconfig configuration, released with it.
struct FontconfigHandle {
  FcConfig* config = nullptr;
};

FontRegistry::FontRegistry() : lib_(rt::New<FtLibrary>()) {}

FontRegistry::~FontRegistry() {
  if (fc_) {
    if (fc_->config) FcConfigDestroy(fc_->config);
    delete fc_;
  }
}

namespace {

// A damaged file may open and then draw every glyph empty: a face counts when
// at least one basic Latin letter draws some ink.
bool drawsALatinLetter(Font& font) {
  constexpr int32_t kSize26 = 32 * 64;
  for (char32_t c : std::u32string_view(U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) {
    const uint32_t glyph = font.glyphIndex(c);
    if (glyph != 0 && !GlyphCache::render(font, GlyphKey{font.id(), kSize26, glyph, 0}).coverage.empty()) return true;
  }
  return false;
}

// Why a face that opened cannot draw text, or empty: a face of bitmaps at
// fixed sizes only (a colour emoji font) draws nothing at the sizes text
// asks for; a damaged one may draw every letter empty.
std::string cannotDraw(Font& font) {
  if (!font.isScalable()) {
    const std::string sizes = font.fixedSizes();
    return "it holds only bitmaps of fixed sizes" + (sizes.empty() ? std::string() : " (" + sizes + " px)") +
           " and no outlines, so it cannot draw text at any size";
  }
  if (!drawsALatinLetter(font)) return "it draws none of the letters A-Z and a-z";
  return {};
}

// A face heavy enough to stand for bold (a family's extra weights need not
// carry the bold flag).
bool heavy(const Font& f) { return f.isBold() || f.weight() >= 600; }

FaceRef styled(Font* f, bool bold, bool italic) { return FaceRef{f, bold && !heavy(*f), italic && !f->isItalic()}; }

rt::Ref<Font> refuse(const std::string& assetId, const std::string& reason, std::string* why) {
  if (why) *why = reason;
  else GX_TRACE("Font " + assetId + " could not be loaded: " + reason);
  return nullptr;
}

}  // namespace

rt::Ref<Font> FontRegistry::registered(const std::string& assetId, std::span<const uint8_t> bytes) const {
  if (bytes.empty()) return nullptr;
  for (const auto& f : fonts_) {
    if (f->assetId != assetId) continue;
    const std::vector<uint8_t>& held = f->bytes();
    if (held.size() == bytes.size() && std::equal(held.begin(), held.end(), bytes.begin())) return f;
  }
  return nullptr;
}

rt::Ref<Font> FontRegistry::registerFont(const std::string& assetId, std::vector<uint8_t> bytes, std::string* why) {
  if (bytes.empty()) return refuse(assetId, "no data", why);
  if (rt::Ref<Font> same = registered(assetId, bytes)) return same;
  std::string error;
  rt::Ref<Font> font = Font::open(lib_, assetId, std::move(bytes), error);
  if (!font) return refuse(assetId, error, why);
  if (std::string cannot = cannotDraw(*font); !cannot.empty()) return refuse(assetId, cannot, why);
  // A later registration under the same id replaces the earlier one.
  std::erase_if(fonts_, [&](const rt::Ref<Font>& f) { return f->assetId == assetId; });
  fonts_.push_back(font);
  return font;
}

bool FontRegistry::registerAlias(const std::string& name, const std::string& assetId) {
  for (const auto& f : fonts_) {
    if (f->assetId == assetId) {
      aliases_[name] = assetId;
      return true;
    }
  }
  GX_TRACE("Font alias " + name + " not registered: no font " + assetId);
  return false;
}

FaceRef FontRegistry::pickStyle(const std::string& family, bool bold, bool italic) const {
  // The best face never adds a style that was not asked for; what is missing
  // is synthesised. When every face adds one (only a bold face for regular
  // text), the first face of the family is taken as it is. Of faces as good,
  // the one whose weight is nearest the style's (400, or 700 for bold): a
  // family's Thin or ExtraBold never stands for its regular face.
  Font* best = nullptr;
  int bestScore = -1;
  int bestDistance = 0;
  const int wanted = bold ? 700 : 400;
  for (const auto& f : fonts_) {
    if (f->fontName != family) continue;
    const bool b = heavy(*f);
    int score = (b && !bold) || (f->isItalic() && !italic) ? 0 : 1 + (b == bold) + (f->isItalic() == italic);
    const int distance = std::abs(f->weight() - wanted);
    if (score > bestScore || (score == bestScore && distance < bestDistance))
      best = f.get(), bestScore = score, bestDistance = distance;
  }
  if (!best) return {};
  return styled(best, bold, italic);
}

FaceRef FontRegistry::findEmbedded(const std::string& name, bool bold, bool italic) const {
  if (FaceRef r = pickStyle(name, bold, italic)) return r;
  std::string id = name;
  if (auto a = aliases_.find(name); a != aliases_.end()) id = a->second;
  for (const auto& f : fonts_) {
    if (f->assetId == id) return pickStyle(f->fontName, bold, italic);
  }
  // A face by its family and its own style ("Gx Weights Thin"): each weight
  // of a family is reached by its name.
  for (const auto& f : fonts_) {
    if (!f->faceStyle().empty() && f->fontName + " " + f->faceStyle() == name) return styled(f.get(), bold, italic);
  }
  return {};
}

rt::Ref<Font> FontRegistry::openFile(const std::string& path, std::string& why) {
  auto it = files_.find(path);
  if (it == files_.end()) {
    SystemFile file;
    file.font = Font::open(lib_, path, {}, file.why);
    // A system face passes the same check as a registered one.
    if (file.font) {
      file.why = cannotDraw(*file.font);
      if (!file.why.empty()) file.font = nullptr;
    }
    it = files_.emplace(path, std::move(file)).first;
  }
  why = it->second.why;
  return it->second.font;
}

FaceRef FontRegistry::findSystem(const std::string& name, bool bold, bool italic, std::string* why) {
  auto key = std::make_tuple(name, bold, italic);
  if (auto it = system_.find(key); it != system_.end()) return it->second;
  FaceRef result;
  if (!fc_) fc_ = new FontconfigHandle{FcInitLoadConfigAndFonts()};
  FcConfig* config = fc_->config;
  if (config && !name.empty()) {
    // The name goes in as a value, never parsed as a pattern.
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pat, &res);
    if (match) {
      // fontconfig always answers with some font; only the family asked for counts.
      bool sameFamily = false;
      FcChar8* fam = nullptr;
      for (int k = 0; FcPatternGetString(match, FC_FAMILY, k, &fam) == FcResultMatch; ++k) {
        if (strcasecmp(reinterpret_cast<const char*>(fam), name.c_str()) == 0) sameFamily = true;
      }
      FcChar8* file = nullptr;
      if (sameFamily && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        const std::string path = reinterpret_cast<const char*>(file);
        std::string refused;
        if (rt::Ref<Font> f = openFile(path, refused)) result = styled(f.get(), bold, italic);
        else if (why) *why = "the system's font " + path + " cannot be used: " + refused;
        else GX_TRACE("Font " + path + " could not be loaded: " + refused);
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  system_.emplace(std::move(key), result);
  return result;
}

FaceRef FontRegistry::defaultFace(bool bold, bool italic) {
  if (FaceRef r = findEmbedded(defaultName_, bold, italic)) return r;
  if (FaceRef r = findSystem("DejaVu Sans", bold, italic)) return r;
  if (!fonts_.empty()) return pickStyle(fonts_.front()->fontName, bold, italic);
  return {};
}

FaceRef FontRegistry::resolve(const std::string& name, bool bold, bool italic, bool embedded) {
  std::string refused;
  if (!embedded) {
    if (FaceRef r = findSystem(name, bold, italic, &refused)) return r;
  }
  if (FaceRef r = findEmbedded(name, bold, italic)) return r;
  if (warned_.insert(name).second) {
    if (refused.empty()) GX_TRACE("Font \"" + name + "\" not found: the default font is used");
    else GX_TRACE("Font \"" + name + "\": " + refused + "; the default font is used");
  }
  return defaultFace(bold, italic);
}

}  // namespace platform
