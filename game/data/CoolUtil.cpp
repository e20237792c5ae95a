/*
 * Holds the difficulty names and splits text into trimmed lines. initStatics has to run before
 * difficultyFromInt, which finds an empty list until then and answers null. coolTextFile only
 * fetches the asset and leaves the splitting to coolStringFile.
 */
#include "game/data/CoolUtil.h"

#include "game/data/AssetStore.h"
#include "game/data/WhiteSpace.h"
#include "runtime/Error.h"

namespace game {

std::vector<std::string> CoolUtil::difficultyArray;

void CoolUtil::initStatics() { difficultyArray = {"Easy", "Normal", "Hard"}; }

std::optional<std::string> CoolUtil::difficultyFromInt(int32_t difficulty) {
  // The bound follows the list's current length, so a longer list makes more indices valid.
  if (difficulty < 0 || size_t(difficulty) >= difficultyArray.size()) return std::nullopt;
  return difficultyArray[size_t(difficulty)];
}

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
  std::optional<std::string> text = AssetStore::current()->getText(path);
  if (!text) throw rt::Error("Asset not found: " + path);
  return coolStringFile(*text);
}

std::vector<std::string> CoolUtil::coolStringFile(const std::string& text) {
  std::vector<std::string> lines;
  std::string_view rest = trimWhiteSpace(text);
  // The body runs at least once, so empty text gives one empty line, not an empty list. "a\n\nb"
  // gives "a", "", "b".
  while (true) {
    size_t end = rest.find('\n');
    lines.emplace_back(trimWhiteSpace(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<int32_t> CoolUtil::numberArray(int32_t max, int32_t min) {
  std::vector<int32_t> numbers;
  for (int64_t i = min; i < max; ++i) numbers.push_back(int32_t(i));
  return numbers;
}

GX_DEFINE_CLASS(CoolUtil, "game.data.CoolUtil") {
  c.staticField("difficultyArray", &CoolUtil::difficultyArray)
      .staticMethod("difficultyFromInt", &CoolUtil::difficultyFromInt)
      .staticMethod("coolTextFile", &CoolUtil::coolTextFile)
      .staticMethod("coolStringFile", &CoolUtil::coolStringFile)
      .staticMethod("numberArray", &CoolUtil::numberArray, {rt::Value(), rt::Value(0)});
}

}  // namespace game
