#include "platform/text/Boot.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "platform/text/FPS.h"
#include "platform/text/TextFieldAutoSize.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"
#include "runtime/Diagnostics.h"

namespace platform {

namespace {
// Fonts as assets: a FONT asset registers its face under its id. The
// built-in fonts are registered from their bytes at start-up, and every text
// object that names one loads it again after each cache clear: the same bytes
// answer with the face already open, without copying or opening them again.
rt::Ref<rt::Object> loadFontAsset(const std::string& id, const std::vector<uint8_t>& bytes, std::string& why) {
  FontRegistry& fonts = FontRegistry::get();
  if (rt::Ref<Font> same = fonts.registered(id, bytes)) return same;
  return fonts.registerFont(id, bytes, &why);
}
}  // namespace

void bootText() {
  (void)rt::EnumTraits<TextFormatAlign>::info();
  (void)rt::EnumTraits<TextFieldAutoSize>::info();
  (void)TextFormat::staticClass();
  (void)Font::staticClass();
  (void)TextField::staticClass();
  (void)FPS::staticClass();
  Assets::setLoader(AssetType::FONT, loadFontAsset);
}

void resetText() { FontRegistry::reset(); }

std::string bundledFontDir() { return GX_BUNDLED_FONT_DIR; }

namespace {
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

bool registerBundledFonts() {
  FontRegistry& reg = FontRegistry::get();
  const std::string dir = bundledFontDir();
  bool ok = true;
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::string id = std::string("fonts/") + file;
    std::vector<uint8_t> bytes = readFile(dir + "/" + file);
    if (bytes.empty()) {
      GX_TRACE("Bundled font " + dir + "/" + file + " could not be read");
      ok = false;
      continue;
    }
    ok = reg.registerFont(id, std::move(bytes)) && ok;
  }
  ok = reg.registerAlias(kDefaultFontName, "fonts/DejaVuSans.ttf") && ok;
  reg.setDefaultFontName(kDefaultFontName);
  return ok;
}

}  // namespace platform
