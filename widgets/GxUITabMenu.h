#pragma once
// A tab menu: a row of tab buttons (stretched to the menu's width when asked)
// over a backdrop, and one panel (GxUI) per tab, matched by name. Only the
// selected tab's panel is shown and takes input. The menu hands each left
// press to its panel's widgets: the one topmost widget under the pointer (an
// open list first, then the members from the last drawn down, then the tabs)
// takes it, and every widget learns of it (a field loses its focus, an open
// list closes). An engine button in a panel is pressed through its onUp
// event.
#include <vector>

#include "engine/ui/GxButton.h"
#include "runtime/Record.h"
#include "widgets/GxUI.h"

namespace widgets {

class GxUITabMenu : public gx::GxTypedSpriteGroup {
  GX_CLASS(GxUITabMenu, gx::GxTypedSpriteGroup)
 public:
  static constexpr int32_t TAB_HEIGHT = 20;

  // tabs: records {"name": panel name, "label": tab text}.
  void construct(rt::Ref<rt::Array> tabs = nullptr, bool stretchTabs = false);
  void resize(double width, double height);
  // Adds the panel below the tabs; shown when its tab is selected.
  void addGroup(rt::Ref<GxUI> group);
  int32_t get_selected_tab() const { return selected_; }
  int32_t set_selected_tab(int32_t index);
  std::string get_selected_tab_id() const;

  void update(double elapsed) override;

 private:
  struct Tab {
    std::string name;
    rt::Ref<gx::GxButton> button;
  };
  std::vector<Tab> tabs_;
  std::vector<rt::Ref<GxUI>> groups_;
  rt::Ref<gx::GxSprite> back_;
  bool stretch_ = false;
  double width_ = 0, height_ = 0;
  int32_t selected_ = 0;

  void layoutTabs();
  void showSelected();
  void dispatchPress(double px, double py);
  GxUI* selectedGroup() const;
};

}  // namespace widgets
