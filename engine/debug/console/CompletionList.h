#pragma once
// The console's suggestion popup: a fixed number of rows over the candidates
// that contain the filter text (ignoring case), exact prefixes first, then
// prefixes behind underscores, shorter ones first among equals, ties in
// their order; one row highlighted, a scroll bar at the right. Up and Down
// move the highlight (no wrap), Enter hands the item to `completed`, Escape
// closes. It listens for keys on the stage for the rest of the run and does
// not stop them, so the console's input field sees them too.
//
// Closing sets the filter back to null, which lists the candidates again;
// a close that comes from a refilter (a filter that matched nothing) only
// hides the list, so it ends hidden with no items and the new filter text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/debug/console/CompletionListEntry.h"
#include "engine/debug/console/CompletionListScrollBar.h"

namespace gx {

class CompletionList : public platform::Sprite {
  GX_CLASS(CompletionList, platform::Sprite)
 public:
  static constexpr int32_t KEY_ENTER = 13;
  static constexpr int32_t KEY_ESCAPE = 27;
  static constexpr int32_t KEY_UP = 38;
  static constexpr int32_t KEY_DOWN = 40;

  rt::Ref<rt::Function> completed;         // with the chosen item
  rt::Ref<rt::Function> selectionChanged;  // with the highlighted item, or null
  rt::Ref<rt::Function> closed;
  // Written through set_filter by name in accessor mode.
  std::optional<std::string> filter;
  std::vector<std::string> items;
  std::vector<rt::Ref<CompletionListEntry>> entries;
  std::optional<std::vector<std::string>> originalItems;
  int32_t selectedIndex = 0;
  int32_t lowerVisibleIndex = 0;
  int32_t upperVisibleIndex = 0;
  rt::Ref<CompletionListScrollBar> scrollBar;
  int32_t actualHeight = 0;

  // Hidden, with `capacity` rows.
  void construct(int32_t capacity);
  // At x, with new candidates, unfiltered.
  void show(double x, const std::optional<std::vector<std::string>>& candidates);
  // The bottom edge at y: the list opens upward.
  void setY(double bottom) { y = bottom - actualHeight; }
  void close();
  // The same text again does nothing.
  std::optional<std::string> set_filter(std::optional<std::string> value);

 private:
  void createPopupEntries(int32_t count);
  void createScrollBar();
  void onKeyDown(const rt::Value& event);
  void updateIndices(int32_t modifier);
  int32_t bound(int32_t index) const;
  void updateEntries();
  void updateLabels();
  void updateSelectedItem();
  void setItems(const std::optional<std::vector<std::string>>& list);
  std::vector<std::string> filterItems(const std::optional<std::string>& text) const;
  std::vector<std::string> sortItems(const std::string& text, std::vector<std::string> list) const;
  // 2: text starts with start; 1: it does behind its leading underscores; 0.
  int32_t startsWithExt(const std::string& text, const std::string& start) const;
  // The item at an index, or null outside the items.
  rt::Value itemAt(int32_t index) const;
  int32_t itemCount() const { return int32_t(items.size()); }

  bool _refiltering = false;
};

}  // namespace gx
