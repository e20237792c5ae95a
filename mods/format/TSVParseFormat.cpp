/*
 * Handles tab-separated tables by borrowing the CSV format's row merge and printer, with a tab as
 * delimiter and quoting off.
 */
#include "mods/format/TSVParseFormat.h"

#include "mods/format/CSVParseFormat.h"
#include "mods/util/Util.h"

namespace mods {

std::string TSVParseFormat::print(const CSV& grid) const { return CSVParseFormat::printGrid(grid, "\t", false); }

std::string TSVParseFormat::merge(const std::string& base, const std::string& inserted, const std::string&) {
  std::unique_ptr<TSV> into = parse(base);
  // Changes the parsed base in place; the parsed merge table lives only for this call.
  CSVParseFormat::mergeRows(*into, *parse(inserted));
  return print(*into);
}

std::string TSVParseFormat::append(const std::string& base, const std::string& inserted, const std::string&) {
  return Util::appendCSVOrTSV(base, inserted);
}

GX_DEFINE_CLASS(TSVParseFormat, "modkit.parse.TSVParseFormat") {}

}  // namespace mods
