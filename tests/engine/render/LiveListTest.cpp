// Typed C++ lists read by name are live: the cameras front end's `list`, a
// group's `members` and a sprite group's `_sprites` give the same array on
// every read, and that array reads and writes the holder's own storage.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CameraFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "runtime/Reflect.h"

namespace gxtest {
namespace {

using gx::GxBasic;
using gx::GxCamera;
using gx::GxG;
using gx::GxSprite;
using rt::Value;

using LiveListTest = CameraTest;

// A holder, the name of its list, the list's C++ length, an element of the
// list's class, and how the holder is destroyed.
struct Case {
  std::string name;
  Value holder;
  std::string field;
  std::function<size_t()> size;
  std::function<Value()> element;
  std::function<void()> destroy;
};

std::vector<Case> cases() {
  std::vector<Case> out;
  auto cams = rt::Ref<gx::CameraFrontEnd>(GxG::cameras.get());
  out.push_back({"cameras.list", Value(cams), "list", [cams] { return cams->list.size(); },
                 [] { return Value(rt::New<GxCamera>(0, 0, 10, 10)); }, [] {}});
  auto group = rt::New<gx::GxGroup>();
  out.push_back({"group.members", Value(group), "members", [group] { return group->members ? group->members->size() : 0; },
                 [] { return Value(rt::New<GxBasic>()); }, [group] { group->destroy(); }});
  auto sprites = rt::New<gx::GxTypedSpriteGroup>();
  out.push_back({"spriteGroup._sprites", Value(sprites), "_sprites",
                 [sprites] { return sprites->group && sprites->group->members ? sprites->group->members->size() : 0; },
                 [] { return Value(rt::New<GxSprite>()); }, [sprites] { sprites->destroy(); }});
  return out;
}

TEST_F(LiveListTest, ListsReadByNameAreTheHoldersOwnStorage) {
  for (Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const Value first = rt::getProperty(c.holder, c.field);
    const Value again = rt::getProperty(c.holder, c.field);
    auto* view = first.as<rt::Array>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(first, again);  // one view while it is held

    const size_t before = c.size();
    const Value e = c.element();
    view->push(e);
    EXPECT_EQ(c.size(), before + 1);
    EXPECT_EQ(view->get(view->length() - 1), e);

    // An element of another class stores null (the by-name write rule).
    view->set(view->length() - 1, Value(rt::New<rt::Record>()));
    EXPECT_EQ(c.size(), before + 1);
    EXPECT_TRUE(view->get(view->length() - 1).isNull());
    view->set(view->length() - 1, e);

    rt::Ref<rt::Array> cut = view->splice(view->length() - 1, 1);
    EXPECT_EQ(c.size(), before);
    ASSERT_EQ(cut->length(), 1);
    EXPECT_EQ(cut->get(0), e);
    view->insert(0, e);
    EXPECT_EQ(c.size(), before + 1);
    EXPECT_EQ(view->get(0), e);
    EXPECT_TRUE(view->remove(e));
    EXPECT_EQ(c.size(), before);

    // After the holder's destroy the held view answers safely.
    c.destroy();
    EXPECT_EQ(view->length(), int32_t(c.size()));
    view->push(c.element());
    EXPECT_EQ(view->length(), int32_t(c.size()));
    (void)view->pop();
    (void)view->toString();
  }
}

}  // namespace
}  // namespace gxtest
