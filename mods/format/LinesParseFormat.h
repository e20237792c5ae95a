#pragma once
// Line lists: a merge text's first line is a key, and every base line that
// begins with it is replaced by the merge text's other lines.
#include <vector>

#include "mods/format/BaseParseFormat.h"

namespace mods {

class LinesParseFormat : public BaseParseFormat {
  GX_CLASS(LinesParseFormat, BaseParseFormat)
 public:
  void construct(EndLineType endline0) {
    format = TextFileFormat::LINES;
    endline = endline0;
  }

  std::vector<std::string> parse(const std::string& text) const;
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string print(const std::vector<std::string>& lines) const;
  std::string getEndl() const;

 private:
  EndLineType endline = EndLineType::LF;
};

}  // namespace mods
