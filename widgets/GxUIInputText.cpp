/*
 * Edits one line of UTF-8 text whose caret and selection anchor are counted in code points. Stage
 * events are only queued in pending_ while the field has the focus; update() later applies them in
 * order through apply(), which edits text_ or moves the caret. Changes to text, caret or focus end
 * in refresh(), which brings the shown text, scroll, caret bar and highlight into line with the
 * state. Losing the focus calls onCommit, so an owner can take the finished text.
 */
#include "widgets/GxUIInputText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxRect.h"
#include "platform/app/Window.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "runtime/Utf8.h"

namespace widgets {

namespace {
// Key codes (named apart from the sprite's own LEFT and RIGHT sides).
constexpr int32_t KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_RIGHT = 39,
                  KEY_DELETE = 46;
// Gap in pixels at the left and right of the visible text: a field 150 wide shows 146.
constexpr double PAD = 2;

void setTextInput(bool on) {
  rt::Ref<platform::Stage> stage = gx::GxG::get_stage();
  if (stage && stage->window) stage->window->set_textInputEnabled(on);
}

// Printable text only: line breaks and other control codes stay out of one line.
std::string printable(const std::string& raw) {
  std::string out;
  // Bytes of multi-byte characters are 0x80 or more and pass the test below; the unsigned cast
  // matters, as a signed char would make them negative and drop them.
  const std::string s = rt::utf8::sanitize(raw);
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}
}  // namespace

// destroy() may have run already; listening_ makes the second stopListening() do nothing.
GxUIInputText::~GxUIInputText() { stopListening(); }

void GxUIInputText::construct(double x0, double y0, double width, std::string text, int32_t size) {
  GxUIWidget::construct(x0, y0);
  // At least 4, so that the inner width, width_ - 2 * PAD, cannot fall below zero.
  width_ = width < 4 ? 4 : width;
  const int32_t h = size + 8;
  back_ = makeBox(0, 0, int32_t(width_), h, int32_t(0xFFFFFFFFu));
  selection_ = makeBox(0, 2, 1, h - 4, int32_t(0xFF9AC0F0u));
  shown_ = makeText(PAD, 1, 0, "", size);
  shown_->set_color(int32_t(0xFF000000u));
  caretBar_ = makeBox(0, 2, 1, h - 4, int32_t(0xFF000000u));
  // The order of adding is the drawing order: the highlight lies over the background but under the
  // text, and the caret on top.
  add(back_), add(selection_), add(shown_), add(caretBar_);
  if (rt::Ref<platform::Stage> stage = gx::GxG::get_stage()) {
    // Ahead of the keyboard's own listener, which stops the keys it keeps
    // from the rest of the program (the arrows among them).
    stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::bindWeak(this, &GxUIInputText::onKeyDown), false,
                            1);
    stage->addEventListener(platform::TextEvent::TEXT_INPUT, rt::bindWeak(this, &GxUIInputText::onTextInput), false,
                            1);
    listening_ = true;
  }
  // Comes last because refresh() works on the sprites made above.
  set_text(std::move(text));
}

void GxUIInputText::stopListening() {
  if (!listening_) return;
  listening_ = false;
  if (rt::Ref<platform::Stage> stage = gx::GxG::get_stage()) {
    stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, rt::bindWeak(this, &GxUIInputText::onKeyDown));
    stage->removeEventListener(platform::TextEvent::TEXT_INPUT, rt::bindWeak(this, &GxUIInputText::onTextInput));
  }
}

void GxUIInputText::destroy() {
  stopListening();
  // Clears the focus directly instead of through set_hasFocus(), so onCommit is not called during
  // teardown.
  if (focus_) setTextInput(false);
  focus_ = false;
  back_ = selection_ = caretBar_ = nullptr;
  shown_ = nullptr;
  GxUIWidget::destroy();
}

std::string GxUIInputText::set_text(std::string value) {
  text_ = printable(value);
  // With the caret at 5, a new text "abc" puts it at 3; a position still inside the text stays.
  caret_ = std::min(caret_, length());
  anchor_ = std::min(anchor_, length());
  refresh();
  return text_;
}

bool GxUIInputText::set_hasFocus(bool value) {
  // pointerDown() passes false for every press elsewhere; without this test each one would call
  // onCommit again.
  if (value == focus_) return value;
  focus_ = value;
  setTextInput(value);
  if (!value) {
    dragging_ = false;
    anchor_ = caret_;
    pending_.clear();
  }
  refresh();
  // Runs last, when focus, selection and queue are settled, because the handler may call
  // set_text(), as the stepper's does.
  if (!value && onCommit) onCommit();
  return value;
}

// Usable only between construct() and destroy(); shown_ is null otherwise.
const platform::TextLayout& GxUIInputText::layout() const { return shown_->textField->layout(); }

int32_t GxUIInputText::length() const { return int32_t(rt::utf8::length(text_)); }

double GxUIInputText::penX(int32_t i) const {
  if (!shown_ || !shown_->textField) return 0;
  const platform::TextLayout& l = layout();
  double x = l.lines.empty() ? platform::kTextGutter : l.lines.front().x;
  int64_t pen26 = 0;
  // Advances are summed as whole 64ths of a pixel: 448 + 416 = 864 gives 13.5 pixels.
  for (int32_t k = 0; k < i && size_t(k) < l.codes.size(); ++k) pen26 += l.codes[size_t(k)].advance26;
  return x + double(pen26) / 64.0;
}

double GxUIInputText::caretScreenX() const { return x + PAD - scroll_ + penX(caret_); }

// Inverse of penX(): picks the code point boundary nearest to the pointer. For a glyph from 10 to
// 16 the middle is 13, so 12 gives the index before it and 13 the one after. Points past the end
// give length().
int32_t GxUIInputText::indexAt(double screenX) const {
  const double fieldX = screenX - (x + PAD - scroll_);
  const int32_t n = length();
  for (int32_t i = 0; i < n; ++i) {
    const double left = penX(i), right = penX(i + 1);
    if (fieldX < (left + right) / 2) return i;
  }
  return n;
}

bool GxUIInputText::hits(double px, double py) const { return back_ && inside(*back_, px, py); }

void GxUIInputText::pointerDown(double px, double, bool hit) {
  if (!hit) {
    set_hasFocus(false);
    return;
  }
  set_hasFocus(true);
  caret_ = anchor_ = indexAt(px);
  dragging_ = true;
  refresh();
}

void GxUIInputText::onKeyDown(const rt::Value& event) {
  auto* e = event.as<platform::KeyboardEvent>();
  if (!e || !focus_) return;
  const int32_t k = e->keyCode;
  if (k == KEY_BACKSPACE || k == KEY_ENTER || k == KEY_END || k == KEY_HOME || k == KEY_LEFT || k == KEY_RIGHT ||
      k == KEY_DELETE)
    pending_.push_back({k, e->shiftKey, {}});
}

void GxUIInputText::onTextInput(const rt::Value& event) {
  auto* e = event.as<platform::TextEvent>();
  // Key code 0 marks the entry as text for apply().
  if (e && focus_) pending_.push_back({0, false, e->text});
}

void GxUIInputText::update(double elapsed) {
  GxUIWidget::update(elapsed);
  if (dragging_ && gx::GxG::mouse) {
    if (gx::GxG::mouse->get_pressed()) {
      // Only the caret follows the pointer; the anchor stays where the press set it, and the range
      // between them is the selection.
      const int32_t at = indexAt(gx::GxG::mouse->screenX);
      if (at != caret_) caret_ = at, refresh();
    } else {
      dragging_ = false;
    }
  }
  std::vector<Pending> work;
  // Taken out of pending_ first, since ENTER drops the focus, which clears pending_ in the middle
  // of this loop.
  work.swap(pending_);
  for (const Pending& p : work) {
    // Input queued behind an ENTER is discarded.
    if (!focus_) break;
    apply(p);
  }
}

void GxUIInputText::apply(const Pending& p) {
  switch (p.keyCode) {
    case 0: insert(p.text); break;
    case KEY_BACKSPACE:
      // A selection is removed on its own; the code point before the caret goes only when nothing
      // was selected.
      if (!eraseSelection() && caret_ > 0) erase(caret_ - 1, caret_);
      break;
    case KEY_DELETE:
      if (!eraseSelection() && caret_ < length()) erase(caret_, caret_ + 1);
      break;
    case KEY_LEFT:
      // Without SHIFT a selection collapses to its near edge: with anchor 2 and caret 5, LEFT goes
      // to 2 and RIGHT to 5.
      if (!p.shift && anchor_ != caret_) moveCaret(std::min(anchor_, caret_), false);
      else moveCaret(std::max(caret_ - 1, 0), p.shift);
      break;
    case KEY_RIGHT:
      if (!p.shift && anchor_ != caret_) moveCaret(std::max(anchor_, caret_), false);
      else moveCaret(std::min(caret_ + 1, length()), p.shift);
      break;
    case KEY_HOME: moveCaret(0, p.shift); break;
    case KEY_END: moveCaret(length(), p.shift); break;
    case KEY_ENTER: set_hasFocus(false); break;
    default: break;
  }
}

void GxUIInputText::insert(const std::string& raw) {
  const std::string add = printable(raw);
  // Returns before the selection is erased, so input of control codes alone does not delete it.
  if (add.empty()) return;
  eraseSelection();
  // Taken after eraseSelection(), which moves the caret. In "éa" caret 1 is byte 2.
  const size_t at = rt::utf8::byteOffset(text_, size_t(caret_));
  text_.insert(at, add);
  caret_ = anchor_ = caret_ + int32_t(rt::utf8::length(add));
  refresh();
}

bool GxUIInputText::eraseSelection() {
  if (anchor_ == caret_) return false;
  erase(std::min(anchor_, caret_), std::max(anchor_, caret_));
  return true;
}

void GxUIInputText::erase(int32_t from, int32_t to) {
  // Both offsets are found before the text changes. Callers keep 0 <= from <= to <= length().
  const size_t b = rt::utf8::byteOffset(text_, size_t(from)), e = rt::utf8::byteOffset(text_, size_t(to));
  text_.erase(b, e - b);
  caret_ = anchor_ = from;
  refresh();
}

void GxUIInputText::moveCaret(int32_t to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = to;
  refresh();
}

void GxUIInputText::refresh() {
  if (!shown_) return;
  // Must precede the penX() calls, which measure the layout of the shown text.
  if (shown_->text != text_) shown_->set_text(text_);
  const double inner = width_ - 2 * PAD;
  const double caretPen = penX(caret_);
  const double end = penX(length());
  // The line's start (its gutter included) shows whole when the caret is there.
  const double caretLeft = caret_ == 0 ? 0 : caretPen;
  // Scrolls just far enough to show the caret: with 146 visible pixels and the caret at 200,
  // scroll_ becomes 54.
  if (caretPen - scroll_ > inner) scroll_ = caretPen - inner;
  // Takes back scroll the text no longer needs: if the end shrinks to 160, the limit is 160 - 146
  // + 1 = 15.
  scroll_ = std::max(0.0, std::min(scroll_, std::max(0.0, end - inner + 1)));
  if (caretLeft < scroll_) scroll_ = caretLeft;
  shown_->set_x(x + PAD - scroll_);
  // The clip starts at scroll_ while the text sits scroll_ further left, so the visible window
  // stays at x + PAD.
  shown_->set_clipRect(rt::New<gx::GxRect>(scroll_, 0, inner, shown_->get_height() + 4));
  caretBar_->set_x(caretScreenX());
  caretBar_->set_visible(focus_);
  const int32_t a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
  if (focus_ && a != b) {
    // Both ends are cut to the visible window, as a selection may reach into the scrolled-off
    // text.
    const double left = std::max(x + PAD - scroll_ + penX(a), x + PAD);
    const double right = std::min(x + PAD - scroll_ + penX(b), x + PAD + inner);
    selection_->makeGraphic(std::max(1, int32_t(std::lround(right - left))), int32_t(caretBar_->get_height()),
                            int32_t(0xFF9AC0F0u));
    selection_->set_x(left);
    selection_->set_visible(true);
  } else {
    selection_->set_visible(false);
  }
}

GX_DEFINE_CLASS(GxUIInputText, "widgets.GxUIInputText") {
  c.property("text", &GxUIInputText::get_text, &GxUIInputText::set_text)
      .property("hasFocus", &GxUIInputText::get_hasFocus, &GxUIInputText::set_hasFocus)
      .property("caretIndex", &GxUIInputText::get_caretIndex)
      .property("selectionAnchor", &GxUIInputText::get_selectionAnchor)
      .constructor<double, double, double, std::string, int32_t>({0, 0, 150, "", 8});
}

}  // namespace widgets
