/*
 * Shows a ranked, filtered list of strings through a fixed set of reused rows. A new text enters
 * at set_filter, which picks the matches from originalItems, sorts them and passes them to
 * setItems, and that resets the highlight and redraws. Keys arrive from the stage at onKeyDown and
 * move selectedIndex, with the inclusive range from lowerVisibleIndex to upperVisibleIndex
 * following it. show has to supply the candidates before a filter can match anything. The
 * callbacks are optional and run in the middle of these steps, so the order of the state changes
 * around them matters.
 */
#include "engine/debug/console/CompletionList.h"

#include <utility>

#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "runtime/Sort.h"
#include "runtime/TextCase.h"
#include "runtime/Utf8.h"

namespace gx {

void CompletionList::construct(int32_t capacity) {
  platform::Sprite::construct();
  visible = false;
  // The upper index is inclusive: five rows show items 0 to 4.
  upperVisibleIndex = capacity - 1;
  actualHeight = capacity * CompletionListEntry::HEIGHT;
  createPopupEntries(capacity);
  createScrollBar();
  updateSelectedItem();
  // The key listener is added only if the current root is already on a stage at this moment;
  // otherwise the list never hears a key.
  const rt::Ref<platform::Sprite>& root = platform::Lib::get_current();
  if (platform::Stage* stage = root ? root->get_stage() : nullptr)
    stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, rt::bind(this, &CompletionList::onKeyDown));
}

void CompletionList::show(double x0, const std::optional<std::vector<std::string>>& candidates) {
  visible = true;
  x = x0;
  originalItems = candidates;
  // An ordinary close leaves the filter null, which differs from empty text, so this counts as a
  // change and lists the new candidates. If there are none, setItems closes the list again within
  // this call and show ends with it hidden.
  set_filter(std::string());
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, itemCount(), int32_t(entries.size()));
}

void CompletionList::close() {
  visible = false;
  // From a refilter, the filter is being set already: setting it again
  // would refilter without end.
  if (!_refiltering) set_filter(std::nullopt);
  if (closed) rt::call(rt::Value(closed), {});
}

// Null and empty text match the same items but count as different values. The filter field is
// written last, so a callback that runs during setItems still reads the old text.
std::optional<std::string> CompletionList::set_filter(std::optional<std::string> value) {
  if (value == filter) return value;
  {
    // The old flag is put back on every way out, an exception included, and a nested call leaves
    // it true for the outer one.
    const bool outer = std::exchange(_refiltering, true);
    struct Restore {
      bool& flag;
      bool was;
      ~Restore() { flag = was; }
    } restore{_refiltering, outer};
    setItems(filterItems(value));
  }
  filter = value;
  return value;
}

void CompletionList::createPopupEntries(int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    auto entry = rt::New<CompletionListEntry>();
    entries.push_back(entry);
    addChild(entry);
    entry->y = double(CompletionListEntry::HEIGHT) * i;
  }
}

void CompletionList::createScrollBar() {
  // The bar starts where the rows end and takes their full height, so actualHeight must be set
  // before this runs.
  scrollBar = rt::New<CompletionListScrollBar>(CompletionListEntry::WIDTH, 0, 5, actualHeight);
  addChild(scrollBar);
}

void CompletionList::onKeyDown(const rt::Value& event) {
  auto* e = event.as<platform::KeyboardEvent>();
  if (!e || !visible) return;
  switch (e->keyCode) {
    case KEY_ENTER:
      // The item is handed over before close, because close resets the filter, which lists the
      // candidates anew and moves the highlight back to 0.
      if (completed) rt::call(rt::Value(completed), {itemAt(selectedIndex)});
      close();
      return;
    case KEY_ESCAPE: close(); return;
    case KEY_UP: updateIndices(-1); break;
    case KEY_DOWN: updateIndices(1); break;
    default: break;
  }
  // Reached for every key except Enter and Escape, even one that moves nothing, so
  // selectionChanged can report the same item again.
  updateEntries();
}

// The upper limit is applied last, so an empty list gives -1, which itemAt turns into null.
int32_t CompletionList::bound(int32_t index) const {
  if (index < 0) index = 0;
  return index > itemCount() - 1 ? itemCount() - 1 : index;
}

// The rows scroll only when the highlight leaves them. With 5 rows over 20 items and the highlight
// on 4, Down selects 5 and the range goes from 0..4 to 1..5.
void CompletionList::updateIndices(int32_t modifier) {
  selectedIndex = bound(selectedIndex + modifier);
  if (lowerVisibleIndex <= selectedIndex && selectedIndex <= upperVisibleIndex) return;
  lowerVisibleIndex = bound(lowerVisibleIndex + modifier);
  upperVisibleIndex = bound(upperVisibleIndex + modifier);
  if (upperVisibleIndex - lowerVisibleIndex == itemCount()) return;
  // At either end the window keeps its full size.
  if (lowerVisibleIndex == 0) upperVisibleIndex = int32_t(entries.size()) - 1;
  else if (upperVisibleIndex == itemCount() - 1) lowerVisibleIndex = itemCount() - int32_t(entries.size());
}

void CompletionList::updateEntries() {
  updateLabels();
  updateSelectedItem();
  scrollBar->updateHandle(lowerVisibleIndex, itemCount(), int32_t(entries.size()));
}

// Rows beyond the last item are blanked, or they would keep their old text: 3 items in 5 rows
// leave the last two empty.
void CompletionList::updateLabels() {
  for (size_t i = 0; i < entries.size(); ++i) {
    const int64_t at = int64_t(lowerVisibleIndex) + int64_t(i);
    entries[i]->setItem(at >= 0 && at < itemCount() ? items[size_t(at)] : std::string());
  }
}

void CompletionList::updateSelectedItem() {
  for (const auto& entry : entries) entry->set_selected(false);
  // The highlight is an item index and has to be turned into a row: item 7 with item 3 at the top
  // is row 4.
  const int64_t row = int64_t(selectedIndex) - lowerVisibleIndex;
  if (row >= 0 && row < int64_t(entries.size())) entries[size_t(row)]->set_selected(true);
  if (selectionChanged) rt::call(rt::Value(selectionChanged), {itemAt(selectedIndex)});
}

// Null leaves the items alone, while an empty list closes the popup and is still stored. Highlight
// and visible range start over, since the old indices may lie beyond the new items.
void CompletionList::setItems(const std::optional<std::vector<std::string>>& list) {
  if (!list) return;
  if (list->empty()) close();
  items = *list;
  selectedIndex = 0;
  lowerVisibleIndex = 0;
  upperVisibleIndex = int32_t(entries.size()) - 1;
  updateEntries();
}

// Null is treated as empty text, which is found in every string, so all candidates pass.
std::vector<std::string> CompletionList::filterItems(const std::optional<std::string>& text) const {
  const std::string wanted = rt::toLowerCase(text.value_or(std::string()));
  std::vector<std::string> kept;
  if (originalItems)
    for (const std::string& item : *originalItems)
      if (rt::toLowerCase(item).find(wanted) != std::string::npos) kept.push_back(item);
  return sortItems(text.value_or(std::string()), std::move(kept));
}

// Ranking respects case although filtering ignores it. For "pos" the order is "pos", "position",
// "_pos", "compose": the first two score 2 and the shorter leads, the third scores 1 and the last
// 0. Empty text keeps the order of the candidates.
std::vector<std::string> CompletionList::sortItems(const std::string& text, std::vector<std::string> list) const {
  if (text.empty()) return list;
  rt::stableSort(list, [this, &text](const std::string& a, const std::string& b) {
    const int32_t sa = startsWithExt(a, text), sb = startsWithExt(b, text);
    if (sa != sb) return sa > sb ? -1 : 1;
    const size_t la = rt::utf8::length(a), lb = rt::utf8::length(b);
    return la < lb ? -1 : (la > lb ? 1 : 0);
  });
  return list;
}

// Searching backwards from position 0 tests only the very start of the text. "__pos" gives 1 for
// "pos", and a text of nothing but underscores leaves an empty rest, which no other non-empty
// start can match.
int32_t CompletionList::startsWithExt(const std::string& text, const std::string& start) const {
  if (text.rfind(start, 0) == 0) return 2;
  const size_t letters = text.find_first_not_of('_');
  const std::string_view bare = letters == std::string::npos ? std::string_view() : std::string_view(text).substr(letters);
  return bare.substr(0, start.size()) == start ? 1 : 0;
}

rt::Value CompletionList::itemAt(int32_t index) const {
  return index >= 0 && index < itemCount() ? rt::Value(items[size_t(index)]) : rt::Value();
}

GX_DEFINE_CLASS(CompletionList, "gx.system.debug.console.CompletionList") {
  c.field("completed", &CompletionList::completed)
      .field("selectionChanged", &CompletionList::selectionChanged)
      .field("closed", &CompletionList::closed)
      .field("filter", &CompletionList::filter, &CompletionList::set_filter)
      .field("items", &CompletionList::items)
      .field("entries", &CompletionList::entries)
      .field("originalItems", &CompletionList::originalItems)
      .field("selectedIndex", &CompletionList::selectedIndex)
      .field("lowerVisibleIndex", &CompletionList::lowerVisibleIndex)
      .field("upperVisibleIndex", &CompletionList::upperVisibleIndex)
      .field("scrollBar", &CompletionList::scrollBar)
      .field("actualHeight", &CompletionList::actualHeight)
      .field("_refiltering", &CompletionList::_refiltering)
      .method("show", &CompletionList::show)
      .method("setY", &CompletionList::setY)
      .method("close", &CompletionList::close)
      .method("createPopupEntries", &CompletionList::createPopupEntries)
      .method("createScrollBar", &CompletionList::createScrollBar)
      .method("onKeyDown", &CompletionList::onKeyDown)
      .method("updateIndices", &CompletionList::updateIndices)
      .method("bound", &CompletionList::bound)
      .method("updateEntries", &CompletionList::updateEntries)
      .method("updateLabels", &CompletionList::updateLabels)
      .method("updateSelectedItem", &CompletionList::updateSelectedItem)
      .method("setItems", &CompletionList::setItems)
      .method("filterItems", &CompletionList::filterItems)
      .method("sortItems", &CompletionList::sortItems)
      .method("startsWithExt", &CompletionList::startsWithExt)
      .method("set_filter", &CompletionList::set_filter)
      .constructor<int32_t>();
}

}  // namespace gx
