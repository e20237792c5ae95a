/*
 * Reads a step chart file into a header and, for a double chart, a list of measures. loadFile
 * checks and reads the file, splits it into lines and hands them to SMFile, whose construct walks
 * them once from top to bottom with an index that each stage leaves where the next one starts.
 * File errors are thrown before any object is made, while a chart of another type still gives an
 * object, with its header but no measures.
 */
#include "game/data/StepChart.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace game {

namespace {

bool contains(const std::string& line, std::string_view part) { return line.find(part) != std::string::npos; }

// A line of white space only, or a comment line ("//" after any white space).
bool blankOrComment(const std::string& line) {
  const size_t first = line.find_first_not_of(" \t\r\v\f");
  // Comparing two characters from the first visible one is also fine when only one is left: the
  // shorter text is simply unequal.
  return first == std::string::npos || line.compare(first, 2, "//") == 0;
}

// The text from `from` up to the first of `stops` (or the end).
std::string upTo(const std::string& line, size_t from, const char* stops) {
  const size_t end = line.find_first_of(stops, from);
  return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Never returns, so the checks in loadFile can follow one another without else branches.
[[noreturn]] void cannotLoadChart(const std::string& path, const std::string& reason) {
  throw rt::Error(rt::Value("Cannot load step chart " + path + ": " + reason));
}

}  // namespace

void SMHeader::construct(std::vector<std::string> lines) {
  rt::Object::construct();
  _header = std::move(lines);
  // Lines are read in order, so when a tag occurs twice the later value replaces the earlier.
  for (const std::string& line : _header) readHeaderLine(line);
}

void SMHeader::readHeaderLine(const std::string& line) {
  const size_t hash = line.find('#');
  if (hash == std::string::npos) return;
  const std::string name = upTo(line, hash + 1, "#:");
  const size_t colon = line.find(':');
  // "#TITLE:Abc;" gives the name "TITLE" and the value "Abc"; a tag without a colon sets its field
  // to empty text.
  const std::string value = colon == std::string::npos ? std::string() : upTo(line, colon + 1, ":;");
  // This list and the names below are matched by position, so a new tag must go at the same place
  // in both. Names are compared exactly, case included, and an unknown one changes nothing.
  std::string SMHeader::* const props[] = {&SMHeader::TITLE,  &SMHeader::SUBTITLE,   &SMHeader::ARTIST,
                                           &SMHeader::GENRE,  &SMHeader::CREDIT,     &SMHeader::MUSIC,
                                           &SMHeader::BANNER, &SMHeader::BACKGROUND, &SMHeader::CDTITLE,
                                           &SMHeader::OFFSET, &SMHeader::BPMS};
  const char* const names[] = {"TITLE",  "SUBTITLE",   "ARTIST",  "GENRE",  "CREDIT", "MUSIC",
                               "BANNER", "BACKGROUND", "CDTITLE", "OFFSET", "BPMS"};
  for (size_t k = 0; k < std::size(names); ++k)
    if (name == names[k]) this->*props[k] = value;
}

// Keeps the measure's lines as text; the notes list starts empty and is not filled from them here.
void SMMeasure::construct(std::vector<std::string> lines) {
  rt::Object::construct();
  _measure = std::move(lines);
  notes = rt::newArray();
}

// Past the end this gives an empty line instead of failing, which lets construct look at fixed
// distances ahead in a short file. The static string keeps the returned reference valid.
const std::string& SMFile::lineAt(size_t i) const {
  static const std::string empty;
  return i < _fileData.size() ? _fileData[i] : empty;
}

void SMFile::construct(std::vector<std::string> lines) {
  rt::Object::construct();
  _fileData = std::move(lines);
  _readTime = 0;
  measures.reset();
  const size_t count = _fileData.size();

  // The header runs up to the line before the first comment line after it
  // (the comments and blank lines a file opens with come before it).
  std::string text;
  size_t i = 0;
  while (i < count && blankOrComment(lineAt(i))) ++i;
  while (i + 1 < count && !contains(lineAt(i + 1), "//")) {
    text += lineAt(i);
    text += '\n';
    ++i;
  }
  header = rt::New<SMHeader>(splitLines(text));

  // Fixed places counted from i: the comment is at i + 1, the chart type at i + 3 and the first
  // measure row at i + 8. For any other type, measures stays unset, which get_measures reports as
  // null.
  if (!contains(lineAt(i + 3), "dance-double:")) return;
  GX_TRACE("this is dance double");
  GX_TRACE(lineAt(i + 7));

  // Measures: runs of lines up to an exact "," line; an exact ";" line (or
  // the end) where a measure would start ends the chart.
  measures.emplace();
  // p is the line just before a measure: at first the last line ahead of the rows, later the ","
  // that closed the previous measure.
  size_t p = i + 7;
  while (p + 1 < count && lineAt(p + 1) != ";") {
    std::string measure;
    size_t q = p + 1;
    for (; q < count && lineAt(q) != ","; ++q) {
      measure += lineAt(q);
      measure += '\n';
    }
    measures->push_back(rt::New<SMMeasure>(splitLines(measure)));
    p = q;
  }
  GX_TRACE(std::to_string(measures->size()) + " Measures");
}

// Gives one line more than there are line breaks: empty text gives one empty line, and text ending
// in a break gives a last empty one. The header and measure texts built in construct end that way,
// so four rows become five lines.
std::vector<std::string> SMFile::splitLines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string_view::npos; start = at + 1) {
    // A line end of "\r\n" (a file saved on Windows) is one line end too:
    // the separators of such a file are "," and ";" lines like any other's.
    const size_t end = at > start && text[at - 1] == '\r' ? at - 1 : at;
    out.emplace_back(text.substr(start, end - start));
  }
  out.emplace_back(text.substr(start));
  return out;
}

// Builds a new list on each call: adding to or removing from it does not change the file's
// measures, but the measure objects in it are shared.
rt::Value SMFile::get_measures() const {
  if (!measures) return rt::Value();
  auto list = rt::newArray();
  for (const auto& m : *measures) list->push(rt::Value(m));
  return rt::Value(list);
}

rt::Ref<SMFile> SMFile::loadFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::path file(path);
  // The overload with an error code does not throw, so a missing file and a folder both end in
  // this one message. It also comes before the open, which could block on a pipe.
  if (!std::filesystem::is_regular_file(file, error)) cannotLoadChart(path, "not a readable file");
  const auto size = std::filesystem::file_size(file, error);
  if (error) cannotLoadChart(path, error.message());
  // Checked before reading, so an oversized file is not pulled into memory first.
  if (size > MAX_BYTES) cannotLoadChart(path, "too large");
  // Binary mode leaves the bytes as stored, so the size compared below is the real one; splitLines
  // deals with "\r\n" itself.
  std::ifstream in(file, std::ios::binary);
  if (!in) cannotLoadChart(path, "cannot open it");
  std::ostringstream content;
  // An empty file marks only the output stream as failed, not the input as bad, so it passes the
  // check below and loads as a single empty line.
  content << in.rdbuf();
  if (in.bad()) cannotLoadChart(path, "read failed");
  std::string text = content.str();
  if (text.size() > MAX_BYTES) cannotLoadChart(path, "too large");  // it grew while read
  return rt::New<SMFile>(splitLines(text));
}

GX_DEFINE_CLASS(SMHeader, "game.data.SMHeader") {
  c.field("_header", &SMHeader::_header)
      .field("TITLE", &SMHeader::TITLE)
      .field("SUBTITLE", &SMHeader::SUBTITLE)
      .field("ARTIST", &SMHeader::ARTIST)
      .field("GENRE", &SMHeader::GENRE)
      .field("CREDIT", &SMHeader::CREDIT)
      .field("MUSIC", &SMHeader::MUSIC)
      .field("BANNER", &SMHeader::BANNER)
      .field("BACKGROUND", &SMHeader::BACKGROUND)
      .field("CDTITLE", &SMHeader::CDTITLE)
      .field("OFFSET", &SMHeader::OFFSET)
      .field("BPMS", &SMHeader::BPMS)
      .method("readHeaderLine", &SMHeader::readHeaderLine);
}

GX_DEFINE_CLASS(SMMeasure, "game.data.SMMeasure") {
  c.field("_measure", &SMMeasure::_measure).field("notes", &SMMeasure::notes);
}

GX_DEFINE_CLASS(SMNote, "game.data.SMNote") {
  c.field("time", &SMNote::time).field("data", &SMNote::data).field("length", &SMNote::length);
}

GX_DEFINE_CLASS(SMFile, "game.data.SMFile") {
  // "measures" is registered with a getter alone, since the list it gives is a copy made for the
  // caller.
  c.field("_fileData", &SMFile::_fileData)
      .field("_readTime", &SMFile::_readTime)
      .field("header", &SMFile::header)
      .property("measures", &SMFile::get_measures)
      .staticMethod("loadFile", &SMFile::loadFile);
}

}  // namespace game
