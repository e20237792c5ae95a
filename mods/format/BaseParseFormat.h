#pragma once
// The interface of every text format of the merge and append step: the base
// text with an inserted text appended to or merged into it. The id is the
// asset id without "assets/", used only in reports.
#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"

namespace mods {

enum class TextFileFormat { PLAINTEXT, LINES, CSV, TSV, XML, JSON };
enum class EndLineType { LF, CR, CRLF, ANY };

class BaseParseFormat : public rt::Object {
  GX_CLASS(BaseParseFormat, rt::Object)
 public:
  virtual std::string append(const std::string& base, const std::string& inserted, const std::string& id);
  virtual std::string merge(const std::string& base, const std::string& inserted, const std::string& id);

 protected:
  TextFileFormat format = TextFileFormat::PLAINTEXT;
};

}  // namespace mods

GX_DECLARE_ENUM(mods::TextFileFormat)
GX_DECLARE_ENUM(mods::EndLineType)
