/*
 * Draws one row of the suggestion popup, a coloured background with a label on top. The two
 * background bitmaps are static and shared between rows, so highlighting a row only changes which
 * of them it points at. Rows are reused as the list scrolls, and each keeps just its label text
 * and its selected flag.
 */
#include "engine/debug/console/CompletionListEntry.h"

#include "engine/debug/DebuggerUtil.h"
#include "platform/text/TextFieldAutoSize.h"

namespace gx {

rt::Ref<platform::BitmapData> CompletionListEntry::normalBitmapData;
rt::Ref<platform::BitmapData> CompletionListEntry::highlightBitmapData;

void CompletionListEntry::construct() {
  platform::Sprite::construct();
  selected = false;
  // Must come before the background is made, since the shared bitmaps are null until the first row
  // is built.
  initBitmapDatas();
  background = rt::New<platform::Bitmap>(normalBitmapData);
  addChild(background);
  label = DebuggerUtil::createTextField();
  label->x = GUTTER;
  addChild(label);
}

void CompletionListEntry::setItem(const std::string& text) {
  label->set_text(text);
  if (label->get_width() <= WIDTH) return;
  // The kit ignores a width given to a field that sizes itself, so the
  // sizing goes off first.
  label->set_autoSize(platform::TextFieldAutoSize::NONE);
  // The sizing is not turned on again, so after one long text the label keeps this width for later
  // ones.
  label->set_width(WIDTH);
}

bool CompletionListEntry::set_selected(bool value) {
  // The early return depends on flag and bitmap agreeing, which construct sets up with false and
  // the normal bitmap.
  if (value == selected) return value;
  background->bitmapData = value ? highlightBitmapData : normalBitmapData;
  selected = value;
  return value;
}

void CompletionListEntry::initBitmapDatas() {
  if (!normalBitmapData) normalBitmapData = rt::New<platform::BitmapData>(WIDTH, HEIGHT, true, int32_t(COLOR_NORMAL));
  if (!highlightBitmapData)
    highlightBitmapData = rt::New<platform::BitmapData>(WIDTH, HEIGHT, true, int32_t(COLOR_HIGHLIGHT));
}

// Rows that already exist keep their reference to the old bitmaps, and the next row built makes
// new ones.
void CompletionListEntry::resetForTests() {
  normalBitmapData = nullptr;
  highlightBitmapData = nullptr;
}

GX_DEFINE_CLASS(CompletionListEntry, "gx.system.debug.console.CompletionListEntry") {
  c.staticGetter("WIDTH", [] { return WIDTH; })
      .staticGetter("HEIGHT", [] { return HEIGHT; })
      .staticGetter("COLOR_NORMAL", [] { return COLOR_NORMAL; })
      .staticGetter("COLOR_HIGHLIGHT", [] { return COLOR_HIGHLIGHT; })
      .staticGetter("GUTTER", [] { return GUTTER; })
      .staticField("normalBitmapData", &CompletionListEntry::normalBitmapData)
      .staticField("highlightBitmapData", &CompletionListEntry::highlightBitmapData)
      .field("selected", &CompletionListEntry::selected, &CompletionListEntry::set_selected)
      .field("background", &CompletionListEntry::background)
      .field("label", &CompletionListEntry::label)
      .method("setItem", &CompletionListEntry::setItem)
      .method("set_selected", &CompletionListEntry::set_selected)
      .staticMethod("initBitmapDatas", &CompletionListEntry::initBitmapDatas)
      .constructor<>();
}

}  // namespace gx
