#pragma once
// The per-song offset file: an empty file in the song's data folder
// ("assets/data/<folder>/") whose name is the song's timing offset in
// milliseconds followed by ".offset". Only the name is read.
//
// A folder name that could leave the data folder (empty, or holding "/",
// "\" or "..") lists nothing and creates nothing. The folder is walked in
// name order, so with several offset files the first is always the same.
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A song folder name that stays inside the data folder.
bool isSafeSongFolder(std::string_view folder);

// The number before the first ".off" of an entry name, read as a plain
// decimal (blanks, sign, digits, one point, an exponent); none when no
// finite number starts there ("nan", "inf" and hex forms are not numbers).
std::optional<double> offsetFromName(std::string_view name);

// The file name for an offset: "%.15g" + ".offset".
std::string offsetFileName(double offset);

// Finds the offset file in the song's folder and gives its offset, or
// creates an empty one named after current and gives current back. A name
// that holds no number gives 0. Every outcome writes its diagnostic line.
double readOrCreateOffsetFile(const std::string& folder, double current);

}  // namespace game
