#pragma once
// A reader for step-chart text files: the #NAME:value; header, and the raw
// lines of each measure of the first double-pad chart. It does not make
// notes of them; nothing in the game opens one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassBuilder.h"

namespace game {

class SMHeader : public rt::Object {
  GX_CLASS(SMHeader, rt::Object)
 public:
  void construct(std::vector<std::string> lines = {});
  // Name: after the first "#" up to the next "#" or ":"; value: after the
  // first ":" up to the next ":" or ";" (empty without ":"). Only the eleven
  // names change anything.
  void readHeaderLine(const std::string& line);

 private:
  std::vector<std::string> _header;
  std::string TITLE, SUBTITLE, ARTIST, GENRE, CREDIT, MUSIC, BANNER, BACKGROUND, CDTITLE, OFFSET, BPMS;
};

class SMMeasure : public rt::Object {
  GX_CLASS(SMMeasure, rt::Object)
 public:
  void construct(std::vector<std::string> lines = {});

 private:
  std::vector<std::string> _measure;
  rt::Ref<rt::Array> notes;
};

class SMNote : public rt::Object {
  GX_CLASS(SMNote, rt::Object)
  double time = 0;
  int32_t data = 0;
  double length = 0;
};

class SMFile : public rt::Object {
  GX_CLASS(SMFile, rt::Object)
 public:
  static constexpr size_t MAX_BYTES = size_t(64) << 20;

  // Every step moves forward at least one line; a line past the end reads
  // as empty, so a short file ends with a header and no measures. The
  // blank and comment lines a file opens with are passed over before its
  // header.
  void construct(std::vector<std::string> lines = {});

  // Reads at most MAX_BYTES; a larger or unreadable file raises an error
  // naming the path and the reason.
  static rt::Ref<SMFile> loadFile(const std::string& path);
  // The text cut at every "\n", a "\r" before it cut off with it (a
  // trailing one gives a last empty line).
  static std::vector<std::string> splitLines(std::string_view text);

 private:
  const std::string& lineAt(size_t i) const;
  rt::Value get_measures() const;  // by name: an array, or null

  std::vector<std::string> _fileData;
  double _readTime = 0;
  rt::Ref<SMHeader> header;
  // Null when the file holds no double-pad chart.
  std::optional<std::vector<rt::Ref<SMMeasure>>> measures;
};

}  // namespace game
