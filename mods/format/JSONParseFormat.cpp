/*
 * Edits JSON assets in two ways that share little code. The append works on raw text and never
 * parses either side, while the merge parses both texts, changes the base tree in place and prints
 * it again. For each merge entry the target path becomes a list of elements, a descent follows
 * them one at a time through the tree, and the payload is combined with the value reached. The
 * descent hands back raw pointers into the document, so nothing may add or remove values between
 * the descent and the injection. Failures are reported through Modkit, and a failed entry leaves
 * the later ones to run.
 */
#include "mods/format/JSONParseFormat.h"

#include <charconv>

#include "mods/Modkit.h"
#include "mods/util/Util.h"

namespace mods {

namespace {

using Json = platform::JsonTree;

const char* kindOf(const Json& value) { return value.isArray() ? "array" : "object"; }

// A non-negative index that fits 32 bits, read like the platform's integer
// reading: leading digits count, anything after them is ignored.
std::optional<int32_t> readIndex(const std::string& part) {
  // Blanks and one plus sign are skipped by hand because from_chars accepts neither. "+12abc"
  // gives 12, "abc" gives nothing.
  size_t at = 0;
  while (at < part.size() && (part[at] == ' ' || part[at] == '\t')) ++at;
  int64_t value = 0;
  const char* begin = part.data() + at;
  const char* end = part.data() + part.size();
  if (begin != end && *begin == '+') ++begin;
  auto [stop, ec] = std::from_chars(begin, end, value);
  // The value is read as 64 bits so that 2147483648 is seen as too large here instead of wrapping
  // when it is narrowed below.
  if (ec != std::errc() || stop == begin || value < 0 || value > INT32_MAX) return std::nullopt;
  return int32_t(value);
}

std::string signatureText(const std::vector<JSONParseFormat::PathElement>& elements) {
  std::string out = "[";
  for (size_t i = 0; i < elements.size(); ++i) {
    if (i) out += ",";
    out += "{value: " + elements[i].value + ", arrayIndeces: [";
    for (size_t k = 0; k < elements[i].arrayIndeces.size(); ++k)
      out += (k ? "," : "") + std::to_string(elements[i].arrayIndeces[k]);
    out += "]}";
  }
  return out + "]";
}

// The replacer over the whole tree, as the writer would ask it: each value
// with its member name (an array element with its index, the root with "").
Json replaced(const std::string& name, const Json& value, const JSONParseFormat::Replacer& replacer) {
  // The replacer runs before the children are walked, so it is the members of its result, not
  // those of the original value, that are asked about next.
  Json out = replacer(name, value);
  for (size_t i = 0; i < out.items().size(); ++i) out.items()[i] = replaced(std::to_string(i), out.items()[i], replacer);
  for (Json::Member& m : out.members()) m.value = replaced(m.name, m.value, replacer);
  return out;
}

}  // namespace

// Takes what lies between the first "{" and the last "}" of the inserted text and puts it before
// the last "}" of the base. Base {"a":1} with {"b":2} gives {"a":1, then a line break, then
// "b":2}. Member names are not compared, so a name present on both sides ends up in the text
// twice.
std::string JSONParseFormat::append(const std::string& base, const std::string& inserted, const std::string& id) {
  const size_t open = inserted.find('{');
  const size_t close = inserted.rfind('}');
  // Also covers a "}" that stands before the first "{", where the unsigned length taken below
  // would wrap around. An inserted "{}" has nothing to add.
  if (open == std::string::npos || close == std::string::npos || close <= open + 1) return base;
  std::string body = inserted.substr(open + 1, close - open - 1);
  const size_t cut = base.rfind('}');
  if (cut == std::string::npos) {
    Modkit::warning("merge_error", "JSON append error (" + id + "): base text has no closing brace");
    return base;
  }
  std::string head = Util::uTrimFinalEndlines(base.substr(0, cut));
  const std::string tail = Util::uTrimFinalEndlines(base.substr(cut));
  body = Util::uTrimFinalEndlines(Util::uTrimFirstEndlines(body));
  // A base without members takes no comma after its opening brace.
  const size_t brace = head.rfind('{');
  // Only whitespace after the last "{" of the head means that no member precedes the seam. In
  // {"a":{} the closing brace of the inner object follows, so the comma is written.
  const bool empty = brace != std::string::npos &&
                     head.find_first_not_of(" \t\r\n", brace + 1) == std::string::npos;
  return head + (empty ? "\n" : ",\n") + body + tail;
}

std::string JSONParseFormat::merge(const std::string& base, const std::string& inserted, const std::string& id) {
  Json document, mergeFile;
  // The two texts are parsed in separate blocks so that the message can say which one failed.
  // Either failure returns the base text untouched.
  try {
    document = parse(base);
  } catch (const std::exception& e) {
    Modkit::error("merge_error", "JSON merge error (" + id + "): couldn't parse base text! : " + e.what());
    return base;
  }
  try {
    mergeFile = parse(inserted);
  } catch (const std::exception& e) {
    Modkit::error("merge_error", "JSON merge error (" + id + "): couldn't parse merge text! : " + e.what());
    return base;
  }
  const std::string wanted = "JSON merge error (" + id + "): merge file must contain a single top-level array named \"merge\"!";
  const Json* entries = mergeFile.member("merge");
  // A missing or wrongly typed list is only reported: the document is still printed below, so the
  // base may come back with another layout. Entries run in file order, and each one sees the
  // changes of those before it.
  if (!entries)
    Modkit::error("merge_error", wanted);
  else if (!entries->isArray())
    Modkit::error("merge_error", wanted + " (Found an object, not an array)");
  else
    for (const Json& entry : entries->items()) _mergeJson(document, entry, id);
  return print(document);
}

std::string JSONParseFormat::print(const Json& value) const {
  if (replacer) return printAs(replaced("", value, replacer));
  return printAs(value);
}

std::string JSONParseFormat::printAs(const Json& value) const {
  if (!space || space->empty()) return value.dump();
  // The length of the indent string is the width per level, and a single tab in it turns the whole
  // width into tabs: two tabs indent by two tabs, four blanks by four blanks.
  const bool tabs = space->find('\t') != std::string::npos;
  return value.dump(int(space->size()), tabs);
}

void JSONParseFormat::_mergeJson(Json& document, const Json& entry, const std::string& id) const {
  const Json* target = entry.member("target");
  // An entry without a target is looked up under the text "null" and normally fails in the descent
  // with a warning.
  const std::vector<PathElement> elements = _getTargetSignature(target ? target->toText() : std::string("null"));
  if (elements.empty()) {
    Modkit::warning("merge_error", "JSON merge failed (" + id + "), sig was " + signatureText(elements));
    return;
  }
  std::optional<Descent> record;
  Json* current = &document;
  std::string path;
  for (const PathElement& element : elements) {
    // The path passed in names the parent, and the element is added only afterwards. If "b" is
    // missing in "a.b", the descent warns about object (a) and the warning below names "a.b".
    record = _descend(current, element, path);
    current = record ? record->next : nullptr;
    if (!path.empty()) path += ".";
    path += _targSigElementToString(element);
    if (!current) {
      Modkit::warning("merge_error", "JSON merge failed (" + id + "), could not find object \"" + path + "\")");
      return;
    }
  }
  const Json* payload = entry.member("payload");
  // The record is set here, since there is at least one element and a failed descent has already
  // returned.
  _inject(record->parent, record->target, record->arrIndex, payload ? *payload : Json(), path);
}

std::string JSONParseFormat::_targSigElementToString(const PathElement& element) {
  std::string out = element.value;
  for (int32_t i : element.arrayIndeces)
    if (i >= 0) {
      out += '[';
      out += std::to_string(i);
      out += ']';
    }
  return out;
}

void JSONParseFormat::_inject(Json* parent, const std::string& name, int32_t position, const Json& payload,
                              const std::string& path) const {
  if (!parent) return;
  // -1 means that the last element had no index, so the value is a named member of the parent. Any
  // other position is a slot in a parent that must be an array.
  if (position == -1) {
    Json* member = parent->member(name);
    if (member)
      *member = _mergeObjects(std::move(*member), payload, path);
    else
      parent->setMember(name, payload);
    return;
  }
  if (!parent->isArray()) return;
  std::vector<Json>& items = parent->items();
  if (position < 0 || size_t(position) >= items.size()) {
    Modkit::warning("merge_error", "JSON merge failed, array index (" + std::to_string(position) +
                                       ") out of bounds for array of length (" + std::to_string(items.size()) +
                                       ") at " + path);
    return;
  }
  // The old value is moved out and the result assigned back, so _mergeObjects has to return a
  // usable value on every path, including its refusals.
  items[size_t(position)] = _mergeObjects(std::move(items[size_t(position)]), payload, path);
}

// Arrays are replaced whole, primitives are replaced, and objects are combined member by member:
// {"x":1} with {"y":2} gives both members. An array against anything else keeps the base with a
// warning, and a primitive against an object keeps it silently. The array tests come first, so the
// later ones only see pairs without arrays.
JSONParseFormat::Json JSONParseFormat::_mergeObjects(Json base, const Json& payload, const std::string& path) const {
  if (base.isArray() && payload.isArray()) return payload;
  if (base.isArray() != payload.isArray()) {
    Modkit::warning("merge_error", "JSON can't merge @ (" + path + ") because base is (" + kindOf(base) +
                                       ") but payload is (" + kindOf(payload) + ")");
    return base;
  }
  if (base.isPrimitive() && payload.isPrimitive()) return payload;
  if (base.isPrimitive() || payload.isPrimitive()) return base;
  // Objects, or null: a null base has no members and takes none.
  if (!base.isObject()) return base;
  for (const Json::Member& m : payload.members()) {
    if (Json* existing = base.member(m.name))
      *existing = _mergeObjects(std::move(*existing), m.value, path + "." + m.name);
    else
      base.setMember(m.name, m.value);
  }
  return base;
}

std::optional<JSONParseFormat::Descent> JSONParseFormat::_descend(Json* current, const PathElement& element,
                                                                  const std::string& path) const {
  if (!current) return std::nullopt;
  Json* member = current->isObject() ? current->member(element.value) : nullptr;
  if (!member) {
    Modkit::warning("merge_error", "JSON merge error : object (" + path + ") has no field (" + element.value + ")");
    return std::nullopt;
  }
  // A member holding null is there but reaches nothing.
  Descent record{element.value, current, -1, member->isNull() ? nullptr : member};
  // Without indices the record still has arrIndex -1 and the enclosing object as parent, which is
  // the form _inject takes for a named member.
  if (!record.next || element.arrayIndeces.empty()) return record;
  if (!member->isArray()) return std::nullopt;
  std::string targetText = path + "." + element.value;
  Json* array = member;
  for (size_t k = 0; k < element.arrayIndeces.size(); ++k) {
    // Each round moves parent and arrIndex one level down. For list[1][2] the first round records
    // list and 1, the second list[1] and 2, so the payload goes into slot 2 of the inner array.
    const int32_t i = element.arrayIndeces[k];
    std::vector<Json>& items = array->items();
    // Past a bad index the rest of the path is unreachable: a payload must
    // never land in a value it did not target.
    if (size_t(i) >= items.size()) {
      Modkit::warning("merge_error", "JSON merge error : array index (" + std::to_string(i) +
                                         ") out of bounds on target \"" + targetText + "\" with length " +
                                         std::to_string(items.size()));
      return std::nullopt;
    }
    record.parent = array;
    record.next = &items[size_t(i)];
    record.arrIndex = i;
    // Only a slot that a further index reads into has to be an array; the last one may hold any
    // kind of value.
    if (k + 1 < element.arrayIndeces.size() && !record.next->isArray()) {
      Modkit::warning("merge_error", "JSON merge error : invalid array access [" + std::to_string(i) +
                                         "] on target \"" + targetText + "\"");
      return std::nullopt;
    }
    array = record.next;
    targetText += '[';
    targetText += std::to_string(i);
    targetText += ']';
  }
  return record;
}

// Splits at dots first and at brackets second: "a.b[2][3]" becomes a with no indices and b with 2
// and 3. A member name that itself contains a dot or "[" can therefore not be targeted.
std::vector<JSONParseFormat::PathElement> JSONParseFormat::_getTargetSignature(
    const std::optional<std::string>& target) {
  std::vector<PathElement> elements;
  if (!target) return elements;
  for (const std::string& piece : Util::uSplit(*target, ".")) {
    if (piece.find('[') == std::string::npos) {
      elements.push_back({piece, {}});
      continue;
    }
    std::vector<std::string> parts = Util::uSplit(piece, "[");
    PathElement element{parts.front(), {}};
    for (size_t k = 1; k < parts.size(); ++k) {
      const std::string part = Util::uTrimFinalCharIf(parts[k], "]");
      const std::optional<int32_t> index = readIndex(part);
      if (!index) {
        Modkit::warning("merge_error",
                        "JSON merge error: found invalid array index (" + part + ") in signature (" + *target + ")");
        break;
      }
      element.arrayIndeces.push_back(*index);
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

GX_DEFINE_CLASS(JSONParseFormat, "modkit.parse.JSONParseFormat") {}

}  // namespace mods
