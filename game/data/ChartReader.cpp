// The chart reader: one set of events, from the JSON reader (a chart
// file's text) or from a walk over a record, builds the chart. The keys
// and the conversions of every field are here and nowhere else.
#include "game/data/ChartReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

#include "game/data/ChartBounds.h"
#include "game/data/Song.h"
#include "platform/json/JsonEvents.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

// The per-note lines of a read: the first ones, then one line for the rest.
constexpr int32_t kSkippedNotesShown = 10;
constexpr double kHighestLane = 7;  // 0-3 the section's singer, 4-7 the other
constexpr size_t kNoteItems = 3;

// One value as the reader meets it.
struct Scalar {
  enum class Kind { Missing, Null, Flag, Number, Text, Container } kind = Kind::Missing;
  bool flag = false;
  double number = 0;
  std::string_view text;
};

Scalar flagScalar(bool b) { return {Scalar::Kind::Flag, b, 0, {}}; }
Scalar numberScalar(double d) { return {Scalar::Kind::Number, false, d, {}}; }
Scalar textScalar(std::string_view s) { return {Scalar::Kind::Text, false, 0, s}; }
Scalar containerScalar() { return {Scalar::Kind::Container, false, 0, {}}; }

// As the runtime converts a value read by name (runtime/TypeConv.h).
double asFloat(const Scalar& s) {
  if (s.kind == Scalar::Kind::Number) return s.number;
  if (s.kind == Scalar::Kind::Flag) return s.flag ? 1 : 0;
  return 0;
}

bool asFlag(const Scalar& s) {
  if (s.kind == Scalar::Kind::Number) return rt::toInt32Field(s.number) != 0;
  return s.kind == Scalar::Kind::Flag && s.flag;
}

int32_t asCount(const Scalar& s) {
  if (s.kind == Scalar::Kind::Number) return rt::toInt32Saturating(s.number);
  return s.kind == Scalar::Kind::Flag && s.flag ? 1 : 0;
}

std::optional<std::string> asText(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Kind::Text: return std::string(s.text);
    case Scalar::Kind::Number: return rt::Value(s.number).toString();
    case Scalar::Kind::Flag: return std::string(s.flag ? "true" : "false");
    default: return std::nullopt;
  }
}

// A number that may be missing (null is missing too).
std::optional<double> asOptionalNumber(const Scalar& s) {
  if (s.kind == Scalar::Kind::Missing || s.kind == Scalar::Kind::Null) return std::nullopt;
  return asFloat(s);
}

// One of a note entry's first items: all the reader keeps of it.
struct Item {
  Scalar::Kind kind = Scalar::Kind::Missing;
  double number = 0;
};

Item itemOf(const Scalar& s) { return {s.kind, s.number}; }

// A note's time or lane: missing or null is 0; anything but a finite number has none.
std::optional<double> asItem(const Item& s) {
  if (s.kind == Scalar::Kind::Missing || s.kind == Scalar::Kind::Null) return 0.0;
  if (s.kind != Scalar::Kind::Number || !std::isfinite(s.number)) return std::nullopt;
  return s.number;
}

enum class SongKey { Other, Song, Notes, Bpm, NeedsVoices, Speed, Player1, Player2, GfVersion, NoteStyle, Stage,
                     ValidScore };
enum class SectionKey { Other, SectionNotes, LengthInSteps, MustHitSection, Bpm, ChangeBPM, AltAnim, TypeOfSection };

SongKey songKeyOf(std::string_view k) {
  struct Name {
    std::string_view name;
    SongKey key;
  };
  static constexpr Name names[] = {
      {"song", SongKey::Song},           {"notes", SongKey::Notes},         {"bpm", SongKey::Bpm},
      {"needsVoices", SongKey::NeedsVoices}, {"speed", SongKey::Speed},     {"player1", SongKey::Player1},
      {"player2", SongKey::Player2},     {"gfVersion", SongKey::GfVersion}, {"noteStyle", SongKey::NoteStyle},
      {"stage", SongKey::Stage},         {"validScore", SongKey::ValidScore}};
  for (const Name& n : names)
    if (n.name == k) return n.key;
  return SongKey::Other;
}

SectionKey sectionKeyOf(std::string_view k) {
  struct Name {
    std::string_view name;
    SectionKey key;
  };
  static constexpr Name names[] = {
      {"sectionNotes", SectionKey::SectionNotes}, {"lengthInSteps", SectionKey::LengthInSteps},
      {"mustHitSection", SectionKey::MustHitSection}, {"bpm", SectionKey::Bpm},
      {"changeBPM", SectionKey::ChangeBPM},       {"altAnim", SectionKey::AltAnim},
      {"typeOfSection", SectionKey::TypeOfSection}};
  for (const Name& n : names)
    if (n.name == k) return n.key;
  return SectionKey::Other;
}

void setSongField(Chart& chart, SongKey key, const Scalar& v) {
  switch (key) {
    case SongKey::Song: chart.song = asText(v); break;
    case SongKey::Bpm: chart.bpm = asFloat(v); break;
    case SongKey::NeedsVoices: chart.needsVoices = asFlag(v); break;
    case SongKey::Speed: chart.speed = asOptionalNumber(v); break;
    case SongKey::Player1: chart.player1 = asText(v); break;
    case SongKey::Player2: chart.player2 = asText(v); break;
    case SongKey::GfVersion: chart.gfVersion = asText(v); break;
    case SongKey::NoteStyle: chart.noteStyle = asText(v); break;
    case SongKey::Stage: chart.stage = asText(v); break;
    case SongKey::ValidScore: chart.validScore = asFlag(v); break;
    case SongKey::Notes: chart.sections.clear(); break;  // not a list: no sections
    case SongKey::Other: break;
  }
}

void setSectionField(ChartSection& section, SectionKey key, const Scalar& v) {
  switch (key) {
    case SectionKey::LengthInSteps: section.lengthInSteps = asCount(v); break;
    case SectionKey::MustHitSection: section.mustHitSection = asFlag(v); break;
    case SectionKey::Bpm: section.bpm = asOptionalNumber(v); break;
    case SectionKey::ChangeBPM: section.changeBPM = asFlag(v); break;
    case SectionKey::AltAnim: section.altAnim = asFlag(v); break;
    case SectionKey::TypeOfSection: section.typeOfSection = asCount(v); break;
    case SectionKey::SectionNotes: section.notes.clear(); break;  // not a list: no notes
    case SectionKey::Other: break;
  }
}

// Builds the chart from the events of its text, or of a walk over its
// record. Only what the chart's form holds is looked into: every other
// value is passed over, however deep.
class ChartBuilder final : public platform::JsonEvents {
 public:
  // `fromSong`: the first object is the chart itself (a record's walk), not
  // a file's root object around it.
  // `headOnly`: the sections are passed over.
  explicit ChartBuilder(bool fromSong, bool headOnly = false) : fromSong_(fromSong), headOnly_(headOnly) { restart(); }

  void restart() override {
    chart_ = Chart();
    found_ = false;
    tempo_ = Scalar::Kind::Missing;
    skipDepth_ = 0;
    stack_.clear();
    stack_.push_back({Place::Top});
    skipped_.clear();
    skippedCount_ = 0;
    notes_.clear();
  }

  bool null() override { return scalar({Scalar::Kind::Null, false, 0, {}}); }
  bool boolean(bool b) override { return scalar(flagScalar(b)); }
  bool number(double d) override {
    // Most of a chart is its notes' numbers: straight into the entry.
    if (skipDepth_ == 0 && stack_.back().place == Place::Note) {
      Frame& f = stack_.back();
      if (f.count < kNoteItems) items_[f.count] = {Scalar::Kind::Number, d};
      ++f.count;
      return true;
    }
    return scalar(numberScalar(d));
  }
  bool string(std::string_view s) override { return scalar(textScalar(s)); }
  bool key(std::string_view k) override {
    if (skipDepth_ > 0) return true;
    Frame& f = stack_.back();
    if (f.place == Place::File) f.key = k == "song" ? 1 : 0;
    else if (f.place == Place::Song) f.key = int32_t(songKeyOf(k));
    else if (f.place == Place::Section) f.key = int32_t(sectionKeyOf(k));
    return true;
  }
  bool startObject() override { return open(false); }
  bool startArray() override { return open(true); }
  bool endObject() override { return close(); }
  bool endArray() override { return close(); }

  // Whether the events of the value just opened are passed over (a walk
  // over a record need not give them).
  bool skipping() const { return skipDepth_ > 0; }
  bool found() const { return found_; }
  // How the chart's "bpm" was written.
  Scalar::Kind tempo() const { return tempo_; }
  Chart take() { return std::move(chart_); }
  // The notes left out: "note N of section S: why".
  const std::vector<std::string>& skipped() const { return skipped_; }
  int32_t skippedCount() const { return skippedCount_; }

 private:
  enum class Place { Top, File, Song, Sections, Section, Notes, Note };
  struct Frame {
    Place place;
    int32_t key = 0;    // the key of the value next (File, Song, Section)
    size_t count = 0;   // the values so far (Sections, Notes, Note)
  };

  // The value next is an element or a field of the frame on top: where a
  // container opened there goes (nothing: passed over).
  std::optional<Place> placeOf(bool list) {
    Frame& f = stack_.back();
    switch (f.place) {
      case Place::Top:
        if (list) return std::nullopt;
        if (fromSong_) {
          found_ = true;
          return Place::Song;
        }
        return Place::File;
      case Place::File:
        if (f.key != 1) return std::nullopt;
        // A repeated "song" keeps its last value.
        newChart();
        found_ = !list;
        return list ? std::nullopt : std::optional<Place>(Place::Song);
      case Place::Song:
        if (SongKey(f.key) == SongKey::Notes) {
          chart_.sections.clear();
          return list && !headOnly_ ? std::optional<Place>(Place::Sections) : std::nullopt;
        }
        songField(SongKey(f.key), containerScalar());
        return std::nullopt;
      case Place::Sections:
        chart_.sections.emplace_back();  // one that is not an object reads as an empty one
        ++f.count;
        return list ? std::nullopt : std::optional<Place>(Place::Section);
      case Place::Section:
        if (SectionKey(f.key) == SectionKey::SectionNotes) {
          chart_.sections.back().notes.clear();
          notes_.clear();
          return list ? std::optional<Place>(Place::Notes) : std::nullopt;
        }
        setSectionField(chart_.sections.back(), SectionKey(f.key), containerScalar());
        return std::nullopt;
      case Place::Notes:
        if (list) return Place::Note;
        skip(f.count++, "not a list");
        return std::nullopt;
      case Place::Note:
        if (f.count < kNoteItems) items_[f.count] = {Scalar::Kind::Container, 0};
        ++f.count;
        return std::nullopt;
    }
    return std::nullopt;
  }

  bool open(bool list) {
    // A note entry, the most common of all.
    if (list && skipDepth_ == 0 && stack_.back().place == Place::Notes) {
      stack_.push_back({Place::Note});
      return true;
    }
    if (skipDepth_ > 0) {
      ++skipDepth_;
      return true;
    }
    const std::optional<Place> place = placeOf(list);
    if (!place) {
      skipDepth_ = 1;
      return true;
    }
    stack_.push_back({*place});
    return true;
  }

  bool close() {
    if (skipDepth_ > 0) {
      --skipDepth_;
      return true;
    }
    if (stack_.size() <= 1) return true;
    const Frame done = stack_.back();
    stack_.pop_back();
    if (done.place == Place::Note) addNote(done.count, stack_.back().count++);
    else if (done.place == Place::Notes) chart_.sections.back().notes.assign(notes_.begin(), notes_.end());
    return true;
  }

  bool scalar(const Scalar& v) {
    if (skipDepth_ > 0) return true;
    Frame& f = stack_.back();
    switch (f.place) {
      case Place::Top:
      case Place::File:
        if (f.place == Place::File && f.key == 1) {
          newChart();
          found_ = false;
        }
        break;
      case Place::Song: songField(SongKey(f.key), v); break;
      case Place::Sections:
        chart_.sections.emplace_back();
        ++f.count;
        break;
      case Place::Section: setSectionField(chart_.sections.back(), SectionKey(f.key), v); break;
      case Place::Notes: skip(f.count++, "not a list"); break;
      case Place::Note:
        if (f.count < kNoteItems) items_[f.count] = itemOf(v);
        ++f.count;
        break;
    }
    return true;
  }

  void newChart() {
    chart_ = Chart();
    tempo_ = Scalar::Kind::Missing;
  }

  void songField(SongKey key, const Scalar& v) {
    setSongField(chart_, key, v);
    if (key == SongKey::Bpm) tempo_ = v.kind;
  }

  // The note of the entry just closed, of `items` values (those past them
  // are missing).
  void addNote(size_t items, size_t entry) {
    for (size_t i = items; i < kNoteItems; ++i) items_[i] = Item();
    const std::optional<double> time = asItem(items_[0]);
    const std::optional<double> lane = asItem(items_[1]);
    // An unchecked lane would index the keys, the strum groups and the
    // animation table out of range.
    if (!time || !lane || *lane < 0 || *lane > kHighestLane) {
      skip(entry, "its time or lane is not a number of the chart's range");
      return;
    }
    ChartNote note;
    note.time = *time;
    note.lane = *lane;
    const Item& length = items_[2];
    note.hasLength = length.kind != Scalar::Kind::Missing && length.kind != Scalar::Kind::Null;
    // A length that is not a finite number holds nothing.
    if (length.kind == Scalar::Kind::Number && std::isfinite(length.number)) note.length = length.number;
    note.entry = int32_t(std::min<size_t>(entry, INT32_MAX));  // a file of 16 MiB holds fewer
    notes_.push_back(note);
  }

  void skip(size_t entry, const char* why) {
    if (skippedCount_++ < kSkippedNotesShown)
      skipped_.push_back("note " + std::to_string(entry) + " of section " +
                         std::to_string(chart_.sections.empty() ? 0 : chart_.sections.size() - 1) + ": " + why);
  }

  const bool fromSong_;
  const bool headOnly_;
  Chart chart_;
  bool found_ = false;
  Scalar::Kind tempo_ = Scalar::Kind::Missing;
  int32_t skipDepth_ = 0;
  std::vector<Frame> stack_;
  Item items_[kNoteItems];
  // The notes of the section's list being read, given to the section
  // whole when the list closes (one allocation a section).
  std::vector<ChartNote> notes_;
  std::vector<std::string> skipped_;
  int32_t skippedCount_ = 0;
};

// The events of a value, into the builder; a container it passes over is
// not walked (so a record holding itself, or nested deep, costs nothing).
void walk(const rt::Value& v, ChartBuilder& b) {
  switch (v.kind()) {
    case rt::Value::Kind::Null: b.null(); return;
    case rt::Value::Kind::Bool: b.boolean(v.asBool()); return;
    case rt::Value::Kind::Int:
    case rt::Value::Kind::Float: b.number(v.asNumber()); return;
    case rt::Value::Kind::String: b.string(v.asString()); return;
    case rt::Value::Kind::Object: break;
  }
  if (auto* list = v.as<rt::Array>()) {
    b.startArray();
    if (!b.skipping()) {
      std::vector<rt::Value> scratch;
      for (const rt::Value& item : list->walk(scratch)) walk(item, b);
    }
    b.endArray();
    return;
  }
  b.startObject();
  if (auto* record = v.as<rt::Record>(); record && !b.skipping()) {
    for (const rt::Record::Entry& e : record->entries()) {
      b.key(e.first);
      walk(e.second, b);
    }
  }
  b.endObject();
}

void traceSkipped(const ChartBuilder& b, const std::string& id) {
  const std::string of = id.empty() ? std::string() : " (chart " + id + ")";
  for (const std::string& s : b.skipped()) GX_TRACE("Skipped " + s + of);
  if (b.skippedCount() > kSkippedNotesShown)
    GX_TRACE("Skipped " + std::to_string(b.skippedCount() - kSkippedNotesShown) + " more notes" + of +
             " whose time or lane is not a number of the chart's range, or that are not lists");
}

// The checks every chart from outside passes: its tempo, then the bounds.
ChartBounds::Result checked(Chart& chart, const ChartBuilder& b, const std::string& id, bool tellSkipped) {
  if (tellSkipped) traceSkipped(b, id);
  ChartBounds::Result r;
  if (b.tempo() == Scalar::Kind::Missing || b.tempo() == Scalar::Kind::Null) r.refused = "it has no \"bpm\" (tempo)";
  else if (b.tempo() != Scalar::Kind::Number) r.refused = "its \"bpm\" (tempo) is not a number";
  else r = ChartBounds::apply(chart, id);
  return r;
}

// What the bounds clamped, written into the record too.
void clampRecord(rt::Record& song, const Chart& chart, const ChartBounds::Result& r) {
  if (r.tempo) song.set("bpm", rt::Value(chart.bpm));
  auto* sections = song.get("notes").as<rt::Array>();
  if (!sections) return;
  for (size_t s : r.sectionTempos)
    if (auto* section = sections->get(int32_t(s)).as<rt::Record>()) section->set("bpm", rt::Value(*chart.sections[s].bpm));
  for (const auto& [s, entry] : r.holds) {
    auto* section = sections->get(int32_t(s)).as<rt::Record>();
    auto* notes = section ? section->get("sectionNotes").as<rt::Array>() : nullptr;
    auto* note = notes ? notes->get(entry).as<rt::Array>() : nullptr;
    if (note) note->set(int32_t(kNoteItems - 1), rt::Value(ChartBounds::MAX_HOLD_MS));
  }
}

}  // namespace

void ChartReader::refuse(const std::string& id, const std::string& reason) {
  throw rt::Error("Cannot load chart" + (id.empty() ? std::string() : " " + id) + ": " + reason);
}

Chart ChartReader::read(const rt::Record& song) {
  ChartBuilder b(true);
  walk(rt::Value(const_cast<rt::Record*>(&song)), b);
  return b.take();
}

Chart ChartReader::read(const rt::Value& song) {
  if (auto* record = song.as<rt::Record>()) return read(*record);
  if (auto* made = song.as<Song>()) return made->chart();
  return {};
}

Chart ChartReader::readHead(const rt::Value& song) {
  if (auto* made = song.as<Song>()) {
    Chart c = made->chart();
    c.sections.clear();
    return c;
  }
  ChartBuilder b(true, true);
  if (song.as<rt::Record>()) walk(song, b);
  return b.take();
}

void ChartReader::eachEntry(const rt::Value& song, const std::function<void(const rt::Value&)>& onSection,
                            const std::function<void(const rt::Value&)>& onEntry) {
  auto* sections = rt::getProperty(song, "notes").as<rt::Array>();
  if (!sections) return;
  for (const rt::Value& section : sections->values()) {
    onSection(section);
    auto* entries = rt::getProperty(section, "sectionNotes").as<rt::Array>();
    if (!entries) continue;
    for (const rt::Value& entry : entries->values()) onEntry(entry);
  }
}

std::vector<ChartSection> ChartReader::readSections(const rt::Value& notes) {
  rt::Ref<rt::Record> song = rt::newRecord();
  song->set("notes", notes);
  return read(*song).sections;
}

ChartReader::Checked ChartReader::check(rt::Record& song, const std::string& id, bool tellSkipped) {
  ChartBuilder b(true);
  walk(rt::Value(&song), b);
  Chart chart = b.take();
  const ChartBounds::Result r = checked(chart, b, id, tellSkipped);
  if (!r.refused.empty()) refuse(id, r.refused);
  clampRecord(song, chart, r);
  return {std::make_shared<const Chart>(std::move(chart)), r.clamped()};
}

ChartReader::Recorded ChartReader::record(std::string_view text, const std::string& id) {
  platform::JsonReader::Result parsed = platform::JsonReader::read(text);
  if (!parsed.ok()) refuse(id, parsed.error);
  auto* root = parsed.value.as<rt::Record>();
  rt::Ref<rt::Record> chart(root ? root->get("song").as<rt::Record>() : nullptr);
  if (!chart) refuse(id, "no \"song\" object");
  chart->set("validScore", rt::Value(true));
  // Nothing after the check meets a chart past the bounds.
  const Checked read = check(*chart, id);
  return {std::move(chart), read.clamped};
}

rt::Ref<rt::Array> ChartReader::sectionRecords(const Chart& chart) {
  std::vector<rt::Value> sections;
  sections.reserve(chart.sections.size());
  for (const ChartSection& s : chart.sections) {
    std::vector<rt::Value> notes;
    notes.reserve(s.notes.size());
    for (const ChartNote& n : s.notes) {
      std::vector<rt::Value> items{rt::Value(n.time), rt::Value(n.lane)};
      if (n.hasLength) items.emplace_back(n.length);
      notes.emplace_back(rt::newArray(std::move(items)));
    }
    rt::Ref<rt::Record> section = rt::newRecord();
    section->set("sectionNotes", rt::Value(rt::newArray(std::move(notes))));
    section->set("lengthInSteps", rt::Value(s.lengthInSteps));
    section->set("mustHitSection", rt::Value(s.mustHitSection));
    if (s.bpm) section->set("bpm", rt::Value(*s.bpm));
    section->set("changeBPM", rt::Value(s.changeBPM));
    section->set("altAnim", rt::Value(s.altAnim));
    section->set("typeOfSection", rt::Value(s.typeOfSection));
    sections.emplace_back(section);
  }
  return rt::newArray(std::move(sections));
}

ChartReader::Checked ChartReader::parse(std::string_view text, const std::string& id) {
  ChartBuilder b(false);
  if (std::string error = platform::JsonReader::readEvents(text, b); !error.empty()) refuse(id, error);
  if (!b.found()) refuse(id, "no \"song\" object");
  Chart chart = b.take();
  chart.validScore = true;
  const ChartBounds::Result r = checked(chart, b, id, false);
  if (!r.refused.empty()) refuse(id, r.refused);
  return {std::make_shared<const Chart>(std::move(chart)), r.clamped()};
}

}  // namespace game
