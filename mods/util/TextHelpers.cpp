// Util's table appender and the XML wrapper helpers of the XML format.
#include <array>

#include "mods/util/Util.h"

namespace mods {

namespace {

// "\r\n" when the first "\r" is directly followed by the first "\n".
std::string lineEndingOf(const std::string& text) {
  const size_t cr = text.find('\r');
  // The npos test has to stay: npos + 1 wraps to 0, so a text that starts with "\n" and holds no
  // "\r" would otherwise pass for "\r\n".
  return cr != std::string::npos && text.find('\n') == cr + 1 ? "\r\n" : "\n";
}

std::string withLineEnds(const std::string& text, const std::string& ending) {
  // Only a "\r" directly before "\n" is dropped here; a lone "\r" stays in the text.
  if (ending == "\n") return Util::uSplitReplace(text, "\r\n", "\n");
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A "\n" that already follows "\r" gets no second one, so "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

// Everything up to and including the first ">", then the leading trim.
std::string dropFirstTag(const std::string& text) {
  const size_t close = text.find('>');
  // Without a ">" nothing is cut and the text is only trimmed.
  return Util::trimLeadingWhiteSpace(close == std::string::npos ? text : text.substr(close + 1));
}

// The order counts: both trims go through this list once and remove one run per character, so
// "\r\n x" trims to "x".
constexpr std::array<char, 4> kWhiteSpace{'\r', '\n', ' ', '\t'};

}  // namespace

std::string Util::appendCSVOrTSV(const std::string& base, const std::string& inserted) {
  const std::string ending = lineEndingOf(base);
  // Testing "\n" alone covers both endings, since "\r\n" ends with it too. Base "a\r\nb" and
  // inserted "c\nd" give "a\r\nb\r\nc\r\nd"; an empty base counts as unfinished and gets a leading
  // "\n".
  const std::string separator = !base.empty() && base.back() == '\n' ? "" : ending;
  return base + separator + withLineEnds(inserted, ending);
}

std::string Util::appendSpecialXML(const std::string& base, const std::string& inserted,
                                   const std::vector<std::string>& headerStarts,
                                   const std::vector<std::string>& footers) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\" ?><data>" + stripXML(base, true, true, headerStarts, footers) +
         stripXML(inserted, true, true, headerStarts, footers) + "</data>";
}

std::string Util::appendXML(const std::string& base, const std::string& inserted) {
  // The two flag pairs mirror each other: the base keeps its opening and the inserted text keeps
  // its closing, so together they form one wrapper.
  return stripXML(base, false, true) + stripXML(inserted, true, false);
}

std::string Util::stripComments(const std::string& text) {
  // Passes until none removes anything: a removal can join a new "<!--".
  std::string out = text;
  // Each pass that changes something removes at least the seven marker characters, so the loop
  // ends.
  for (bool changed = true; changed;) {
    changed = false;
    std::string next;
    size_t from = 0;
    for (size_t open; (open = out.find("<!--", from)) != std::string::npos;) {
      // The search starts behind the four opener characters, so the opener's own dashes cannot
      // count as part of the close.
      const size_t close = out.find("-->", open + 4);
      // An opener without a close ends the pass, and the text from there on is kept.
      if (close == std::string::npos) break;
      next.append(out, from, open - from);
      from = close + 3;
      changed = true;
    }
    if (!changed) break;
    next.append(out, from, std::string::npos);
    out = std::move(next);
  }
  return out;
}

std::string Util::trimLeadingWhiteSpace(const std::string& text) {
  size_t from = 0;
  for (char c : kWhiteSpace)
    while (from < text.size() && text[from] == c) ++from;
  return text.substr(from);
}

std::string Util::trimTrailingWhiteSpace(const std::string& text) {
  size_t to = text.size();
  for (char c : kWhiteSpace)
    while (to > 0 && text[to - 1] == c) --to;
  return text.substr(0, to);
}

std::string Util::stripXML(const std::string& text, bool stripHeader, bool stripFooter,
                           const std::vector<std::string>& headerStarts, const std::vector<std::string>& footers) {
  // Comments go first because the header and footer tests look only at the very start and end of
  // the text, where a comment would hide the tag.
  std::string out = stripComments(text);
  if (stripHeader) {
    if (out.starts_with("<?xml")) out = dropFirstTag(out);
    if (out.starts_with("<data")) out = dropFirstTag(out);
    // Each start is tried once, in list order, against what the earlier removals left, so the list
    // has to run from the outermost tag inwards.
    for (const std::string& start : headerStarts)
      if (out.starts_with(start)) out = dropFirstTag(out);
  }
  if (stripFooter) {
    out = trimTrailingWhiteSpace(out);
    // 7 is the length of the closing data tag.
    if (out.ends_with("</data>")) out.resize(out.size() - 7);
    for (const std::string& footer : footers) {
      // Trimming again before each footer brings the next closing tag to the end of the text;
      // whitespace ahead of the last one removed stays.
      out = trimTrailingWhiteSpace(out);
      if (out.ends_with(footer)) out.resize(out.size() - footer.size());
    }
  }
  return out;
}

platform::XmlNode Util::copyXml(const platform::XmlNode& node, platform::XmlNode parent) {
  using platform::XmlNodeKind;
  switch (node.kind()) {
    case XmlNodeKind::Document:
      // A document adds no node of its own: its children go straight into parent, which is also
      // what comes back.
      for (const platform::XmlNode& child : node.children()) copyXml(child, parent);
      return parent;
    case XmlNodeKind::Element:
    case XmlNodeKind::Declaration: {
      // The copy is attached before its children are visited, because the recursion needs it as
      // their parent.
      platform::XmlNode copy = parent.appendChild(node.kind(), node.name());
      for (const auto& [name, value] : node.attributes()) copy.setAttribute(name, value);
      for (const platform::XmlNode& child : node.children()) copyXml(child, copy);
      return copy;
    }
    case XmlNodeKind::None: return platform::XmlNode();
    default: return parent.appendChild(node.kind(), node.name(), node.value());
  }
}

}  // namespace mods
