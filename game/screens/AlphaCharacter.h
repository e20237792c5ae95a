#pragma once
// One glyph of a sprite-font text: a sprite cut from the "alphabet" atlas
// whose single looping animation, named after its character, shows the
// frames of the prefix its kind of glyph asks for.
#include <string>

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/render/GxSprite.h"

namespace game {

class AlphaCharacter : public gx::GxSprite {
  GX_CLASS(AlphaCharacter, gx::GxSprite)
 public:
  static constexpr const char* alphabet = "abcdefghijklmnopqrstuvwxyz";
  static constexpr const char* numbers = "1234567890";
  static constexpr const char* symbols = "|~#$%()*+-:;<=>@[]^_.,'!? ";

  // The line of a typed glyph.
  int32_t row() const { return row_; }
  void setRow(int32_t row) { row_ = row; }

  // frames: the glyph atlas when the caller has it already (a text fetches
  // it once for all its glyphs); null fetches it.
  void construct(double x = 0, double y = 0, rt::Ref<gx::GxAtlasFrames> frames = nullptr);
  static rt::Ref<gx::GxAtlasFrames> glyphAtlas();

  // Each takes a one-character string (one code point).
  void createBold(const std::string& c);
  void createLetter(const std::string& c);
  void createNumber(const std::string& c);
  void createSymbol(const std::string& c);

  // Which table a one-character string belongs to (a letter by its ASCII
  // lower-case form).
  static bool isLetter(const std::string& c);
  static bool isNumber(const std::string& c);
  static bool isSymbol(const std::string& c);

 private:
  int32_t row_ = 0;
  void showPrefix(const std::string& name, const std::string& prefix);
};

}  // namespace game
