// The faults found by fuzzing and by mutating the project's files, replayed
// from their reproducers in the corpora: each now gives the sound behaviour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <unistd.h>

#include <sys/stat.h>

#include "engine/debug/console/Interp.h"
#include "engine/debug/console/command/Parser.h"
#include "engine/util/GxSave.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/audio/Boot.h"
#include "platform/audio/Sound.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/audio/VorbisStream.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/text/Boot.h"
#include "platform/text/FontRegistry.h"
#include "game/data/ChartBounds.h"
#include "game/data/ChartReader.h"
#include "game/data/ChartText.h"
#include "game/data/Song.h"
#include "game/data/StepChart.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace fs = std::filesystem;
using platform::Assets;
using platform::AssetType;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

fs::path corpusFile(const std::string& corpus, const std::string& file) {
  return fs::path("tests") / "corpus" / corpus / file;
}

class Reproducers : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gx-repro-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    root = pattern;
    setenv("GX_STORAGE_DIR", root.c_str(), 1);
    platform::resetApplicationStorageForTests();
    gx::bootSave();
    gx::SharedObject::resetForTests();
    platform::bootAssets();
    platform::bootAudio();
    platform::resetText();
    platform::bootText();
    ASSERT_TRUE(platform::registerBundledFonts());
    rt::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  void TearDown() override {
    rt::setTraceSink(nullptr);
    gx::SharedObject::resetForTests();
    platform::resetText();
    platform::resetAssets();
    unsetenv("GX_STORAGE_DIR");
    platform::resetApplicationStorageForTests();
    fs::remove_all(root);
  }
  // The lines written since the last call.
  std::vector<std::string> takeLines() { return std::exchange(lines, {}); }

  std::string root;
  std::vector<std::string> lines;
};

}  // namespace

// A save the reader refuses is moved aside untouched, the slot starts empty
// and can be written: nothing the player saved is lost, and the slot works.
TEST_F(Reproducers, DamagedSavesAreSetAsideAndTheSlotStillSaves) {
  struct Row {
    const char* file;
    const char* reason;
  };
  const Row rows[] = {
      {"save-date-key-huge.txt", "holds no object"},  // a map keyed by a date no calendar shows
      {"save-self-reference.bin", "Invalid reference to an enclosing value"},
      {"save-back-reference.bin", "Invalid reference to an enclosing value"},
      {"save-cycle-1.bin", "Invalid reference to an enclosing value"},
      {"save-cycle-2.bin", "Invalid reference to an enclosing value"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    gx::SharedObject::resetForTests();
    const std::string content = slurp(corpusFile("unserializer", r.file));
    const std::string file = gx::SharedObject::formFilePath(platform::applicationStorageDirectory(), "", r.file);
    std::ofstream(file, std::ios::binary) << content;
    auto save = rt::New<gx::GxSave>();
    ASSERT_TRUE(save->bind(rt::Value(r.file), rt::Value()));
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(r.reason), std::string::npos) << said[0];
    EXPECT_EQ(slurp(file + ".bad"), content);
    EXPECT_EQ(save->data->size(), 0u);
    save->data->set("volume", rt::Value(0.5));
    EXPECT_TRUE(save->flush());
    EXPECT_TRUE(save->flush());  // and again: the slot never gets stuck
    EXPECT_EQ(slurp(file), "oy6:volumed0.5g");
  }
}

// An Ogg the mixer cannot play is refused with the decoder's reason in the
// asset line; one that ends early loads, naming the file and the shortfall.
TEST_F(Reproducers, OggFilesAreRefusedWithTheirReasonOrLoadWithTheirShortfall) {
  struct Row {
    const char* file;
    bool loads;
    const char* said;  // in the one line written
  };
  const Row rows[] = {
      {"ogg-empty.bin", false, "does not decode as SOUND: no data"},
      {"ogg-rate-max.bin", false, "does not decode as SOUND: a rate of 4294967295 Hz: only 1000 to 384000 Hz play"},
      {"ogg-six-channels.bin", false, "does not decode as SOUND: not an Ogg Vorbis stream (OV_EBADHEADER)"},
      {"ogg-headers-only.bin", false, "does not decode as SOUND: the stream decodes to no samples"},
      {"ogg-short.bin", true, " frames short of the 111739 its header gives; "},
      {"seed-beep.ogg", true, nullptr},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string id = std::string("sounds/") + r.file;
    Assets::registerFile(id, AssetType::SOUND, corpusFile("ogg", r.file).string());
    rt::Ref<rt::Object> sound = Assets::getSound(id);
    EXPECT_EQ(bool(sound), r.loads);
    std::vector<std::string> said = takeLines();
    if (!r.said) {
      EXPECT_TRUE(said.empty());
      continue;
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(r.said), std::string::npos) << said[0];
    if (r.loads) {
      EXPECT_NE(said[0].find(id), std::string::npos) << said[0];  // names the file
    }
  }
  // The short one plays what it has.
  auto* shortOne = dynamic_cast<platform::Sound*>(Assets::getSound("sounds/ogg-short.bin").get());
  ASSERT_TRUE(shortOne);
  EXPECT_GT(shortOne->pcm()->frames(), 60000);
  EXPECT_LT(shortOne->pcm()->frames(), 111739);
}

// A track whose last page misgives its length (a damaged position) is as long
// as what it holds: the tutorial's vocals reported 1:45 and played to 1:48.
// Its length says so in one line; a seek lands on the frame asked, past the
// header's length too, and one past what the stream holds fails with why.
TEST_F(Reproducers, ATrackIsAsLongAsWhatItsStreamHoldsAndSeeksLandWhereAsked) {
  struct Row {
    const char* file;
    int64_t header;    // the frames its last page gives
    const char* said;  // in the one line written
  };
  const Row rows[] = {
      {"ogg-track-granule-goes-down.bin", 1372220, " frames past the 1372220 its header gives; "},
      {"ogg-track-short.bin", 1719900, " frames short of the 1719900 its header gives; "},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string bytes = slurp(corpusFile("ogg", r.file));
    const std::span<const uint8_t> span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // What the stream holds: every frame decoded.
    platform::PcmPtr whole = platform::decodeVorbis(span, "whole");
    ASSERT_TRUE(whole);
    const int64_t held = whole->frames();
    ASSERT_NE(held, r.header);
    takeLines();

    const std::string id = std::string("music/") + r.file;
    Assets::registerFile(id, AssetType::SOUND, corpusFile("ogg", r.file).string());
    auto* track = dynamic_cast<platform::Sound*>(Assets::getSound(id).get());
    ASSERT_TRUE(track);
    ASSERT_TRUE(track->pcm()->streamed());  // kept encoded, as a song's tracks are
    EXPECT_EQ(track->pcm()->frames(), held);
    EXPECT_NEAR(track->get_length(), double(held) * 1000.0 / whole->rate, 1.0);  // whole ms
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(r.said), std::string::npos) << said[0];
    EXPECT_NE(said[0].find(id), std::string::npos) << said[0];

    platform::VorbisStream stream;
    ASSERT_TRUE(stream.open(*track->pcm()->encoded, nullptr));
    EXPECT_EQ(stream.playableFrames(), held);
    const int64_t channels = whole->channels;
    std::vector<int16_t> got(size_t(1000 * channels));
    for (int64_t at : {int64_t(0), held / 2, std::min(held, r.header) - 500, r.header + 1000, held - 1000, held - 1}) {
      if (at < 0 || at >= held) continue;
      SCOPED_TRACE(at);
      ASSERT_TRUE(stream.seek(at)) << stream.error();
      EXPECT_EQ(stream.position(), at);
      const int64_t n = stream.read(got.data(), 1000);
      ASSERT_EQ(n, std::min<int64_t>(1000, held - at));
      EXPECT_TRUE(std::equal(got.begin(), got.begin() + n * channels, whole->samples.begin() + at * channels));
    }
    // Told it holds more than it does, a seek past its end fails and says why.
    stream.setPlayableFrames(held + 5000);
    EXPECT_FALSE(stream.seek(held + 4000));
    EXPECT_EQ(stream.error(), "the stream ends before frame " + std::to_string(held + 4000));
    EXPECT_TRUE(stream.ended());
  }
}

// A refused PNG says why in its one line, even where stb_image leaves no text
// of its own; a chunk longer than the file is refused before stb_image would
// grow its buffer to the stated length.
TEST_F(Reproducers, ARefusedPngSaysWhatTheDecoderSaid) {
  struct Row {
    const char* file;
    const char* said;  // in the one line written
  };
  const Row rows[] = {
      {"png-truncated.bin", "does not decode as IMAGE: a chunk runs past the end of the file"},
      {"png-chunk-past-end.bin", "does not decode as IMAGE: a chunk runs past the end of the file"},
      // stb_image left no text of its own for this one; the chunk check now catches it first
      {"png-damaged-data-no-reason.bin", "does not decode as IMAGE: a chunk runs past the end of the file"},
      {"seed-huge_header.png", "does not decode as IMAGE: the image is "},
      // the last 8 bytes claim an IDAT of 2 GB: stb_image grew its buffer to it
      {"png-asks-2GB-1.png", "does not decode as IMAGE: a chunk runs past the end of the file"},
      {"png-asks-2GB-2.png", "does not decode as IMAGE: a chunk runs past the end of the file"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string id = std::string("images/") + r.file;
    Assets::registerFile(id, AssetType::IMAGE, corpusFile("png", r.file).string());
    EXPECT_FALSE(Assets::getBitmapData(id));
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(r.said), std::string::npos) << said[0];
  }
  // Damaged files that the previous decoder showed with wrong pixels: a bad
  // CRC, a bad Adler-32, data cut short inside its chunk. The line names the
  // file as well as the asset.
  const Row damaged[] = {
      {"bad_crc_idat.png", "does not decode as IMAGE: the PNG data is damaged (invalid chunk checksum)"},
      {"bad_crc_text.png", "does not decode as IMAGE: the PNG data is damaged (invalid chunk checksum)"},
      {"bad_adler.png", "does not decode as IMAGE: the PNG data is damaged (IDAT stream error)"},
      {"truncated_idat.png", "does not decode as IMAGE: the PNG data is damaged"},
  };
  for (const auto& r : damaged) {
    SCOPED_TRACE(r.file);
    const std::string path = "tests/platform/bitmap/data/" + std::string(r.file);
    Assets::registerFile("images/damaged.png", AssetType::IMAGE, path);
    EXPECT_FALSE(Assets::getBitmapData("images/damaged.png"));
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("Assets: asset \"images/damaged.png\" (file \"" + path + "\") "), std::string::npos)
        << said[0];
    EXPECT_NE(said[0].find(r.said), std::string::npos) << said[0];
  }
}

// A font that would draw every letter empty, or that holds only bitmaps of
// one size (as colour emoji fonts do: every text of it drew nothing), is
// refused with one line, and its family falls back to the default font.
TEST_F(Reproducers, FontsThatCannotDrawAreRefusedAndTheDefaultFontStandsIn) {
  struct Row {
    const char* file;
    const char* family;
    const char* said;  // after "Font <file> could not be loaded: "
  };
  const Row rows[] = {
      {"font-empty-glyphs.ttf", "Gx Test Sans", "it draws none of the letters A-Z and a-z"},
      {"font-no-letters.ttf", "Gx Test Sans", "it draws none of the letters A-Z and a-z"},
      {"font-bitmaps-only.ttf", "Gx Bitmap Sans",
       "it holds only bitmaps of fixed sizes (16 px) and no outlines, so it cannot draw text at any size"},
  };
  const std::string fallback =
      platform::FontRegistry::get().resolve(platform::kDefaultFontName, false, false, true).font->fontName;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    platform::resetText();
    ASSERT_TRUE(platform::registerBundledFonts());
    const std::string bytes = slurp(corpusFile("font", r.file));
    EXPECT_FALSE(platform::Font::registerFont(r.file, std::vector<uint8_t>(bytes.begin(), bytes.end())));
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].ends_with(std::string(": Font ") + r.file + " could not be loaded: " + r.said)) << said[0];
    platform::FaceRef face = platform::FontRegistry::get().resolve(r.family, false, false, true);
    ASSERT_TRUE(face);
    EXPECT_EQ(face.font->fontName, fallback);
    EXPECT_EQ(takeLines().size(), 1u);  // "not found: the default font is used"
  }
}

// Fonts are assets too: a FONT asset registers its face under its id.
TEST_F(Reproducers, AFontAssetLoadsThroughTheTextLayer) {
  Assets::registerFile("fonts/tiny.ttf", AssetType::FONT, corpusFile("font", "tiny.ttf").string());
  auto* font = dynamic_cast<platform::Font*>(Assets::getFont("fonts/tiny.ttf").get());
  ASSERT_TRUE(font);
  EXPECT_EQ(font->fontName, "Gx Test Sans");
  EXPECT_EQ(platform::FontRegistry::get().resolve("Gx Test Sans", false, false, true).font, font);
  Assets::registerFile("fonts/empty.ttf", AssetType::FONT, corpusFile("font", "font-empty-glyphs.ttf").string());
  EXPECT_FALSE(Assets::getFont("fonts/empty.ttf"));
  std::vector<std::string> said = takeLines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("does not decode as FONT: it draws none of the letters"), std::string::npos) << said[0];
}

// A chart far past any real song loads clamped, with one line naming the
// field: its generation meets a bounded number of hold pieces.
TEST_F(Reproducers, ChartsPastTheBoundsLoadClampedWithTheirLine) {
  struct Row {
    const char* file;
    const char* said;
  };
  const Row rows[] = {
      {"chart-sustain-1e9.json", "the hold length (a note's item 2) 1000000000 is past 60000 ms, read as 60000"},
      {"chart-bpm-1e9.json", "\"bpm\" 1000000000 is past 1000, read as 1000"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string text = slurp(corpusFile("chart", r.file));
    rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(text)));
    ASSERT_TRUE(chart);
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(std::string("Clamped in a chart text: ") + r.said), std::string::npos) << said[0];
    EXPECT_LE(rt::valueToFloat(chart->get("bpm")), game::ChartBounds::MAX_BPM);
  }
  // A chart cut short is the reader's to refuse, naming the place.
  try {
    game::Song::parseJSONshit(slurp(corpusFile("chart", "chart-cut-at-400-bytes.json")));
    ADD_FAILURE() << "a cut chart loaded";
  } catch (const rt::Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot load chart: invalid JSON at line ", 0), 0u) << e.what();
  }
}

// A chart whose beat would never end (its tempo 0, all but 0, or a word),
// or whose holds would make more notes and pieces than a chart may have
// (196 000 pieces from 2 KB, every value within its own bound), is refused
// with the reason by both of the chart's reads.
TEST_F(Reproducers, ChartsThatWouldNeverStartOrEndAreRefusedWithTheReason) {
  struct Row {
    const char* file;
    const char* reason;
  };
  const Row rows[] = {
      {"chart-bpm-0.json", "its \"bpm\" 0, below the 10 a chart may have"},
      {"chart-bpm-1e-300.json", "its \"bpm\" 1e-300, below the 10 a chart may have"},
      {"chart-bpm-word.json", "its \"bpm\" (tempo) is not a number"},
      {"chart-holds-196000-pieces.json",
       "its 49 notes and their 196000 hold pieces make 196049 notes, past the 50000 a chart may have"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file);
    const std::string text(game::cleanChartText(slurp(corpusFile("chart", r.file))));
    const std::string want = std::string("Cannot load chart: ") + r.reason;
    std::string record, typed;
    try {
      game::Song::parseJSONshit(text);
    } catch (const rt::Error& e) {
      record = e.what();
    }
    try {
      game::ChartReader::parse(text, "");
    } catch (const rt::Error& e) {
      typed = e.what();
    }
    EXPECT_EQ(record, want);
    EXPECT_EQ(typed, want);
  }
}

// A step chart saved with "\r\n" line ends reads its 107 measures (not one
// of every line), and one that opens with comment lines reads its header.
TEST_F(Reproducers, StepChartsWithWindowsLineEndsOrOpeningCommentsReadWhole) {
  rt::Ref<game::SMFile> crlf = game::SMFile::loadFile(corpusFile("stepchart", "stepchart-crlf-107-measures.sm").string());
  const rt::Value measures = rt::getProperty(rt::Value(crlf), "measures");
  ASSERT_TRUE(measures.as<rt::Array>());
  EXPECT_EQ(measures.as<rt::Array>()->length(), 107);
  rt::Ref<game::SMFile> commented = game::SMFile::loadFile(corpusFile("stepchart", "stepchart-opens-with-comments.sm").string());
  const rt::Value header = rt::getProperty(rt::Value(commented), "header");
  EXPECT_EQ(rt::getProperty(header, "TITLE"), rt::Value("Song"));
  EXPECT_EQ(rt::getProperty(header, "BPMS"), rt::Value("0.000=120.000"));
  ASSERT_TRUE(rt::getProperty(rt::Value(commented), "measures").as<rt::Array>());
  EXPECT_EQ(rt::getProperty(rt::Value(commented), "measures").as<rt::Array>()->length(), 3);
}

// A mod's file that is a named pipe, or 3 GB long, is refused before it is
// read, with one line naming the file and why; the game goes on.
TEST_F(Reproducers, AModFileThatIsAPipeOrHugeIsRefusedUnread) {
  const std::string fifo = root + "/introText.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = root + "/huge.txt";
  std::ofstream(huge).close();
  fs::resize_file(huge, uintmax_t(3) << 30);  // sparse: no disk space taken
  struct Row {
    std::string path;
    const char* said;
  };
  const Row rows[] = {
      {fifo, "is not a regular file (a pipe, device or socket)"},
      {huge, "is 3221225472 bytes, past the 4194304 a text list may have"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    Assets::registerFile("data/introText.txt", AssetType::TEXT, r.path);
    EXPECT_FALSE(Assets::getText("data/introText.txt"));
    std::vector<std::string> said = takeLines();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("cannot read \"" + r.path + "\" of asset \"data/introText.txt\": it " + r.said),
              std::string::npos)
        << said[0];
  }
}

// A PNG file of 512 MiB whose chunks stop after its header (a sparse file:
// zeros where the image data would be) is refused from its chunk headers,
// unread, with one line naming it; a whole image followed by as many zeros
// is read up to its end and shows.
TEST_F(Reproducers, AHalfGigabytePngIsReadOnlyAsFarAsItsChunksGo) {
  const std::string headOnly = root + "/sparse.png";
  fs::copy_file(corpusFile("png", "png-sparse-512MiB-head.bin"), headOnly);
  fs::resize_file(headOnly, uintmax_t(512) << 20);  // sparse: no disk space taken
  const std::string padded = root + "/padded.png";
  fs::copy_file(corpusFile("png", "seed-rgba4x4.png"), padded);
  fs::resize_file(padded, uintmax_t(512) << 20);
  Assets::registerFile("images/sparse.png", AssetType::IMAGE, headOnly);
  EXPECT_FALSE(Assets::getBitmapData("images/sparse.png"));
  std::vector<std::string> said = takeLines();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("cannot read \"" + headOnly + "\" of asset \"images/sparse.png\": it is no PNG image past its byte 33"),
            std::string::npos)
      << said[0];
  Assets::registerFile("images/padded.png", AssetType::IMAGE, padded);
  rt::Ref<platform::BitmapData> shown = Assets::getBitmapData("images/padded.png");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->get_width(), 4);
  EXPECT_TRUE(takeLines().empty());
}

// A console command that would make a record hold itself (and leak) is a
// command error; the interpreter goes on.
TEST_F(Reproducers, ACommandCannotMakeARecordHoldItself) {
  auto parser = rt::New<gx::command::Parser>();
  parser->allowJSON = parser->allowTypes = true;
  auto interp = rt::New<gx::Interp>();
  interp->variables->set("f", rt::Value(1));
  for (const char* text : {"x={};x.y=x;x=f", "a = {}; b = {c: a}; a.d = b"}) {
    SCOPED_TRACE(text);
    try {
      interp->expr(parser->parseString(text));
      ADD_FAILURE() << "the command ran";
    } catch (const rt::Error& e) {
      EXPECT_NE(std::string(e.what()).find("cannot hold itself"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(interp->expr(parser->parseString("y = {}; y.z = {}; 1")), rt::Value(1));
}
