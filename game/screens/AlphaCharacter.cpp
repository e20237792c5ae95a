/*
 * Turns one character into an animated sprite. The three table tests tell a caller which kind a
 * character is, and the matching create method then picks the atlas prefix, plays it and refreshes
 * the hitbox. Letters and low symbols also change y, so a glyph's final height on screen depends
 * on the create method as well as on the constructor.
 */
#include "game/screens/AlphaCharacter.h"

#include <string_view>

#include "engine/render/GxAnimationController.h"
#include "game/data/Paths.h"

namespace game {

namespace {

constexpr double FRAME_RATE = 24;
// Where the lower edge of a non-bold letter sits on row 0.
constexpr double LETTER_BASELINE = 110;
constexpr double LINE_HEIGHT = 60;
constexpr double LOW_SYMBOL_DROP = 50;

// ASCII case only: the atlas names only ASCII letters.
std::string asciiLower(std::string s) {
  // Bytes of multi-byte UTF-8 characters lie outside A to Z and pass through unchanged.
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
  return s;
}

std::string asciiUpper(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return s;
}

// A one-character string occurs in a table of one-byte characters only when
// it is one byte itself; an empty string occurs in none.
bool inTable(std::string_view table, const std::string& c) {
  return c.size() == 1 && table.find(c[0]) != std::string_view::npos;
}

struct SymbolRow {
  const char* character;
  const char* prefix;  // null: the character itself
  // Added to y, which moves the glyph down.
  double drop;
};

const SymbolRow SYMBOL_TABLE[] = {
    {" ", "space", 0},  {"!", "exclamation point", 0}, {"\"", nullptr, 0}, {"#", nullptr, 0},
    {"$", nullptr, 0},  {"%", nullptr, 0},             {"&", nullptr, 0},  {"'", "apostraphie", 0},
    {"(", nullptr, 0},  {")", nullptr, 0},             {"+", nullptr, 0},  {"-", nullptr, 0},
    {".", "period", LOW_SYMBOL_DROP}, {"?", "question mark", 0}, {"@", nullptr, 0}, {"^", nullptr, 0},
    {"_", nullptr, LOW_SYMBOL_DROP},
};

}  // namespace

rt::Ref<gx::GxAtlasFrames> AlphaCharacter::glyphAtlas() { return Paths::getSparrowAtlas("alphabet"); }

void AlphaCharacter::construct(double x, double y, rt::Ref<gx::GxAtlasFrames> frames) {
  // Construction resets the row, so `setRow` belongs after it and before `createLetter`, which
  // reads it.
  row_ = 0;
  gx::GxSprite::construct(x, y);
  setFrames(frames ? frames : glyphAtlas());
  antialiasing = true;
}

// "A" is lowered to "a" and found. The other two tests compare the character as it is, and a
// multi-byte character fails all three.
bool AlphaCharacter::isLetter(const std::string& c) { return inTable(alphabet, asciiLower(c)); }
bool AlphaCharacter::isNumber(const std::string& c) { return inTable(numbers, c); }
bool AlphaCharacter::isSymbol(const std::string& c) { return inTable(symbols, c); }

// The animation is filed under the character itself, while the frames come from the prefix.
void AlphaCharacter::showPrefix(const std::string& name, const std::string& prefix) {
  animation->addByPrefix(name, prefix, FRAME_RATE);
  animation->play(name);
}

void AlphaCharacter::createBold(const std::string& c) {
  // "a" gives "A bold"; a digit has no case, so "3" gives "3 bold".
  showPrefix(c, asciiUpper(c) + " bold");
  updateHitbox();
}

void AlphaCharacter::createLetter(const std::string& c) {
  const std::string lower = asciiLower(c);
  // "a" equals its lowered form and gives "a lowercase"; "A" does not and gives "A capital".
  showPrefix(c, c + " " + (c == lower ? "lowercase" : "capital"));
  updateHitbox();
  // Replaces the constructor's y and needs the height of the frame just chosen, so it follows
  // `updateHitbox`. With height 70 and row 2, y is 110 - 70 = 40, then 40 + 60 * 2 = 160, which
  // puts the lower edge at 230.
  set_y(LETTER_BASELINE - height);
  set_y(y + LINE_HEIGHT * row_);
}

// Keeps the constructor's y; the row plays no part.
void AlphaCharacter::createNumber(const std::string& c) {
  showPrefix(c, c);
  updateHitbox();
}

void AlphaCharacter::createSymbol(const std::string& c) {
  // "." shows "period" and moves down 50, while "$" has no prefix and uses itself. A character
  // without a row gets no animation, just the hitbox refresh.
  for (const SymbolRow& r : SYMBOL_TABLE) {
    if (c != r.character) continue;
    showPrefix(c, r.prefix ? r.prefix : c);
    if (r.drop != 0) set_y(y + r.drop);
    break;
  }
  updateHitbox();
}

GX_DEFINE_CLASS(AlphaCharacter, "game.screens.AlphaCharacter") {
  c.staticGetter("alphabet", [] { return std::string(AlphaCharacter::alphabet); })
      .staticGetter("numbers", [] { return std::string(AlphaCharacter::numbers); })
      .staticGetter("symbols", [] { return std::string(AlphaCharacter::symbols); })
      .field("row", &AlphaCharacter::row_)
      .method("createBold", &AlphaCharacter::createBold)
      .method("createLetter", &AlphaCharacter::createLetter)
      .method("createNumber", &AlphaCharacter::createNumber)
      .method("createSymbol", &AlphaCharacter::createSymbol)
      .constructor<double, double, rt::Ref<gx::GxAtlasFrames>>({rt::Value(0), rt::Value(0), rt::Value()});
}

}  // namespace game
