/*
 * Builds a line of text from `AlphaCharacter` sprites held in a group. The text is first split
 * into characters, then laid out at once by `addText` or one per timer tick by `startTypedText`
 * and `typeOne`. Both ways place a glyph from the width of `lastSprite` and turn a pending
 * `lastWasSpace` into a gap, so these two fields carry the layout state between glyphs. For menu
 * items, `update` also glides the whole group towards its row.
 */
#include "game/screens/Alphabet.h"

#include <memory>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRandom.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr double SPACE_GAP = 40;        // instant text: a space or hyphen before a letter
constexpr double TYPED_SPACE_GAP = 20;  // typed text: after a space
constexpr double TYPED_GLYPH_GAP = 3;
constexpr double TYPED_LINE_HEIGHT = 55;
constexpr double TYPED_SHIFT = 90;  // non-bold typed glyphs
constexpr double FIRST_TICK = 0.05;
constexpr double MIN_TICK = 0.04;
constexpr double MAX_TICK = 0.09;
// A percentage, compared with a random number between 0 and 100.
constexpr double BLIP_CHANCE = 40;
// The share of the remaining distance covered per update, whatever the elapsed time.
constexpr double MENU_EASE = 0.3;
constexpr double MENU_ROW_SCALE = 1.3;
constexpr double MENU_ROW_HEIGHT = 120;
// A fraction of the game's height, where row 0 comes to rest.
constexpr double MENU_FOCUS = 0.48;
constexpr double MENU_INDENT = 20;
constexpr double MENU_LEFT = 90;

}  // namespace

// What the ticks of one typing share.
struct Alphabet::Typing {
  // The next entry of `splitWords` to type.
  size_t index = 0;
  // The next glyph's x before `TYPED_SHIFT` is added.
  double offset = 0;
  int32_t row = 0;
};

// The last argument is not used. `pastX` and `pastY` keep the starting position for `reType`, and
// an empty text ends construction before a glyph or timer is made.
void Alphabet::construct(double x, double y, std::string initialText, bool bold, bool typed, bool) {
  delay = 0.05;
  paused = false;
  targetY_ = 0;
  isMenuItem_ = false;
  _curText.clear();
  widthOfWords = gx::GxG::width;
  yMulti = 1;
  personTalking = "gf";
  pastX = x;
  pastY = y;
  gx::GxTypedSpriteGroup::construct(x, y);
  _finalText = text = std::move(initialText);
  isBold = bold;
  if (text.empty()) return;
  if (typed)
    startTypedText();
  else
    addText();
}

// Splits by code point, not by byte, so a two-byte "é" becomes one entry. The loop depends on
// `decode` moving `pos` forward.
void Alphabet::doSplitWords() {
  splitWords.clear();
  for (size_t pos = 0; pos < _finalText.size();) {
    const size_t start = pos;
    rt::utf8::decode(_finalText, pos);
    splitWords.push_back(_finalText.substr(start, pos - start));
  }
}

void Alphabet::addText() {
  doSplitWords();
  double offset = 0;
  rt::Ref<gx::GxAtlasFrames> frames;
  for (const std::string& c : splitWords) {
    // A flag and not a count, so several spaces in a row give one gap.
    if (c == " " || c == "-") lastWasSpace = true;
    // Digits and symbols make no glyph in instant text.
    if (!AlphaCharacter::isLetter(c)) continue;
    // With the last glyph at x 100 and 45 wide, the next starts at 145, or at 185 after a space or
    // hyphen.
    if (lastSprite) offset = lastSprite->x + lastSprite->get_width();
    if (lastWasSpace) {
      offset += SPACE_GAP;
      lastWasSpace = false;
    }
    // Fetched at the first letter and shared by the rest of this call's glyphs.
    if (!frames) frames = AlphaCharacter::glyphAtlas();
    rt::Ref<AlphaCharacter> glyph = rt::New<AlphaCharacter>(offset, 0, frames);
    listOAlphabets.push_back(glyph);
    if (isBold)
      glyph->createBold(c);
    else
      glyph->createLetter(c);
    add(glyph);
    lastSprite = glyph;
  }
}

// Lays the new text out at once, even if the old one was typed. The old glyphs leave the group
// before the list is cleared, and `lastSprite` is dropped so that the new text starts at offset 0.
void Alphabet::reType(const std::string& newText) {
  for (const rt::Ref<AlphaCharacter>& glyph : listOAlphabets) remove(glyph);
  _finalText = text = newText;
  lastSprite = nullptr;
  updateHitbox();
  listOAlphabets.clear();
  // Back to the constructed position, as menu easing may have moved the group.
  set_x(pastX);
  set_y(pastY);
  addText();
}

void Alphabet::startTypedText() {
  _finalText = text;
  doSplitWords();
  if (splitWords.empty()) return;
  // Shared by the callback's runs, so position and offset carry over from tick to tick.
  auto typing = std::make_shared<Typing>();
  // The callback holds a counted reference, which keeps this text alive for as long as the
  // callback exists.
  rt::Ref<Alphabet> self(this);
  rt::New<gx::GxTimer>()->start(
      FIRST_TICK,
      rt::fn([self, typing](rt::Args args) -> rt::Value {
        self->typeOne(*typing);
        // Picks a new random delay after each tick, which makes the typing pace uneven.
        if (auto* timer = args.size() ? args[0].as<gx::GxTimer>() : nullptr)
          timer->time = gx::GxG::random->float_(MIN_TICK, MAX_TICK);
        return {};
      }),
      int32_t(splitWords.size()));
}

void Alphabet::typeOne(Typing& typing) {
  // Advanced before the early returns, so a character that makes no glyph still uses up its tick.
  const size_t at = typing.index++;
  // A text destroyed while it was typing takes no more glyphs.
  if (!group || at >= splitWords.size()) return;
  const std::string& c = splitWords[at];
  // A newline makes no glyph and returns at the table test below. `xPosResetted` stops the next
  // glyph from adding the width of the previous line's last one.
  if (c == "\n") {
    yMulti += 1;
    xPosResetted = true;
    typing.offset = 0;
    typing.row += 1;
  }
  // A space is also in the symbol table, so it goes on to get a glyph, and the gap is added in
  // front of that glyph in this same call.
  if (c == " ") lastWasSpace = true;
  const bool digit = AlphaCharacter::isNumber(c), symbol = AlphaCharacter::isSymbol(c);
  if (!digit && !symbol && !AlphaCharacter::isLetter(c)) return;
  if (lastSprite && !xPosResetted) {
    lastSprite->updateHitbox();
    // From offset 100 with a last glyph 40 wide, the next starts at 143, or 163 if it is a space.
    typing.offset += lastSprite->get_width() + TYPED_GLYPH_GAP;
  } else {
    xPosResetted = false;
  }
  if (lastWasSpace) {
    typing.offset += TYPED_SPACE_GAP;
    lastWasSpace = false;
  }
  // `yMulti` starts at 1, so the first line is at 55 and the second at 110. `createLetter`
  // replaces this y with one worked out from the row.
  rt::Ref<AlphaCharacter> glyph = rt::New<AlphaCharacter>(typing.offset, TYPED_LINE_HEIGHT * yMulti);
  listOAlphabets.push_back(glyph);
  // Must come before `createLetter`, which reads the row.
  glyph->setRow(typing.row);
  if (isBold) {
    glyph->createBold(c);
  } else {
    if (digit)
      glyph->createNumber(c);
    else if (symbol)
      glyph->createSymbol(c);
    else
      glyph->createLetter(c);
    // Moves the glyph but not `typing.offset`, so the shift does not add up along the line.
    glyph->set_x(glyph->x + TYPED_SHIFT);
  }
  if (gx::GxG::random->float_(0, 100) < BLIP_CHANCE)
    gx::GxG::sound->play(rt::Value(Paths::sound("GF_" + std::to_string(gx::GxG::random->int_(1, 4)))));
  add(glyph);
  lastSprite = glyph;
}

// For target 1, game height 720 and no lift, the goal is y = 1.3 * 120 + 345.6 = 501.6 and x =
// 110. Each call covers 30% of what is left, so from (0, 0) the first step reaches about (33,
// 150.5).
void Alphabet::easeToRow() {
  const double row = gx::GxMath::remapToRange(targetY_, 0, 1, 0, MENU_ROW_SCALE);
  set_y(y + (row * MENU_ROW_HEIGHT + gx::GxG::height * MENU_FOCUS - rowLift_ - y) * MENU_EASE);
  set_x(x + (targetY_ * MENU_INDENT + MENU_LEFT - x) * MENU_EASE);
}

void Alphabet::update(double elapsed) {
  if (isMenuItem_) easeToRow();
  gx::GxTypedSpriteGroup::update(elapsed);
}

GX_DEFINE_CLASS(Alphabet, "game.screens.Alphabet") {
  // Some registered names differ from their C++ members, such as "targetY" for `targetY_`; callers
  // by name depend on the string.
  c.field("delay", &Alphabet::delay)
      .field("paused", &Alphabet::paused)
      .field("targetY", &Alphabet::targetY_)
      .field("isMenuItem", &Alphabet::isMenuItem_)
      .field("text", &Alphabet::text)
      .field("_finalText", &Alphabet::_finalText)
      .field("_curText", &Alphabet::_curText)
      .field("widthOfWords", &Alphabet::widthOfWords)
      .field("yMulti", &Alphabet::yMulti)
      .field("lastSprite", &Alphabet::lastSprite)
      .field("xPosResetted", &Alphabet::xPosResetted)
      .field("lastWasSpace", &Alphabet::lastWasSpace)
      .field("listOAlphabets", &Alphabet::listOAlphabets)
      .field("splitWords", &Alphabet::splitWords)
      .field("isBold", &Alphabet::isBold)
      .field("pastX", &Alphabet::pastX)
      .field("pastY", &Alphabet::pastY)
      .field("personTalking", &Alphabet::personTalking)
      .method("addText", &Alphabet::addText)
      .method("reType", &Alphabet::reType)
      .method("startTypedText", &Alphabet::startTypedText)
      .method("doSplitWords", &Alphabet::doSplitWords)
      .method("update", &Alphabet::update)
      .constructor<double, double, std::string, bool, bool, bool>(
          {rt::Value(0), rt::Value(0), rt::Value(std::string()), rt::Value(false), rt::Value(false), rt::Value(false)});
}

}  // namespace game
