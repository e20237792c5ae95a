// Typed C++ lists read by name are live: the cameras front end's `list`, a
// group's `members` and a sprite group's `_sprites` give the same array on
// every read, and that array reads and writes the holder's own storage.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CameraFixture.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "platform/bitmap/BitmapData.h"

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

TEST_F(LiveListTest, MapsReadByNameAreTheHoldersOwnStorage) {
  using gx::GxFrameCollectionType;
  auto graphic = rt::New<gx::GxGraphic>(std::string("live-maps"), rt::New<platform::BitmapData>(8, 8, true, 0));
  auto collection = rt::New<gx::GxFramesCollection>(graphic.get(), GxFrameCollectionType::ATLAS());
  auto frame = rt::New<gx::GxFrame>(graphic.get());

  // A collection's frames by name: written through the map, found by the
  // collection; a plain read is the same view.
  const Value hash = rt::field(Value(collection), "framesHash");
  auto* names = hash.as<rt::StringMap>();
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(hash, rt::getProperty(Value(collection), "framesHash"));
  names->set("x", Value(frame));
  EXPECT_EQ(collection->getByName("x"), frame);
  EXPECT_EQ(names->size(), 1u);
  ASSERT_EQ(names->entries().size(), 1u);
  EXPECT_EQ(names->entries()[0].first, "x");
  names->set("y", Value(rt::newRecord()));  // not a frame: stored as null
  EXPECT_FALSE(collection->getByName("y"));
  EXPECT_TRUE(names->remove("x"));
  EXPECT_FALSE(collection->getByName("x"));

  // A graphic's collections by type: each type's list is live as well.
  const Value byType = rt::field(Value(graphic), "frameCollections");
  auto* types = byType.as<rt::ObjectMap>();
  ASSERT_NE(types, nullptr);
  EXPECT_EQ(byType, rt::getProperty(Value(graphic), "frameCollections"));
  auto* atlases = types->get(GxFrameCollectionType::ATLAS()).as<rt::Array>();
  ASSERT_NE(atlases, nullptr);
  EXPECT_EQ(atlases->get(0), Value(collection));
  auto other = rt::New<gx::GxFramesCollection>(graphic.get());  // no type: not recorded
  atlases->push(Value(other));
  EXPECT_EQ(graphic->getFramesCollections(GxFrameCollectionType::ATLAS()).size(), 2u);
  EXPECT_EQ(rt::callMethod(Value(graphic), "getFramesCollections", std::vector<Value>{GxFrameCollectionType::ATLAS()}),
            Value(atlases));  // the list itself, which callers append to
  types->set(GxFrameCollectionType::USER("mine"), Value(rt::newArray({Value(other)})));
  ASSERT_EQ(graphic->getFramesCollections(GxFrameCollectionType::USER("mine")).size(), 1u);
  EXPECT_FALSE(types->get(Value("not a type")).as<rt::Array>());

  // Once the graphic lets its collections go, the views read empty.
  graphic->destroy();
  EXPECT_EQ(types->size(), 0u);
  EXPECT_EQ(atlases->length(), 0);
  types->set(GxFrameCollectionType::ATLAS(), Value(rt::newArray()));
  EXPECT_TRUE(types->entries().empty());
  EXPECT_TRUE(rt::field(Value(graphic), "frameCollections").isNull());
}

TEST_F(LiveListTest, ASpriteTakesALiveCameraListAndTheFlipsWrittenByName) {
  auto sprite = rt::New<GxSprite>();
  const Value list = rt::getProperty(Value(GxG::cameras), "list");
  auto camera = rt::New<GxCamera>(0, 0, 10, 10);
  list.as<rt::Array>()->insert(0, Value(camera));
  rt::setProperty(Value(sprite), "cameras", list);
  EXPECT_EQ(sprite->get_camera(), camera);
  sprite->draw();  // walks the view's cameras (through a copy)
  EXPECT_TRUE(list.as<rt::Array>()->remove(Value(camera)));

  // The facing flips are the sprite's own map: an entry written by name is
  // what set_facing applies.
  auto* flips = rt::field(Value(sprite), "_facingFlip").as<rt::IntMap>();
  ASSERT_NE(flips, nullptr);
  auto both = rt::newRecord();
  both->set("x", true);
  both->set("y", true);
  flips->set(GxSprite::LEFT, Value(both));
  sprite->set_facing(GxSprite::LEFT);
  EXPECT_TRUE(sprite->flipX);
  EXPECT_TRUE(sprite->flipY);
  sprite->setFacingFlip(GxSprite::RIGHT, false, true);
  EXPECT_EQ(flips->size(), 2u);
  sprite->set_facing(GxSprite::RIGHT);
  EXPECT_FALSE(sprite->flipX);
  EXPECT_TRUE(sprite->flipY);
}

}  // namespace
}  // namespace gxtest
