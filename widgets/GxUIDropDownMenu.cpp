/*
 * Makes the rows once in construct() and opens or closes the list by switching their visibility.
 * hits() tells whether a point belongs to the menu, counting rows only while the list is open, and
 * pointerDown() acts on that answer. selected_ is an index into items_, or -1 with no items, and
 * select() keeps the header text in step with it.
 */
#include "widgets/GxUIDropDownMenu.h"

#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace widgets {

rt::Ref<rt::Array> GxUIDropDownMenu::makeStrIdLabelArray(const std::vector<std::string>& list, bool useIndexId) {
  auto out = rt::newArray();
  for (size_t i = 0; i < list.size(); ++i) {
    auto r = rt::newRecord();
    // Equal labels get equal ids unless useIndexId is set: "a", "a" then gives the ids "0" and
    // "1".
    r->setEntries({{"name", rt::Value(useIndexId ? std::to_string(i) : list[i])}, {"label", rt::Value(list[i])}});
    out->push(rt::Value(r));
  }
  return out;
}

void GxUIDropDownMenu::construct(double x0, double y0, rt::Ref<rt::Array> items, rt::Ref<rt::Function> onSelect) {
  GxUIWidget::construct(x0, y0);
  callback = std::move(onSelect);
  header_ = makeBox(0, 0, WIDTH, ROW, int32_t(0xFFFFFFFFu));
  headerText_ = makeText(2, 3, WIDTH - 4, "");
  headerText_->set_color(int32_t(0xFF000000u));
  add(header_), add(headerText_);
  const int32_t n = items ? items->length() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const rt::Value entry = items->get(i);
    Item item;
    item.id = rt::field(entry, "name").toString();
    item.label = rt::field(entry, "label").toString();
    // Row i lies i + 1 rows below the top, leaving room for the header: i = 2 gives y = 60.
    item.back = makeBox(0, ROW * (i + 1), WIDTH, ROW, i % 2 ? int32_t(0xFFE8E8E8u) : int32_t(0xFFD0D0D0u));
    item.text = makeText(2, ROW * (i + 1) + 3, WIDTH - 4, item.label);
    item.text->set_color(int32_t(0xFF000000u));
    add(item.back), add(item.text);
    items_.push_back(std::move(item));
  }
  // Selects without calling the callback. With no items selected_ stays -1 and both getters return
  // an empty string.
  if (!items_.empty()) select(0);
  setOpen(false);
}

std::string GxUIDropDownMenu::get_selectedLabel() const {
  return selected_ >= 0 ? items_[size_t(selected_)].label : std::string();
}

std::string GxUIDropDownMenu::get_selectedId() const {
  return selected_ >= 0 ? items_[size_t(selected_)].id : std::string();
}

std::string GxUIDropDownMenu::set_selectedLabel(std::string label) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].label == label) {
      select(int32_t(i));
      break;
    }
  return get_selectedLabel();
}

// The index must lie within items_; the getters test only for a negative one.
void GxUIDropDownMenu::select(int32_t index) {
  selected_ = index;
  if (headerText_) headerText_->set_text(get_selectedLabel());
}

void GxUIDropDownMenu::setOpen(bool open) {
  open_ = open;
  for (Item& item : items_) item.back->set_visible(open), item.text->set_visible(open);
}

bool GxUIDropDownMenu::hits(double px, double py) const {
  if (header_ && inside(*header_, px, py)) return true;
  if (!open_) return false;
  for (const Item& item : items_)
    if (inside(*item.back, px, py)) return true;
  return false;
}

void GxUIDropDownMenu::pointerDown(double px, double py, bool hit) {
  if (!hit) {
    setOpen(false);
    return;
  }
  if (inside(*header_, px, py)) {
    setOpen(!open_);
    return;
  }
  // open_ is not tested again here: `hit` must come from hits(), which turns down the rows of a
  // closed list.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!inside(*items_[i].back, px, py)) continue;
    select(int32_t(i));
    setOpen(false);
    // Selection and list are settled before the call, so the callback sees the new state; `keep`
    // holds the menu if the callback releases it.
    rt::Ref<GxUIDropDownMenu> keep(this);
    if (callback) rt::call(rt::Value(callback), {rt::Value(items_[i].id)});
    return;
  }
}

GX_DEFINE_CLASS(GxUIDropDownMenu, "widgets.GxUIDropDownMenu") {
  const rt::Value no;
  c.field("callback", &GxUIDropDownMenu::callback)
      .property("selectedLabel", &GxUIDropDownMenu::get_selectedLabel, &GxUIDropDownMenu::set_selectedLabel)
      .property("selectedId", &GxUIDropDownMenu::get_selectedId)
      .staticMethod("makeStrIdLabelArray", &GxUIDropDownMenu::makeStrIdLabelArray)
      .constructor<double, double, rt::Ref<rt::Array>, rt::Ref<rt::Function>>({0, 0, no, no});
}

}  // namespace widgets
