#pragma once
// A one-line text input. A press inside focuses it (and places the caret), a
// press elsewhere takes the focus away, ENTER drops it. While it has the
// focus the window's text input is on and the stage's "textInput" text goes
// in at the caret, over any selection; BACKSPACE and DELETE remove a code
// point or the selection; LEFT, RIGHT, HOME and END move the caret, SHIFT
// extending the selection; a drag selects. Caret and selection count code
// points and are placed from the text field's layout; the line scrolls
// sideways to keep the caret in view. Key events still reach the key lists.
#include <functional>
#include <vector>

#include "platform/text/TextLayout.h"
#include "widgets/GxUIWidget.h"

namespace widgets {

class GxUIInputText : public GxUIWidget {
  GX_CLASS(GxUIInputText, GxUIWidget)
 public:
  // Called when the focus goes (ENTER included): the stepper takes its value.
  std::function<void()> onCommit;

  ~GxUIInputText() override;
  void construct(double x = 0, double y = 0, double width = 150, std::string text = "", int32_t size = 8);

  const std::string& get_text() const { return text_; }
  // From code: the caret stays where it was, within the new text.
  std::string set_text(std::string value);
  bool get_hasFocus() const { return focus_; }
  bool set_hasFocus(bool value);
  int32_t get_caretIndex() const { return caret_; }
  // The selection is [min(anchor, caret), max(anchor, caret)).
  int32_t get_selectionAnchor() const { return anchor_; }
  // The shown text's layout (read-only), in field pixels.
  const platform::TextLayout& layout() const;
  // How far the line is scrolled to the left, in pixels.
  double get_scroll() const { return scroll_; }
  // The caret's left edge in screen pixels.
  double caretScreenX() const;

  bool hits(double px, double py) const override;
  void pointerDown(double px, double py, bool hit) override;
  void update(double elapsed) override;
  void destroy() override;

 private:
  struct Pending {
    int32_t keyCode = 0;  // 0: text
    bool shift = false;
    std::string text;
  };
  rt::Ref<gx::GxSprite> back_;
  rt::Ref<gx::GxSprite> selection_;
  rt::Ref<gx::GxText> shown_;
  rt::Ref<gx::GxSprite> caretBar_;
  std::string text_;
  int32_t caret_ = 0;
  int32_t anchor_ = 0;
  double width_ = 150;
  double scroll_ = 0;
  bool focus_ = false;
  bool dragging_ = false;
  bool listening_ = false;
  std::vector<Pending> pending_;

  void onKeyDown(const rt::Value& event);
  void onTextInput(const rt::Value& event);
  void stopListening();
  void apply(const Pending& p);
  void insert(const std::string& text);
  bool eraseSelection();
  void erase(int32_t from, int32_t to);
  void moveCaret(int32_t to, bool extend);
  int32_t length() const;
  // Field pixels of the pen before code point i.
  double penX(int32_t i) const;
  int32_t indexAt(double screenX) const;
  void refresh();
};

}  // namespace widgets
