#pragma once
// A drop-down list. Items are records {"name": id, "label": text}
// (makeStrIdLabelArray). A press on the header opens or closes the list;
// with the list open a press on an item selects it (the header shows its
// label) and calls `callback` with its id; a press anywhere else closes the
// list without a call. An open list lies above every other widget.
#include <vector>

#include "runtime/Record.h"
#include "runtime/Function.h"
#include "widgets/GxUIWidget.h"

namespace widgets {

class GxUIDropDownMenu : public GxUIWidget {
  GX_CLASS(GxUIDropDownMenu, GxUIWidget)
 public:
  static constexpr int32_t WIDTH = 120;
  static constexpr int32_t ROW = 20;

  // Items for the menu: the label is each text; the id is its index in
  // decimal when useIndexId, else the text itself.
  static rt::Ref<rt::Array> makeStrIdLabelArray(const std::vector<std::string>& list, bool useIndexId = false);

  void construct(double x = 0, double y = 0, rt::Ref<rt::Array> items = nullptr,
                 rt::Ref<rt::Function> callback = nullptr);
  std::string get_selectedLabel() const;
  // From code: the first item with the label (none: unchanged); no call.
  std::string set_selectedLabel(std::string label);
  std::string get_selectedId() const;
  bool get_isOpen() const { return open_; }

  bool hits(double px, double py) const override;
  void pointerDown(double px, double py, bool hit) override;
  bool onTop() const override { return open_; }

 private:
  struct Item {
    std::string id, label;
    rt::Ref<gx::GxSprite> back;
    rt::Ref<gx::GxText> text;
  };
  std::vector<Item> items_;
  rt::Ref<gx::GxSprite> header_;
  rt::Ref<gx::GxText> headerText_;
  int32_t selected_ = -1;
  bool open_ = false;

  void setOpen(bool open);
  void select(int32_t index);

  rt::Ref<rt::Function> callback;
};

}  // namespace widgets
