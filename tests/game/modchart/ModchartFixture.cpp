/*
 * Sets up the scene the modchart tests share and turns script text into a running host. SetUp
 * boots the module and fills the play state. start then writes the script and hands over to
 * startOnly, which collects trace lines and creates the host. hook and global go straight through
 * that host, so a start must come before them. The clock, the trace sink and the host's statics
 * are shared by the whole process, and TearDown puts them back. The PNG helpers build image bytes
 * by hand, so no image file is needed.
 */
#include "tests/game/modchart/ModchartFixture.h"

#include <fstream>

#include "engine/render/GxCamera.h"
#include "game/data/SongFolder.h"
#include "game/modchart/Boot.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "platform/lua/LuaState.h"
#include "runtime/Diagnostics.h"
#include "tests/game/play/PlayAccess.h"

namespace gametest {

namespace fs = std::filesystem;

namespace {

// The checksum PNG puts after each chunk, worked low bit first through a table of 256 entries,
// with the value inverted at the start and the end.
uint32_t crc32(const std::string& bytes) {
  uint32_t table[256];
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Highest byte first, as PNG wants its numbers: 258 becomes 00 00 01 02.
void be32(std::string& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(char((v >> s) & 0xFF));
}

void chunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, while the checksum below covers the type and the data.
  be32(png, uint32_t(data.size()));
  const std::string body = std::string(type) + data;
  png += body;
  be32(png, crc32(body));
}

}  // namespace

std::string pngOf(int32_t width, int32_t height) {
  std::string raw;
  for (int32_t y = 0; y < height; ++y) {
    // Each row starts with a filter byte, 0 for none, so an 8 by 8 picture gives 8 * 9 = 72 raw
    // bytes.
    raw.push_back(0);
    raw.append(size_t(width), char(0x80));
  }
  std::string z = "\x78\x01";
  // A stored block holds at most 65535 bytes, as its length has 16 bits. The second condition lets
  // empty input still write one final block.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    z.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its complement.
    z.push_back(char(n & 0xFF));
    z.push_back(char(n >> 8));
    z.push_back(char(~n & 0xFF));
    z.push_back(char((~n >> 8) & 0xFF));
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  // Adler-32 of the uncompressed bytes, which closes the zlib stream, highest byte first.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  be32(z, (b << 16) | a);
  std::string ihdr;
  be32(ihdr, uint32_t(width));
  be32(ihdr, uint32_t(height));
  // The explicit size keeps the zero bytes; without it the string would end after the 8.
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  std::string png = "\x89PNG\r\n\x1a\n";
  chunk(png, "IHDR", ihdr);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", "");
  return png;
}

void ModchartTest::SetUp() {
  PlayProbeTest::SetUp();
  game::bootModchart();
  game::ModchartState::resetStatics();
  now = 0;
  // The clock captures this fixture, so TearDown has to remove it before the fixture goes.
  platform::LuaState::setClock([this] { return now += 0.001; });
  bare();
  makeStrums();
  game::PlayState::instance = state;
  StageIn::camHUD(*state) = rt::New<gx::GxCamera>();
  state->addObject(gf);
  state->addObject(bf);
  state->addObject(dad);
}

void ModchartTest::TearDown() {
  host = nullptr;
  game::ModchartState::resetStatics();
  platform::LuaState::setClock(nullptr);
  rt::setTraceSink(nullptr);
  PlayProbeTest::TearDown();
}

fs::path ModchartTest::songDir(const std::string& folder) {
  const fs::path dir = fs::current_path() / "assets" / "data" / folder;
  fs::create_directories(dir);
  return dir;
}

rt::Ref<game::ModchartState> ModchartTest::start(const std::string& script, const std::string& song) {
  if (!game::songSetup().song() || game::songSetup().song()->get("song").asString() != song)
    game::songSetup().setSong(chartOf(song));
  // The temporary stream closes at the end of this statement, so the whole script is on disk
  // before the host reads it.
  std::ofstream(songDir(game::songFolder(song)) / "modchart.lua", std::ios::binary) << script;
  return startOnly();
}

rt::Ref<game::ModchartState> ModchartTest::startOnly() {
  // Set before the host is made, so lines written during its creation are caught too.
  rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  host = game::ModchartState::createModchartState();
  host->executeState("start", rt::newArray({rt::Value(game::ModchartState::songFolderName())}));
  return host;
}

int32_t ModchartTest::run(const std::string& code) {
  rt::Ref<platform::LuaState> l = game::ModchartState::lua;
  // -1 means no state is running and -2 that the text did not load; otherwise the status is the
  // call's own.
  if (!l) return -1;
  if (l->loadText(code, "=test") != 0) {
    ADD_FAILURE() << l->toText(-1);
    l->pop();
    return -2;
  }
  l->rawSetGlobal("__test");
  return host->callLua("__test", rt::newArray());
}

rt::Value ModchartTest::global(const std::string& name, const char* type) {
  return host->getVar(name, type ? rt::Value(type) : rt::Value());
}

int32_t ModchartTest::hook(const std::string& name, std::vector<rt::Value> args) {
  return host->callLua(name, rt::newArray(std::move(args)));
}

std::vector<std::string> ModchartTest::takeLines() {
  std::vector<std::string> got = std::move(lines);
  // A moved-from vector has no promised content, so it is emptied explicitly.
  lines.clear();
  return got;
}

void ModchartTest::writePng(const std::string& name, int32_t width, int32_t height, const std::string& folder) {
  std::ofstream(songDir(folder) / (name + ".png"), std::ios::binary) << pngOf(width, height);
}

}  // namespace gametest
