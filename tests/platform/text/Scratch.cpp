/*
 * Prints line heights, face metrics, advances, block ink bounds and captured diagnostics for
 * reading by eye; it has no expectations of its own.
 */
#include "tests/platform/text/TextFixture.h"
using namespace gxtest;
TEST_F(TextTest, Scratch) {
  for (double s : {8.0, 20.0, 12.0, 10.0, 30.0}) {
    auto tf = field("M", s);
    printf("size %g: h %g w %g\n", s, tf->get_textHeight(), tf->get_textWidth());
    auto m = tf->layout().faces[0].metrics;
    printf("  asc %d desc %d adv26 %d\n", m.ascent, m.descent, tf->layout().codes[0].advance26);
  }
  auto tf = field("\xE2\x96\x88", 20);
  Image img(100, 40);
  tf->renderAt(img.surface(), 0, 0);
  auto b = img.ink();
  // x1 and y1 are exclusive, so x1 - x0 is the ink's width.
  printf("block ink %d %d %d %d adv %d\n", b.x0, b.y0, b.x1, b.y1, tf->layout().codes[0].advance26);
  for (auto& t : traces) printf("trace %s\n", t.c_str());
}
