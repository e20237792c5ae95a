#pragma once
// One input as a base text and a mod's merge or append file (split at the
// first NUL; without one the inserted text is empty), run through the merge
// and append step for one text format. What must hold: nothing escapes the
// step, and for JSON, when both texts parse, what the merge writes parses.
#include <string>
#include <string_view>

namespace gxfuzz {

// The format by its rule key: "json", "csv", "tsv", "xml", "txt" or "lines".
// Empty when every property holds, else what went wrong.
std::string checkMerge(std::string_view input, const std::string& format);

std::string checkJsonMerge(std::string_view input);
std::string checkCsvMerge(std::string_view input);
std::string checkTsvMerge(std::string_view input);
std::string checkXmlMerge(std::string_view input);
std::string checkTextMerge(std::string_view input);
std::string checkLinesMerge(std::string_view input);

}  // namespace gxfuzz
