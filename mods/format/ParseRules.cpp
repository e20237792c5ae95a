/*
 * Creates format objects and keeps them in one map, where file ids and extensions are both plain
 * string keys. Storing under a key that is already present replaces its format.
 */
#include "mods/format/ParseRules.h"

#include "mods/format/CSVParseFormat.h"
#include "mods/format/JSONParseFormat.h"
#include "mods/format/LinesParseFormat.h"
#include "mods/format/PlainTextParseFormat.h"
#include "mods/format/TSVParseFormat.h"
#include "mods/format/XMLParseFormat.h"

namespace mods {

namespace {

// Builds a new object on each call, so two keys added by type never share one. The null after the
// switch is reached only by a value outside the listed kinds.
rt::Ref<BaseParseFormat> newFormat(TextFileFormat type) {
  switch (type) {
    case TextFileFormat::PLAINTEXT: return rt::New<PlainTextParseFormat>();
    case TextFileFormat::LINES: return rt::New<LinesParseFormat>(EndLineType::LF);
    case TextFileFormat::CSV: return rt::New<CSVParseFormat>(std::string(","), true);
    case TextFileFormat::TSV: return rt::New<TSVParseFormat>();
    case TextFileFormat::XML: return rt::New<XMLParseFormat>();
    case TextFileFormat::JSON: return rt::New<JSONParseFormat>();
  }
  return nullptr;
}

}  // namespace

void ParseRules::addType(const std::string& key, TextFileFormat type) { formats_[key] = newFormat(type); }

// An unknown key gives null, which the caller has to test for.
rt::Ref<BaseParseFormat> ParseRules::get(const std::string& key) const {
  const auto found = formats_.find(key);
  return found == formats_.end() ? nullptr : found->second;
}

// Stores the reference it is given, so one format can serve several keys.
void ParseRules::addFormat(const std::string& key, const rt::Ref<BaseParseFormat>& format) { formats_[key] = format; }

void ParseRules::addFile(const std::string& key, const rt::Ref<BaseParseFormat>& format) { addFormat(key, format); }

// LINES gets no default key; a text that needs it has to be given a rule.
std::shared_ptr<ParseRules> ParseRules::getDefault() {
  auto rules = std::make_shared<ParseRules>();
  rules->addType("csv", TextFileFormat::CSV);
  rules->addType("tsv", TextFileFormat::TSV);
  rules->addType("xml", TextFileFormat::XML);
  rules->addType("json", TextFileFormat::JSON);
  rules->addType("txt", TextFileFormat::PLAINTEXT);
  return rules;
}

}  // namespace mods
