// Util's merge and append step: every text of the default library passes
// through it, folder by folder.
#include "mods/Modkit.h"
#include "mods/format/BaseParseFormat.h"
#include "mods/format/ParseRules.h"
#include "mods/fs/ModkitFileSystem.h"
#include "mods/util/Util.h"
#include "runtime/TextCase.h"

namespace mods {

namespace {

using Step = std::string (*)(const std::string&, const std::string&, const std::optional<std::string>&,
                             const Util::ModTextReader&, const std::shared_ptr<ParseRules>&);

// A broken mod file never stops the game: what a format raises is reported
// and the step leaves the text as it was.
std::string guarded(Step step, const char* code, const std::string& text, const std::string& id,
                    const std::optional<std::string>& folder, const Util::ModTextReader& reader,
                    const std::shared_ptr<ParseRules>& rules) {
  try {
    return step(text, id, folder, reader, rules);
  } catch (const std::exception& e) {
    Modkit::error(code, e.what());
    // The caller gets its input back and carries on with the next step or folder.
    return text;
  }
}

// The lower-cased text after the last dot, so "a/Level.XML" gives "xml"; an id without a dot is
// returned whole, in lower case.
std::string fileExtensionOf(const std::string& id) {
  const size_t dot = id.rfind('.');
  return rt::toLowerCase(dot == std::string::npos ? id : id.substr(dot + 1));
}

// The rule for the file id first, then for its extension.
rt::Ref<BaseParseFormat> formatFor(const std::string& shortId, const std::string& extension,
                                   const std::shared_ptr<ParseRules>& rules) {
  // Without rules there is no format: mergeText reports that, appendText just keeps the text.
  if (!rules) return nullptr;
  if (rt::Ref<BaseParseFormat> f = rules->get(shortId)) return f;
  return rules->get(extension);
}

}  // namespace

// Runs the folders in the order given, each on the text the one before it left, so a later
// folder's merge sees what earlier folders merged and appended. Within one folder the merge comes
// first, so its own appended text is not yet there to be merged into. With no matching files the
// text comes back unchanged.
std::string Util::mergeAndAppendText(const std::string& text, const std::string& id, const Folders& folders,
                                     const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules) {
  std::string out = text;
  for (const std::optional<std::string>& folder : folders) {
    const std::string dir = folder.value_or("");
    if (hasSpecial(id, "_merge", dir)) out = guarded(&Util::mergeText, "merge_error", out, id, dir, reader, rules);
    if (hasSpecial(id, "_append", dir)) out = guarded(&Util::appendText, "append_error", out, id, dir, reader, rules);
  }
  return out;
}

// Picks the format by id or extension, fetches the folder's merge text through the reader and lets
// the format combine the two. What the format raises passes through to a direct caller; only
// mergeAndAppendText wraps this call in guarded.
std::string Util::mergeText(const std::string& text, const std::string& id, const std::optional<std::string>& folder,
                            const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules) {
  const std::string dir = folder.value_or("");
  const std::string extension = fileExtensionOf(id);
  const std::string shortId = stripAssetsPrefix(id);
  rt::Ref<BaseParseFormat> format = formatFor(shortId, extension, rules);
  if (!format) {
    // Reported here and not raised, under the same code that guarded uses for a failed merge.
    Modkit::error("merge_error", "Could not merge file (" + shortId +
                                     "), no parse format was specified for extension (" + extension + ").");
    return text;
  }
  // An unset reader counts as having no text to merge, which leaves the input as it was.
  const std::optional<std::string> inserted = reader ? reader("_merge/" + shortId, dir) : std::nullopt;
  if (!inserted) return text;
  return format->merge(text, *inserted, shortId);
}

std::string Util::appendText(const std::string& text, const std::string& id, const std::optional<std::string>& folder,
                             const ModTextReader& reader, const std::shared_ptr<ParseRules>& rules) {
  const std::string dir = folder.value_or("");
  const std::string shortId = stripAssetsPrefix(id);
  rt::Ref<BaseParseFormat> format = formatFor(shortId, fileExtensionOf(id), rules);
  // Unlike in mergeText, a missing format is passed over without a report.
  if (!format) return text;
  const std::optional<std::string> inserted = reader ? reader(pathJoin("_append", shortId), dir) : std::nullopt;
  if (!inserted) return text;
  return format->append(text, *inserted, shortId);
}

bool Util::hasMerge(const std::string& id, const std::optional<std::string>& folder) {
  return hasSpecial(id, "_merge", folder);
}

bool Util::hasAppend(const std::string& id, const std::optional<std::string>& folder) {
  return hasSpecial(id, "_append", folder);
}

// Strips the id with the same helper as mergeText and appendText, so the test and the later read
// name the same file. For folder "mods/x", special "_merge" and a stripped id "data/a.xml" it
// looks for mods/x/_merge/data/a.xml.
bool Util::hasSpecial(const std::string& id, const std::optional<std::string>& special,
                      const std::optional<std::string>& folder) {
  return ModkitFileSystem::exists(folder.value_or("") + "/" + special.value_or("") + "/" + stripAssetsPrefix(id));
}

}  // namespace mods
