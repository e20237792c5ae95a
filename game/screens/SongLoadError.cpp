/*
 * Turns a loader error into a short message for the player and makes the text line that shows it.
 */
#include "game/screens/SongLoadError.h"

#include "engine/core/GxG.h"
#include "engine/math/GxColor.h"
#include "game/data/CoolUtil.h"
#include "runtime/TextCase.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr const char* LOAD_ERROR_FONT = "VCR OSD Mono";
constexpr int32_t LOAD_ERROR_SIZE = 24;
constexpr double LOAD_ERROR_BOTTOM = 70;
constexpr size_t MAX_REASON_POINTS = 160;

}  // namespace

std::string cannotPlayText(const std::string& song, int32_t difficulty, const std::string& loaderError) {
  // The id before the reason names the file for the log, not for the player.
  const size_t colon = loaderError.find(": ");
  // Only the first ": " splits, so later colons stay in the reason; an error without one is used
  // whole.
  std::string reason = colon == std::string::npos ? loaderError : loaderError.substr(colon + 2);
  // Counted in code points, not bytes, so no character is cut in half: 200 points become 160 plus
  // "...".
  if (rt::utf8::length(reason) > MAX_REASON_POINTS) reason = rt::utf8::slice(reason, 0, MAX_REASON_POINTS) + "...";
  // A difficulty without a name shows as its number.
  const std::string level = CoolUtil::difficultyFromInt(difficulty).value_or(std::to_string(difficulty));
  return "Cannot play " + song + " (" + rt::toUpperCase(level) + "): " + reason;
}

rt::Ref<gx::GxText> makeLoadErrorText() {
  auto text = rt::New<gx::GxText>(20, gx::GxG::height - LOAD_ERROR_BOTTOM, gx::GxG::width - 40, std::string(), LOAD_ERROR_SIZE);
  text->setFormat(std::string(LOAD_ERROR_FONT), LOAD_ERROR_SIZE, gx::GxColor::WHITE, std::string("center"));
  // Keeps the line fixed on the screen when the camera scrolls.
  text->scrollFactor->set(0, 0);
  return text;
}

}  // namespace game
