#pragma once
// A delimiter-separated table read into its header (the first line's cells)
// and grid (the later lines' cells). Three readings: the quoted one (cells
// split outside quoted stretches; in quoted mode every cell loses its first
// and last character, quoted or not), the simple one (plain commas) and the
// tab one (TSV). Lines end at CR LF when the text holds one anywhere, else
// at LF.
#include <memory>
#include <string>
#include <vector>

#include "mods/format/CellSplitter.h"

namespace mods {

class CSVParseFormat;

class CSV {
 public:
  using Row = std::vector<std::string>;

  std::vector<std::string> fields;
  std::vector<Row> grid;

  virtual ~CSV() = default;

  // A delimiter that breaks the splitter's pattern raises rt::Error.
  static std::unique_ptr<CSV> parse(const std::string& input, const std::string& delimiter = ",", bool quoted = true);
  static std::unique_ptr<CSV> parseSimple(const std::string& input);
  static std::unique_ptr<CSV> parseWithFormat(const std::string& input, const CSVParseFormat& format);

  void _parse(const std::string& input, const std::string& delimiter = ",", bool quoted = true);
  std::vector<std::string> getRows(const std::string& input) const;
  std::vector<std::string> getCells(const std::string& line);
  void processRows(const std::vector<std::string>& rows);
  void processCells(std::vector<std::string>& cells, int32_t row = 0);
  void destroy();

 protected:
  // The grids' own line split (not shared with the other texts' rules).
  static std::vector<std::string> splitLines(const std::string& input);

 private:
  std::unique_ptr<CellSplitter> _rgx;
  std::string _delimeter;
  bool _quoted = false;
};

class TSV : public CSV {
 public:
  static std::unique_ptr<TSV> parse(const std::string& input);
};

}  // namespace mods
