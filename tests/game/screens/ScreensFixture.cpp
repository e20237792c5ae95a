#include "tests/game/screens/ScreensFixture.h"

#include <cmath>

#include "game/screens/Boot.h"

namespace gametest {

void ScreensTest::SetUp() {
  PlayTest::SetUp();
  game::bootScreens();
  game::resetScreens();
}

void ScreensTest::TearDown() {
  game::resetScreens();
  PlayTest::TearDown();
}

void ScreensTest::useGlyphAtlas() {
  std::string xml = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"alphabet.png\">\n";
  int x = 0, y = 0;
  auto frame = [&](const std::string& name, int w, int h) {
    if (x + w > 2000) {
      x = 0;
      y += 80;
    }
    xml += "<SubTexture name=\"" + name + "0000\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
    x += w + 2;
  };
  frame("first", 7, 9);
  for (char c = 'A'; c <= 'Z'; ++c) {
    frame(std::string(1, c) + " bold", 50, 60);
    frame(std::string(1, c) + " capital", 40, 70);
  }
  for (char c = 'a'; c <= 'z'; ++c) frame(std::string(1, c) + " lowercase", 20 + (c - 'a'), 40);
  for (char c = '0'; c <= '9'; ++c) frame(std::string(1, c), 25, 35);
  frame("space", 12, 10);
  frame("period", 8, 8);
  for (const char* s : {"exclamation point", "apostraphie", "question mark", "-", "(", ")", "+", "#", "$", "%", "@",
                        "^", "_"})
    frame(s, 15, 20);
  xml += "</TextureAtlas>\n";
  addText("assets/images/alphabet.xml", xml);
}

void ScreensTest::step() { frame(stepMs()); }

void ScreensTest::run(double seconds) {
  const int steps = int(std::lround(seconds * updateRate));
  for (int i = 0; i < steps; ++i) step();
}

}  // namespace gametest
