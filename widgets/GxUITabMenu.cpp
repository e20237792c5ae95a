/*
 * Builds the tab row, backdrop and panels of a menu and routes presses to them. The selected index
 * drives the rest: showSelected derives from it which panels are shown and how the tabs are
 * coloured, and selectedGroup finds the panel for a press through those shown flags. On a new
 * press, update runs dispatchPress before the members update, so a tab change is in place for that
 * same update.
 */
#include "widgets/GxUITabMenu.h"

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "runtime/Reflect.h"

namespace widgets {

namespace {
bool onButton(const gx::GxButton& b, double px, double py) { return inside(b, px, py); }
// Tints of the tab buttons and colours of their labels.
constexpr int32_t SELECTED_TAB = int32_t(0xFFFFFFFFu);
constexpr int32_t OTHER_TAB = int32_t(0xFF7A7A7Au);
constexpr int32_t SELECTED_LABEL = int32_t(0xFF000000u);
constexpr int32_t OTHER_LABEL = int32_t(0xFFFFFFFFu);
}  // namespace

void GxUITabMenu::construct(rt::Ref<rt::Array> tabs, bool stretchTabs) {
  gx::GxTypedSpriteGroup::construct(0, 0);
  scrollFactor->set(0, 0);
  stretch_ = stretchTabs;
  back_ = rt::New<gx::GxSprite>(0, TAB_HEIGHT);
  back_->makeGraphic(1, 1, int32_t(0xFF505050u));
  back_->scrollFactor->set(0, 0);
  add(back_);
  const int32_t n = tabs ? tabs->length() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const rt::Value t = tabs->get(i);
    Tab tab{rt::field(t, "name").toString(), rt::New<gx::GxButton>(0, 0, rt::field(t, "label").toString())};
    tab.button->set_active(false);  // pressed by the menu, not by its own status machine
    add(tab.button);
    tabs_.push_back(std::move(tab));
  }
  resize(200, 200);
}

void GxUITabMenu::resize(double width, double height) {
  width_ = width, height_ = height;
  // Only the backdrop's graphic is raised to at least 1 pixel; the tab layout uses the width as
  // given.
  back_->makeGraphic(int32_t(width < 1 ? 1 : width), int32_t(height < 1 ? 1 : height), int32_t(0xFF505050u));
  layoutTabs();
}

void GxUITabMenu::layoutTabs() {
  // Width 200 with 4 tabs gives 50 each, so stretched tabs start at x, x + 50, x + 100 and x +
  // 150.
  const double each = tabs_.empty() ? 0 : width_ / double(tabs_.size());
  double at = x;
  for (Tab& tab : tabs_) {
    if (stretch_) {
      tab.button->setGraphicSize(each, TAB_HEIGHT);
      // Presses are tested against the button's width and height, which must follow the new
      // graphic size.
      tab.button->updateHitbox();
      if (auto label = tab.button->get_textLabel()) label->set_fieldWidth(each);
    }
    tab.button->set_x(at);
    tab.button->set_y(y);
    at += stretch_ ? each : tab.button->get_width();
  }
}

void GxUITabMenu::addGroup(rt::Ref<GxUI> group) {
  if (!group) return;
  // Shifted before add, which places it relative to the menu: a panel made at y 5 sits 25 below
  // the menu's top.
  group->set_y(group->y + TAB_HEIGHT);
  add(group);
  groups_.push_back(std::move(group));
  showSelected();
}

int32_t GxUITabMenu::set_selected_tab(int32_t index) {
  // An index out of range leaves the selection as it was.
  if (index >= 0 && size_t(index) < tabs_.size()) selected_ = index;
  showSelected();
  return selected_;
}

std::string GxUITabMenu::get_selected_tab_id() const {
  return size_t(selected_) < tabs_.size() ? tabs_[size_t(selected_)].name : std::string();
}

void GxUITabMenu::showSelected() {
  const std::string id = get_selected_tab_id();
  // Matching by name lets panels be added in any order.
  for (const rt::Ref<GxUI>& g : groups_) g->shown = g->name == id;
  for (size_t i = 0; i < tabs_.size(); ++i) {
    // The selected tab in the button's own grey with a black label, the
    // others darker with a white one: a label readable on each (the
    // button's dark grey label on a see-through button over the grey
    // backdrop was grey on grey).
    const bool selected = int32_t(i) == selected_;
    gx::GxButton& button = *tabs_[i].button;
    button.set_color(selected ? SELECTED_TAB : OTHER_TAB);
    if (rt::Ref<gx::GxText> label = button.get_textLabel()) label->set_color(selected ? SELECTED_LABEL : OTHER_LABEL);
  }
}

GxUI* GxUITabMenu::selectedGroup() const {
  for (const rt::Ref<GxUI>& g : groups_)
    if (g->shown) return g.get();
  return nullptr;
}

void GxUITabMenu::dispatchPress(double px, double py) {
  GxUI* group = selectedGroup();
  std::vector<rt::Ref<gx::GxBasic>> members;
  // A copy, because handlers called below may change the panel's members; its references also keep
  // each widget alive until the end.
  if (group && group->group && group->group->members) members = *group->group->members;
  gx::GxBasic* top = nullptr;  // the widget or button that takes the press
  for (auto it = members.rbegin(); it != members.rend() && !top; ++it)
    if (auto* w = dynamic_cast<GxUIWidget*>(it->get()); w && w->onTop() && w->hits(px, py)) top = w;
  for (auto it = members.rbegin(); it != members.rend() && !top; ++it) {
    if (!*it || !(*it)->exists || !(*it)->visible) continue;
    if (auto* w = dynamic_cast<GxUIWidget*>(it->get()); w && w->hits(px, py)) top = w;
    else if (auto* b = dynamic_cast<gx::GxButton*>(it->get()); b && onButton(*b, px, py)) top = b;
  }
  int32_t tab = -1;
  for (size_t i = 0; i < tabs_.size() && !top && tab < 0; ++i)
    if (onButton(*tabs_[i].button, px, py)) tab = int32_t(i);
  // Handlers may release the menu, yet tabs_ and selected_ are used after them.
  rt::Ref<GxUITabMenu> keep(this);
  for (const rt::Ref<gx::GxBasic>& m : members)
    if (auto* w = dynamic_cast<GxUIWidget*>(m.get())) w->pointerDown(px, py, top == w);
  // Fired after the panel's widgets have heard of the press, so a field that takes its text on
  // losing focus has done so before the button's handler reads it.
  if (auto* b = dynamic_cast<gx::GxButton*>(top); b && b->onUp) b->onUp->fire();
  // Switched last, so the press went to the panel that was shown when it landed.
  if (tab >= 0) set_selected_tab(tab);
}

void GxUITabMenu::update(double elapsed) {
  if (gx::GxG::mouse && gx::GxG::mouse->get_justPressed())
    dispatchPress(gx::GxG::mouse->screenX, gx::GxG::mouse->screenY);
  gx::GxTypedSpriteGroup::update(elapsed);
}

GX_DEFINE_CLASS(GxUITabMenu, "widgets.GxUITabMenu") {
  const rt::Value no;
  c.method("resize", &GxUITabMenu::resize)
      .method("addGroup", &GxUITabMenu::addGroup)
      .property("selected_tab", &GxUITabMenu::get_selected_tab, &GxUITabMenu::set_selected_tab)
      .property("selected_tab_id", &GxUITabMenu::get_selected_tab_id)
      .constructor<rt::Ref<rt::Array>, bool>({no, false});
}

}  // namespace widgets
