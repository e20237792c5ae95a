// A sprite's extents follow every change of what it holds: laid-out text
// and drawings are measured lazily, and a stale measure must never show.
#include "TextFixture.h"

#include <functional>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextFormat.h"

using namespace platform;

namespace gxtest {
namespace {

// The scene each change is applied to. The text starts null because field() belongs to the test
// fixture.
struct Holder {
  rt::Ref<Sprite> sprite = rt::New<Sprite>();
  rt::Ref<TextField> text;
  rt::Ref<Shape> shape = rt::New<Shape>();
};

struct Extents {
  double width, height, left, top;
  bool operator==(const Extents&) const = default;
};

// Bounds are taken in the sprite's own space, so left and top show where its content begins.
Extents measure(Sprite& s) {
  rt::Ref<Rectangle> r = s.getBounds(rt::Ref<DisplayObject>(&s));
  return {s.get_width(), s.get_height(), r->x, r->y};
}

TEST_F(TextTest, EachContentChangeShowsInTheNextBoundsRead) {
  struct Change {
    const char* name;
    std::function<void(Holder&)> apply;
    // The autosize row starts from NONE, as setting LEFT on a field that already has it would
    // change nothing.
    TextFieldAutoSize startingAutoSize = TextFieldAutoSize::LEFT;
  };
  const Change changes[] = {
      {"text", [](Holder& h) { h.text->set_text("a much longer line than before"); }},
      {"format", [](Holder& h) {
         auto big = fmt();
         big->size = 40;
         h.text->setTextFormat(big);
       }},
      {"autosize", [](Holder& h) { h.text->set_autoSize(TextFieldAutoSize::LEFT); }, TextFieldAutoSize::NONE},
      {"graphics commands", [](Holder& h) { h.shape->get_graphics()->drawRect(-30, -20, 5, 5); }},
      {"graphics cleared", [](Holder& h) { h.shape->get_graphics()->clear(); }},
      {"own graphics", [](Holder& h) {
         // A fresh graphics object needs its own fill. The rectangle ends at y 305, far below the
         // 40-pixel shape, so the height has to grow.
         h.sprite->get_graphics()->beginFill(0x0000FF);
         h.sprite->get_graphics()->drawRect(0, 300, 5, 5);
       }},
      {"child added", [](Holder& h) {
         auto more = rt::New<Shape>();
         more->get_graphics()->beginFill(0xFF0000);
         more->get_graphics()->drawRect(0, 0, 10, 10);
         more->y = 200;
         h.sprite->addChild(more);
       }},
      {"child removed", [](Holder& h) { h.sprite->removeChild(h.text); }},
      {"child moved", [](Holder& h) { h.shape->x = -60; }},
      {"child scaled", [](Holder& h) { h.text->scaleX = 3; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.name);
    Holder h;
    h.text = field("short");
    h.text->set_autoSize(c.startingAutoSize);
    // Placed right of the 40-pixel-wide shape, the text sets the right edge, so removing or
    // scaling it alters the width.
    h.text->x = 50;
    h.shape->get_graphics()->beginFill(0x00FF00);
    h.shape->get_graphics()->drawRect(0, 0, 40, 40);
    h.sprite->addChild(h.text);
    h.sprite->addChild(h.shape);
    // This read matters in itself: it makes the sprite measure its content once, so a change that
    // fails to invalidate that measure shows up in the second read.
    const Extents before = measure(*h.sprite);
    ASSERT_GT(before.width, 0);
    c.apply(h);
    EXPECT_NE(measure(*h.sprite), before);
  }
}

}  // namespace
}  // namespace gxtest
