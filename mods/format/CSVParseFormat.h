#pragma once
// Comma (or other delimiter) separated tables. A merge overwrites, cell by
// cell, every base row whose first cell is a merge row's first cell; an
// append adds the mod's lines at the end (or, with lookForHeaders set by
// name, maps the mod's columns onto the base header).
#include "mods/format/BaseParseFormat.h"
#include "mods/format/CSV.h"

namespace mods {

class CSVParseFormat : public BaseParseFormat {
  GX_CLASS(CSVParseFormat, BaseParseFormat)
 public:
  std::string delimeter = ",";
  bool quotedCells = true;

  void construct(std::string delimeter0, bool quotedCells0) {
    format = TextFileFormat::CSV;
    delimeter = std::move(delimeter0);
    quotedCells = quotedCells0;
  }

  bool isSimpleMode() const { return delimeter == "," && !quotedCells; }

  std::unique_ptr<CSV> parse(const std::string& text) const { return CSV::parse(text, delimeter, quotedCells); }
  std::string print(const CSV& grid) const;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;

  // Overwrites the keyed base rows in place (shared with the TSV format).
  static void mergeRows(CSV& base, const CSV& merge);
  static std::string printGrid(const CSV& grid, const std::string& delimiter, bool quoted);

 private:
  std::string appendByHeaders(const std::string& base, const std::string& inserted, const std::string& id) const;

  bool lookForHeaders = false;
};

}  // namespace mods
