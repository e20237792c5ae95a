// The completion list: filtering and ranking, the highlight and the visible
// window under Up and Down, the scroll bar, Enter and Escape, the rows'
// labels, and the two ends that once never came (a filter with nothing to
// list, a scroll bar over no items).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/console/CompletionList.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/engine/debug/DebugFixture.h"

namespace {

using gx::CompletionList;
using gx::CompletionListEntry;
using rt::Value;
using Items = std::vector<std::string>;

class Completion : public gxtest::DebugTest {
 protected:
  static constexpr int32_t kUp = 38, kDown = 40, kEnter = 13, kEscape = 27;

  void SetUp() override {
    DebugTest::SetUp();
    list = make(4);
  }
  // A list on the root whose callbacks are counted.
  rt::Ref<CompletionList> make(int32_t capacity) {
    auto l = rt::New<CompletionList>(capacity);
    root().addChild(l);
    l->selectionChanged = rt::fn([this](rt::Args a) {
      changes.push_back(rt::arg(a, 0));
      return Value();
    });
    l->closed = rt::fn([this](rt::Args) {
      ++closings;
      return Value();
    });
    l->completed = rt::fn([this](rt::Args a) {
      completions.push_back(rt::arg(a, 0));
      return Value();
    });
    return l;
  }
  void press(int32_t code, int times = 1) {
    for (int i = 0; i < times; ++i) key(T::KeyDown, code);
  }
  void setFilter(const Value& text) { rt::setProperty(Value(list), "filter", text); }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const auto& e : list->entries) out.push_back(e->label->get_text());
    return out;
  }
  // The highlighted row, -1 for none (and -2 for more than one).
  int32_t highlightedRow() const {
    int32_t row = -1;
    for (size_t i = 0; i < list->entries.size(); ++i) {
      if (!list->entries[i]->selected) continue;
      if (row != -1) return -2;
      row = int32_t(i);
      EXPECT_EQ(list->entries[i]->background->bitmapData, CompletionListEntry::highlightBitmapData);
    }
    return row;
  }
  const platform::Bitmap& handle() const { return *list->scrollBar->handle; }
  static Items numbered(int n) {
    Items items;
    for (int i = 0; i < n; ++i) items.push_back("item" + std::to_string(i));
    return items;
  }

  rt::Ref<CompletionList> list;
  std::vector<Value> changes;
  std::vector<Value> completions;
  int closings = 0;
};

TEST_F(Completion, RowsScrollBarAndPlacement) {
  EXPECT_FALSE(list->visible);
  EXPECT_EQ(list->actualHeight, 80);
  ASSERT_EQ(list->entries.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(list->entries[size_t(i)]->y, 20 * i);
    EXPECT_EQ(list->entries[size_t(i)]->label->x, CompletionListEntry::GUTTER);
    // The first row starts highlighted: the highlight is on index 0.
    EXPECT_EQ(list->entries[size_t(i)]->background->bitmapData,
              i == 0 ? CompletionListEntry::highlightBitmapData : CompletionListEntry::normalBitmapData);
  }
  EXPECT_EQ(list->scrollBar->x, 150);
  EXPECT_EQ(list->scrollBar->get_height(), 80);
  EXPECT_EQ(list->get_width(), 155);
  EXPECT_EQ(CompletionListEntry::normalBitmapData->getPixel32(3, 3), int32_t(CompletionListEntry::COLOR_NORMAL));
  EXPECT_EQ(CompletionListEntry::highlightBitmapData->getPixel32(3, 3),
            int32_t(CompletionListEntry::COLOR_HIGHLIGHT));
  auto tall = make(10);
  EXPECT_EQ(tall->actualHeight, 200);
  tall->setY(500);
  EXPECT_EQ(tall->y, 300);
  tall->show(12, Items{"a"});
  EXPECT_TRUE(tall->visible);
  EXPECT_EQ(tall->x, 12);
  // The rows of every list share the two bitmaps; a test reset makes new ones.
  EXPECT_EQ(tall->entries[0]->background->bitmapData, list->entries[0]->background->bitmapData);
  const rt::Ref<platform::BitmapData> before = CompletionListEntry::normalBitmapData;
  CompletionListEntry::resetForTests();
  auto fresh = make(1);
  EXPECT_NE(fresh->entries[0]->background->bitmapData, before);
}

TEST_F(Completion, FilteringRanksPrefixesThenUnderscoredPrefixesThenShorter) {
  list->show(0, Items{"mascot", "Scale", "_scroll", "scale"});
  EXPECT_EQ(list->items, (Items{"mascot", "Scale", "_scroll", "scale"}));
  setFilter("sc");
  EXPECT_EQ(list->items, (Items{"scale", "_scroll", "Scale", "mascot"}));
  EXPECT_EQ(labels(), (Items{"scale", "_scroll", "Scale", "mascot"}));
  EXPECT_EQ(list->filter, "sc");
  struct Case {
    Items candidates;
    const char* filter;
    Items listed;
  } cases[] = {
      {{"xAbc", "ab_c", "_abz", "Ab"}, "ab", {"ab_c", "_abz", "Ab", "xAbc"}},
      {{"ya", "xa", "__a", "a"}, "a", {"a", "__a", "ya", "xa"}},
      {{"zz", "yy"}, "", {"zz", "yy"}},
      {{"Caf\xC3\xA9", "cafe", "CAFEs"}, "caf", {"cafe", "Caf\xC3\xA9", "CAFEs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    list->close();
    list->show(0, c.candidates);
    setFilter(c.filter);
    EXPECT_EQ(list->items, c.listed);
  }
}

TEST_F(Completion, TheSameFilterAgainDoesNothing) {
  list->show(0, Items{"alpha", "beta"});
  setFilter("a");
  const size_t calls = changes.size();
  const int closed = closings;
  setFilter("a");
  EXPECT_EQ(changes.size(), calls);
  EXPECT_EQ(closings, closed);
  // A second show with the empty filter standing keeps listing the old items.
  list->show(0, Items{"gamma"});
  EXPECT_EQ(list->items, (Items{"gamma"}));
  const size_t again = changes.size();
  setFilter("");
  EXPECT_EQ(changes.size(), again);
  list->show(0, Items{"delta"});
  EXPECT_EQ(list->items, (Items{"gamma"}));
  setFilter("d");
  EXPECT_EQ(list->items, (Items{"delta"}));
}

TEST_F(Completion, UpAndDownStopAtTheEndsAndScrollTheWindow) {
  list->show(0, numbered(12));
  press(kUp);
  EXPECT_EQ(list->selectedIndex, 0);
  EXPECT_EQ(highlightedRow(), 0);
  press(kDown, 4);
  EXPECT_EQ(list->selectedIndex, 4);
  EXPECT_EQ(list->lowerVisibleIndex, 1);
  EXPECT_EQ(list->upperVisibleIndex, 4);
  EXPECT_EQ(labels(), (Items{"item1", "item2", "item3", "item4"}));
  EXPECT_EQ(highlightedRow(), 3);
  EXPECT_NEAR(handle().scaleY, 80.0 / 12 * 4, 1e-9);
  EXPECT_NEAR(handle().y, 80.0 / 12, 1e-9);
  EXPECT_EQ(changes.back().asString(), "item4");
  press(kDown, 20);
  EXPECT_EQ(list->selectedIndex, 11);
  EXPECT_EQ(list->lowerVisibleIndex, 8);
  EXPECT_EQ(labels(), (Items{"item8", "item9", "item10", "item11"}));
  EXPECT_EQ(highlightedRow(), 3);
  EXPECT_NEAR(handle().y, 80 - handle().scaleY, 1e-9);
  press(kUp, 4);
  EXPECT_EQ(list->selectedIndex, 7);
  EXPECT_EQ(list->lowerVisibleIndex, 7);
  EXPECT_EQ(highlightedRow(), 0);
  // Any other key refreshes and reports the highlight again.
  const size_t calls = changes.size();
  press(65);
  EXPECT_EQ(changes.size(), calls + 1);
  EXPECT_EQ(changes.back().asString(), "item7");
}

TEST_F(Completion, AShortListFillsTheBarAndLeavesRowsBlank) {
  list->show(0, Items{"one", "two"});
  EXPECT_EQ(labels(), (Items{"one", "two", "", ""}));
  EXPECT_EQ(handle().scaleY, 80);
  EXPECT_EQ(handle().y, 0);
  press(kDown, 3);
  EXPECT_EQ(list->selectedIndex, 1);
  EXPECT_EQ(highlightedRow(), 1);
}

TEST_F(Completion, EnterCompletesAndEscapeCloses) {
  list->show(0, Items{"one", "two"});
  press(kDown);
  press(kEnter);
  ASSERT_EQ(completions.size(), 1u);
  EXPECT_EQ(completions[0].asString(), "two");
  EXPECT_FALSE(list->visible);
  EXPECT_EQ(closings, 1);
  EXPECT_FALSE(list->filter.has_value());
  // Closing relists every candidate for the next show.
  EXPECT_EQ(list->items, (Items{"one", "two"}));
  // Hidden, the keys do nothing.
  const size_t calls = changes.size();
  press(kEnter);
  press(kDown);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(changes.size(), calls);
  list->show(0, Items{"one"});
  press(kEscape);
  EXPECT_FALSE(list->visible);
  EXPECT_EQ(closings, 2);
  EXPECT_EQ(completions.size(), 1u);
}

TEST_F(Completion, ALabelWiderThanTheRowIsCutForGood) {
  const std::string wide(60, 'W');
  auto probe = gx::DebuggerUtil::createTextField();
  probe->set_text(wide);
  ASSERT_GT(probe->get_width(), CompletionListEntry::WIDTH);
  list->show(0, Items{"ab", wide});
  const auto& second = *list->entries[1]->label;
  EXPECT_EQ(const_cast<platform::TextField&>(second).get_width(), CompletionListEntry::WIDTH);
  const double narrow = list->entries[0]->label->get_width();
  EXPECT_LT(narrow, CompletionListEntry::WIDTH);
  list->close();
  list->show(0, Items{"ab", "ab"});
  EXPECT_EQ(list->entries[1]->label->get_width(), CompletionListEntry::WIDTH);
  EXPECT_EQ(list->entries[0]->label->get_width(), narrow);
}

TEST_F(Completion, AFilterWithNothingToListEndsHiddenWithTheNewText) {
  // No candidates at all: the close inside the refilter does not refilter.
  list->show(0, Items{});
  EXPECT_FALSE(list->visible);
  setFilter("x");
  EXPECT_FALSE(list->visible);
  EXPECT_TRUE(list->items.empty());
  EXPECT_EQ(list->filter, "x");
  EXPECT_TRUE(changes.back().isNull());
  // Candidates none of which matches: the same end.
  list->show(0, Items{"abc"});
  const int closed = closings;
  setFilter("zz");
  EXPECT_FALSE(list->visible);
  EXPECT_TRUE(list->items.empty());
  EXPECT_EQ(list->filter, "zz");
  EXPECT_EQ(closings, closed + 1);
  EXPECT_TRUE(changes.back().isNull());
  // With no items the handle has no length and sits at the top.
  EXPECT_EQ(handle().scaleY, 0);
  EXPECT_EQ(handle().y, 0);
  // An empty list's index is -1, in a window that starts at -1 too.
  const Value down[] = {Value(1)};
  rt::callMethod(Value(list), "updateIndices", down);
  EXPECT_EQ(list->selectedIndex, -1);
  EXPECT_EQ(list->lowerVisibleIndex, -1);
  // A highlight above the first row selects no row.
  list->lowerVisibleIndex = 0;
  rt::callMethod(Value(list), "updateSelectedItem", {});
  EXPECT_EQ(highlightedRow(), -1);
  EXPECT_TRUE(changes.back().isNull());
}

TEST_F(Completion, NoCandidatesBeforeShowOrFromNull) {
  setFilter("a");
  EXPECT_TRUE(list->items.empty());
  EXPECT_FALSE(list->visible);
  list->show(0, std::nullopt);
  EXPECT_TRUE(list->items.empty());
  EXPECT_FALSE(list->originalItems.has_value());
  setFilter("b");
  EXPECT_TRUE(list->items.empty());
  // A list without rows takes the same calls.
  list = make(0);
  list->show(0, Items{"a", "b"});
  press(kDown);
  EXPECT_EQ(list->selectedIndex, 1);
  EXPECT_EQ(highlightedRow(), -1);
  EXPECT_EQ(handle().scaleY, 0);
}

}  // namespace
