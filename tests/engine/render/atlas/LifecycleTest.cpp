// An atlas's life: the clean-up at the next state creation, clear, and what
// a destroyed atlas or node still answers.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/render/GxSprite.h"
#include "runtime/Function.h"
#include "tests/engine/render/atlas/AtlasFixture.h"
#include "tests/engine/render/atlas/access/GxAtlasAccess.h"

namespace gxtest {
namespace {

using gx::GxAtlas;
using gx::GxG;
using gx::GxNode;
using gx::GxPoint;
using rt::Value;

class AtlasLife : public AtlasTest {
 protected:
  // Dispatches the signal by hand, so a test gets the clean-up without switching states.
  static void nextStateCreated() { GxG::signals->preStateCreate->dispatch1(Value()); }
  // Binds onClear anew for the lookup, which works because a bound method is matched by its object
  // and method, not by the identity of the binding.
  static bool listening(GxAtlas& a) { return GxG::signals->preStateCreate->has(rt::bind(&a, &GxAtlas::onClear)); }
  static bool isDestroyed(const GxAtlas& a) { return !a.root && !a.nodes; }
};

// Sets three atlases side by side: one not persistent, one persistent and in use, one persistent
// without a user. Only the second outlives the signal, so persistence and a use count above zero
// are both needed.
TEST_F(AtlasLife, TheNextStateCreationDestroysWhatIsNotKept) {
  auto plain = atlas("plain");
  plain->addNode(Value(distinct(8, 8)), std::string("a"));
  auto kept = atlas("kept");
  kept->set_persist(true);
  kept->addNode(Value(distinct(8, 8)), std::string("a"));
  auto sprite = rt::New<gx::GxSprite>();
  // Giving the sprite the node's frames raises the graphic's use count to 1, which is what keeps
  // this atlas alive below.
  sprite->set_frames(kept->getNode("a")->getImageFrame());
  ASSERT_EQ(kept->get_graphic()->get_useCount(), 1);
  EXPECT_TRUE(kept->get_graphic()->persist);
  auto unused = atlas("unused");
  unused->set_persist(true);
  unused->addNode(Value(distinct(8, 8)), std::string("a"));
  // Makes sure a graphic exists, so that this atlas goes because its use count is 0 and not
  // because it has no graphic.
  ASSERT_TRUE(unused->get_graphic());
  EXPECT_TRUE(listening(*plain));

  nextStateCreated();
  EXPECT_TRUE(isDestroyed(*plain));
  EXPECT_FALSE(listening(*plain));
  EXPECT_FALSE(GxG::bitmap->checkCache(std::string("plain")));
  EXPECT_FALSE(isDestroyed(*kept));
  EXPECT_TRUE(listening(*kept));
  EXPECT_TRUE(isDestroyed(*unused));

  // Once its last user lets go, the kept atlas goes at the next creation.
  sprite->destroy();
  nextStateCreated();
  EXPECT_TRUE(isDestroyed(*kept));
}

TEST_F(AtlasLife, TheLastSpriteLettingGoLeavesThePixelsToTheAtlas) {
  auto a = atlas();
  Bitmap image = distinct(8, 8);
  a->addNode(Value(image), std::string("a"));
  auto sprite = rt::New<gx::GxSprite>();
  sprite->set_frames(a->getNode("a")->getImageFrame());
  // Held across the sprite's destruction so that the checks below can still question the same
  // graphic and compare it with the atlas's current one.
  auto graphic = a->get_graphic();
  sprite->destroy();
  // A use count of 0 alone does not free the graphic or its cache entry; the atlas still needs the
  // pixels for later packing.
  EXPECT_EQ(graphic->get_useCount(), 0);
  EXPECT_FALSE(graphic->destroyed());
  EXPECT_EQ(a->get_graphic(), graphic);
  EXPECT_TRUE(GxG::bitmap->checkCache(std::string("atlas")));
  expectCopied(*a->bitmapData, *image, 0, 0);
}

TEST_F(AtlasLife, ClearEmptiesTheAtlasAndItPacksAgain) {
  auto a = atlas();
  // With the border of 1 this image takes 128 x 128 and fills the starting root. The next one, 31
  // x 11 with its border, forces growth to 128 x 139, so the height of 128 after clear shows that
  // the size was really reset.
  rt::Ref<GxNode> old = a->addNode(Value(distinct(127, 127)), std::string("big"));
  a->addNode(Value(distinct(30, 10)), std::string("more"));
  auto frames = a->getAtlasFrames();
  ASSERT_TRUE(GxG::bitmap->checkCache(std::string("atlas")));

  a->clear();
  EXPECT_EQ(a->get_width(), 128);
  EXPECT_EQ(a->get_height(), 128);
  EXPECT_FALSE(a->root->left);
  EXPECT_FALSE(a->bitmapData);
  EXPECT_FALSE(AtlasAccess::_graphic(*a));
  EXPECT_TRUE(keys(*a).empty());
  EXPECT_FALSE(GxG::bitmap->checkCache(std::string("atlas")));
  EXPECT_FALSE(old->rect) << "the old tree is destroyed";
  // Unlike destroy, clear leaves the atlas subscribed, so the next state creation can still reach
  // it.
  EXPECT_TRUE(listening(*a));

  // Landing at (0, 0) shows that the space of the old images is free again.
  rt::Ref<GxNode> node = a->addNode(Value(distinct(10, 10)), std::string("again"));
  ASSERT_TRUE(node);
  expectRect(node.get(), 0, 0, 11, 11);
  ASSERT_TRUE(a->getAtlasFrames());
  // The collection handed out before clear is not reused; the new image appears in a fresh one.
  EXPECT_NE(a->getAtlasFrames(), frames);
  EXPECT_TRUE(a->getAtlasFrames()->getByName("again"));
}

TEST_F(AtlasLife, ADestroyedAtlasAnswersItsFailureValues) {
  auto a = atlas();
  // This reference keeps the node object alive past the atlas's destruction, so its answers can be
  // checked at the end.
  rt::Ref<GxNode> node = a->addNode(Value(distinct(10, 10)), std::string("a"));
  Bitmap image = distinct(4, 4);
  a->destroy();
  a->destroy();  // twice is safe
  ASSERT_TRUE(isDestroyed(*a));
  EXPECT_FALSE(listening(*a));

  EXPECT_FALSE(a->addNode(Value(image), std::string("b")));
  // Even the key that was packed before gives no node now, as the node map is gone.
  EXPECT_FALSE(a->addNode(Value(image), std::string("a")));
  EXPECT_FALSE(a->addNodeWithSpacesAndBorders(Value(image), std::string("t"), GxPoint::get(2, 2), nullptr));
  // The list and queue calls return the atlas itself although nothing is packed, so a non-null
  // result here does not mean success.
  EXPECT_EQ(a->addNodes(rt::newArray({Value(image)}), rt::newArray({Value("c")})), a.get());
  EXPECT_EQ(a->createQueue()->addToQueue(Value(image), std::string("d"))->generateFromQueue(), a.get());
  EXPECT_FALSE(a->getAtlasFrames());
  EXPECT_FALSE(a->get_graphic());
  EXPECT_FALSE(a->getNode("a"));
  EXPECT_FALSE(a->hasNodeWithName("a"));
  // The name outlives destroy, and the text is the same header that an empty atlas gives.
  EXPECT_EQ(a->getLibGdxData(), "\natlas\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
  EXPECT_FALSE(a->findNodeToInsert(1, 1));
  EXPECT_FALSE(a->insertFirstNodeInRoot(image, "e"));
  EXPECT_FALSE(a->tryInsert(image, "e"));
  EXPECT_FALSE(a->expand(image, "e"));
  // The root passed in is already null, so this covers a missing node as well as a destroyed
  // atlas.
  EXPECT_FALSE(a->divideNode(a->root, 1, 1, true));
  // These three return nothing to compare; they must simply do no harm with a null root, and the
  // isDestroyed check further down shows that none of them builds a new one.
  a->wrapRoot();
  a->expandRoot(500, 500, true);
  a->expandBitmapData();
  // The setter hands back the value it was given, yet the width stays 0 because there is no root
  // to resize.
  EXPECT_EQ(a->set_width(300), 300);
  EXPECT_EQ(a->get_width(), 0);
  EXPECT_EQ(a->get_height(), 0);
  EXPECT_TRUE(a->set_powerOfTwo(true));
  // Neither clear nor a late signal may bring the atlas back: clear normally builds a fresh root,
  // but here root and nodes must stay null.
  a->clear();
  a->onClear(Value());
  EXPECT_TRUE(isDestroyed(*a));
  EXPECT_FALSE(a->bitmapData);

  // Its nodes were destroyed with it.
  EXPECT_EQ(node->get_x(), 0);
  EXPECT_EQ(node->get_width(), 0);
  EXPECT_EQ(node->get_height(), 0);
  EXPECT_FALSE(node->key);
  EXPECT_FALSE(node->atlas);
  // Even a size of 0 x 0 is refused, so the answer does not come from comparing sizes with the
  // node's zero width and height.
  EXPECT_FALSE(node->canPlace(0, 0));
  EXPECT_FALSE(node->getImageFrame());
  EXPECT_FALSE(node->getTileFrames(GxPoint::get(1, 1)));
}

}  // namespace
}  // namespace gxtest
