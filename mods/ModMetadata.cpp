/*
 * Converts a mod's metadata between JSON text and a ModMetadata object. Reading reports and
 * returns null when the text does not parse or a version is refused, while absent descriptive
 * fields become empty text. Writing puts out the same fields in a fixed order. What the loader
 * adds later, such as the id, icon and mod pack, takes no part in either direction.
 */
#include "mods/ModMetadata.h"

#include "mods/JsonHelp.h"
#include "mods/Modkit.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/Error.h"

namespace mods {

namespace {

// The JSON writer adds the surrounding quotes and the escapes, so the result can be joined
// straight into the output.
std::string quoted(const std::string& text) { return platform::JsonWriter::write(rt::Value(text)); }

// An object that was not filled by fromJsonStr() may have no versions; they are written as empty
// text.
std::string versionText(const rt::Ref<SemanticVersion>& v) { return v ? v->toString() : std::string(); }

// The file's text as the report echoes it: a metadata file of megabytes
// would otherwise be written whole into one line.
constexpr size_t ECHO_BYTES = 200;
std::string echoed(const std::string& text) {
  if (text.size() <= ECHO_BYTES) return text;
  // UTF-8 continuation bytes have the form 10xxxxxx. If a two-byte character occupies bytes 199
  // and 200, the cut moves back from 200 to 199 and the character is left out whole.
  size_t cut = ECHO_BYTES;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a code point's start
  return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace

rt::Ref<ModMetadata> ModMetadata::fromJsonStr(const std::string& text, const std::string& path) {
  platform::JsonReader::Result json = platform::JsonReader::read(text);
  if (!json.ok()) {
    Modkit::error("parse_mod_meta", "Error parsing _modkit_meta.json: (" + echoed(json.error) + ") in " + path);
    return nullptr;
  }
  const rt::Value& v = json.value;
  auto meta = rt::New<ModMetadata>();
  meta->title = JsonHelp::str(v, "title");
  meta->description = JsonHelp::str(v, "description");
  meta->author = JsonHelp::str(v, "author");
  // A missing version arrives as empty text and is left to SemanticVersion::fromString() to judge.
  const std::string api = JsonHelp::str(v, "api_version");
  const std::string mod = JsonHelp::str(v, "mod_version");
  // Each version has its own try so that the report tells which one failed. Failure gives null
  // instead of a half-filled object, because the loader uses both versions of a returned object
  // without a null check.
  try {
    meta->apiVersion = SemanticVersion::fromString(api);
  } catch (const rt::Error& e) {
    Modkit::error("parse_mod_api_version",
                  std::string("Error parsing api version: (") + echoed(e.what()) + ") _modkit_meta.json was : " + echoed(text));
    return nullptr;
  }
  try {
    meta->modVersion = SemanticVersion::fromString(mod);
  } catch (const rt::Error& e) {
    Modkit::error("parse_mod_version",
                  std::string("Error parsing mod version: (") + echoed(e.what()) + ") _modkit_meta.json was : " + echoed(text));
    return nullptr;
  }
  meta->license = JsonHelp::str(v, "license");
  meta->licenseRef = JsonHelp::str(v, "license_ref");
  meta->metaData = JsonHelp::mapStr(v, "metadata");
  return meta;
}

std::string ModMetadata::toJsonStr() const {
  const std::pair<const char*, std::string> members[] = {
      {"title", title},     {"description", description},          {"author", author},
      {"api_version", versionText(apiVersion)}, {"mod_version", versionText(modVersion)},
      {"license", license}, {"license_ref", licenseRef},
  };
  std::string out = "{\n";
  // Each line can end in a comma because "metadata" always follows.
  for (const auto& [name, value] : members) out += "    " + quoted(name) + ": " + quoted(value) + ",\n";
  out += "    \"metadata\": {";
  bool first = true;
  for (const auto& [name, value] : metaData) {
    out += std::string(first ? "\n" : ",\n") + "        " + quoted(name) + ": " + quoted(value);
    first = false;
  }
  // If first is still true there were no members, and the braces close on the same line as "{}".
  out += first ? "}\n}" : "\n    }\n}";
  return out;
}

// The versions, icon, mod pack, licence-independent metadata map and fromJsonStr() are not
// registered in this table.
GX_DEFINE_CLASS(ModMetadata, "modkit.ModMetadata") {
  c.field("id", &ModMetadata::id)
      .field("title", &ModMetadata::title)
      .field("description", &ModMetadata::description)
      .field("author", &ModMetadata::author)
      .field("license", &ModMetadata::license)
      .field("licenseRef", &ModMetadata::licenseRef)
      .field("isModPack", &ModMetadata::isModPack)
      .method("toJsonStr", &ModMetadata::toJsonStr);
}

}  // namespace mods
