// Placing images: the split rule, the free-space search, growth, the
// refusals and size setters, turned images and the queue's order.
#include <gtest/gtest.h>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/atlas/AtlasFixture.h"
#include "tests/engine/render/atlas/access/GxAtlasAccess.h"

namespace gxtest {
namespace {

using gx::GxAtlas;
using gx::GxNode;
using gx::GxPoint;
using rt::Value;

using AtlasPack = AtlasTest;

TEST_F(AtlasPack, FirstImageSizesTheRootAndSplitsAlongTheLargerLeftover) {
  auto a = atlas();
  Bitmap image = distinct(20, 60);
  image->setPixel32(3, 4, int32_t(0x80123456));  // half transparent: copied as it stands
  rt::Ref<GxNode> node = a->addNode(Value(image), std::string("img"));
  ASSERT_TRUE(node);
  EXPECT_EQ(a->get_width(), 128);
  EXPECT_EQ(a->get_height(), 128);
  // The leftover width 107 beats the leftover height 67: a column of 21.
  expectRect(a->root->left.get(), 0, 0, 21, 128);
  EXPECT_EQ(a->root->left->left, node);
  expectRect(node.get(), 0, 0, 21, 61);
  EXPECT_TRUE(node->filled);
  EXPECT_EQ(node->key, "img");
  expectRect(a->root->left->right.get(), 0, 61, 21, 67);
  EXPECT_TRUE(a->root->left->right->get_isEmpty());
  expectRect(a->root->right.get(), 21, 0, 107, 128);

  ASSERT_TRUE(a->bitmapData);
  EXPECT_EQ(a->bitmapData->get_width(), 128);
  expectCopied(*a->bitmapData, *image, 0, 0);
  EXPECT_EQ(uint32_t(a->bitmapData->getPixel32(3, 4)), 0x80123456u);
  EXPECT_EQ(a->bitmapData->getPixel32(20, 0), 0) << "the border stays empty";

  auto frames = a->getAtlasFrames();
  ASSERT_TRUE(frames);
  auto frame = frames->getByName("img");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->frame->x, 0);
  EXPECT_EQ(frame->frame->y, 0);
  EXPECT_EQ(frame->frame->width, 20);
  EXPECT_EQ(frame->frame->height, 60);
  EXPECT_EQ(frame->angle, 0);
}

TEST_F(AtlasPack, TheSmallestFittingPlaceWinsAndTheFirstOfEqualOnes) {
  auto a = atlas();
  a->addNode(Value(distinct(20, 60)), std::string("tall"));
  // Free: (0, 61, 21, 67) of area 1407 and (21, 0, 107, 128) of area 13696.
  expectRect(a->addNode(Value(distinct(10, 10, 2)), std::string("small")).get(), 0, 61, 11, 11);
  // Too wide for the column: only the large place holds it.
  expectRect(a->addNode(Value(distinct(30, 10, 3)), std::string("wide")).get(), 21, 0, 31, 11);

  // Two equal halves: the walk meets the first one first.
  auto b = atlas("halves");
  b->divideNode(b->root, 64, 128, true);
  expectRect(b->root->left->left.get(), 0, 0, 64, 128);
  expectRect(b->root->right.get(), 64, 0, 64, 128);
  rt::Ref<GxNode> placed = b->addNode(Value(distinct(10, 10)), std::string("one"));
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->get_x(), 0);
  EXPECT_EQ(placed->get_y(), 0);
}

TEST_F(AtlasPack, AFullRootGrowsToTheSmallerSideAndKeepsItsPixels) {
  struct Case {
    bool powerOfTwo;
    int32_t width, height, x, y;
    int32_t bitmapWidth;  // the bitmap follows the root at the next copy
  };
  // 128 x 139 is strictly smaller than 159 x 128; in powers of two both are
  // 256 x 128 and 128 x 256, and equal areas grow to the right.
  for (const Case& c : {Case{false, 128, 139, 0, 128, 128}, Case{true, 256, 128, 128, 0, 159}}) {
    SCOPED_TRACE(c.powerOfTwo);
    auto a = atlas("grow", c.powerOfTwo);
    Bitmap first = distinct(127, 127, 1);
    Bitmap second = distinct(30, 10, 2);
    ASSERT_TRUE(a->addNode(Value(first), std::string("first")));
    EXPECT_EQ(a->get_width(), 128);
    rt::Ref<GxNode> node = a->addNode(Value(second), std::string("second"));
    ASSERT_TRUE(node);
    EXPECT_EQ(a->get_width(), c.width);
    EXPECT_EQ(a->get_height(), c.height);
    expectRect(node.get(), c.x, c.y, 31, 11);
    ASSERT_TRUE(a->bitmapData);
    EXPECT_EQ(a->bitmapData->get_width(), c.bitmapWidth);
    EXPECT_EQ(a->bitmapData->get_height(), c.height);
    expectCopied(*a->bitmapData, *first, 0, 0);
    expectCopied(*a->bitmapData, *second, c.x, c.y);
    a->destroy();
  }
}

TEST_F(AtlasPack, GrowthKeepsFramesHandedOutValid) {
  auto a = atlas();
  a->addNode(Value(distinct(127, 127)), std::string("first"));
  auto frames = a->getAtlasFrames();
  auto graphic = a->get_graphic();
  ASSERT_TRUE(graphic);
  a->addNode(Value(distinct(30, 10, 2)), std::string("second"));
  // The graphic shows the grown bitmap, and the new image joined the frames.
  EXPECT_EQ(a->get_graphic(), graphic);
  EXPECT_EQ(graphic->bitmap, a->bitmapData);
  EXPECT_EQ(graphic->height, 139);
  ASSERT_TRUE(frames->getByName("second"));
  EXPECT_EQ(frames->getByName("second")->frame->y, 128);
  EXPECT_EQ(frames->getByName("first")->frame->width, 127);
}

TEST_F(AtlasPack, RefusalsLeaveTheAtlasAsItWas) {
  auto a = atlas();
  Bitmap first = distinct(20, 20, 1);
  rt::Ref<GxNode> node = a->addNode(Value(first), std::string("k"));
  ASSERT_TRUE(node);
  // A known key gives its node back and copies nothing.
  EXPECT_EQ(a->addNode(Value(distinct(20, 20, 9)), std::string("k")), node);
  expectCopied(*a->bitmapData, *first, 0, 0);
  EXPECT_EQ(keys(*a), std::vector<std::string>{"k"});

  // A bitmap has no key of its own; an asset id is its own key.
  EXPECT_FALSE(a->addNode(Value(distinct(5, 5))));
  const std::string id = "gx/images/ui/button.png";
  rt::Ref<GxNode> asset = a->addNode(Value(id));
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->key, id);
  EXPECT_EQ(asset->get_width(), gx::GxAssets::getBitmapData(id)->get_width() + 1);
  EXPECT_FALSE(a->addNode(Value(std::string("no/such.png"))));

  // 1024 + border is beyond the default maximum: nothing changes.
  auto b = atlas("wide");
  EXPECT_FALSE(b->addNode(Value(distinct(1024, 1)), std::string("wide")));
  EXPECT_EQ(b->get_width(), 128);
  EXPECT_FALSE(b->root->left);
  EXPECT_FALSE(b->bitmapData);
  EXPECT_TRUE(keys(*b).empty());

  // No growth within 200 x 200 holds a second large image.
  auto c = atlas("small", false, 1, false, GxPoint::get(128, 128), GxPoint::get(200, 200));
  ASSERT_TRUE(c->addNode(Value(distinct(100, 100)), std::string("one")));
  EXPECT_FALSE(c->addNode(Value(distinct(150, 150)), std::string("two")));
  EXPECT_EQ(c->get_width(), 128);
  EXPECT_EQ(c->get_height(), 128);
  EXPECT_FALSE(c->hasNodeWithName("two"));
}

TEST_F(AtlasPack, SizeSettersKeepWithinTheLimits) {
  // A 300 x 100 root: its power-of-two width 512 is beyond 400.
  auto a = atlas("p", false, 1, false, GxPoint::get(300, 100), GxPoint::get(400, 1024));
  EXPECT_EQ(a->get_width(), 300);
  EXPECT_EQ(a->get_height(), 100);
  EXPECT_FALSE(a->set_powerOfTwo(true));
  EXPECT_FALSE(a->powerOfTwo);
  EXPECT_EQ(a->get_width(), 300);

  // A minimum above the maximum changes nothing.
  EXPECT_EQ(a->set_minWidth(500), 300);
  EXPECT_EQ(a->minWidth, 300);
  EXPECT_EQ(a->get_width(), 300);
  // Raising the minimum grows the root; a maximum below the root is refused.
  EXPECT_EQ(a->set_minWidth(350), 350);
  EXPECT_EQ(a->get_width(), 350);
  EXPECT_EQ(a->set_maxWidth(340), 400);

  // Power of two within the limits regrows the root around the old one.
  auto b = atlas("q", false, 1, false, GxPoint::get(100, 100));
  b->addNode(Value(distinct(50, 50)), std::string("img"));
  EXPECT_TRUE(b->set_powerOfTwo(true));
  EXPECT_EQ(b->get_width(), 128);
  EXPECT_EQ(b->get_height(), 128);
  EXPECT_TRUE(b->getNode("img"));
  EXPECT_EQ(b->root->left->left->get_width(), 100);
}

TEST_F(AtlasPack, NoSideGrowsPastTheLargestBitmapWhateverTheMaximum) {
  auto a = atlas("huge");
  Value self(a);
  rt::setProperty(self, "maxWidth", Value(20000));
  EXPECT_EQ(a->maxWidth, 20000);
  rt::setProperty(self, "maxHeight", Value(128));
  // Written by name: the setter refuses a side past 16384 all the same.
  EXPECT_EQ(rt::toInt32(rt::callMethod(self, "set_width", std::vector<Value>{Value(17000)}).asNumber()), 17000);
  EXPECT_EQ(a->get_width(), 128);

  Bitmap first = distinct(16000, 127);
  ASSERT_TRUE(a->addNode(Value(first), std::string("long")));
  EXPECT_EQ(a->get_width(), 16001);
  // Only growing right could hold it, to 17002: refused, no error.
  EXPECT_FALSE(a->addNode(Value(distinct(1000, 127)), std::string("more")));
  EXPECT_EQ(a->get_width(), 16001);
  EXPECT_EQ(a->bitmapData->get_width(), 16001);

  // Without a limit at all the cap still holds.
  auto b = atlas("unlimited");
  EXPECT_EQ(b->set_maxWidth(0), 0);
  EXPECT_FALSE(b->addNode(Value(distinct(16384, 1)), std::string("past")));
  EXPECT_FALSE(b->root->left);
}

TEST_F(AtlasPack, AnImageThatFitsOnlyTurnedIsTurnedPixelByPixel) {
  auto a = atlas("turn", false, 1, true);
  ASSERT_TRUE(a->addNode(Value(distinct(127, 90, 1)), std::string("base")));
  // Free is (0, 91, 128, 37): 31 x 101 fits only as 101 x 31.
  Bitmap image = distinct(30, 100, 2);
  rt::Ref<GxNode> node = a->addNode(Value(image), std::string("turned"));
  ASSERT_TRUE(node);
  EXPECT_TRUE(node->rotated);
  expectRect(node.get(), 0, 91, 101, 31);
  EXPECT_EQ(a->get_height(), 128) << "no growth";

  int32_t wrong = 0;
  const int32_t h = image->get_height();
  for (int32_t sy = 0; sy < h; ++sy)
    for (int32_t sx = 0; sx < image->get_width(); ++sx)
      if (a->bitmapData->getPixel32(node->get_x() + h - 1 - sy, node->get_y() + sx) != image->getPixel32(sx, sy))
        ++wrong;
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(a->bitmapData->getPixel32(100, 91), 0) << "the border column stays empty";

  auto frame = a->getAtlasFrames()->getByName("turned");
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->angle, -90);
  EXPECT_EQ(frame->sourceSize->x, 30);
  EXPECT_EQ(frame->sourceSize->y, 100);
  EXPECT_EQ(frame->frame->x, 0);
  EXPECT_EQ(frame->frame->y, 91);
  EXPECT_EQ(frame->frame->width, 100);
  EXPECT_EQ(frame->frame->height, 30);
}

TEST_F(AtlasPack, TheQueuePacksLargestFirstAndEqualsInQueueOrder) {
  struct Entry {
    const char* key;
    int32_t width, height;
  };
  const std::vector<Entry> queue = {{"a", 10, 20}, {"b", 30, 5}, {"c", 30, 8}, {"d", 10, 20}, {"e", 20, 12}};
  struct Case {
    bool rotate;
    std::vector<std::string> order;
  };
  // Without rotation widest then tallest; with it largest area (c and e are
  // both 240, a and d both 200).
  for (const Case& c : {Case{false, {"c", "b", "e", "a", "d"}}, Case{true, {"c", "e", "a", "d", "b"}}}) {
    SCOPED_TRACE(c.rotate);
    auto a = atlas("queue", false, 1, c.rotate);
    a->createQueue();
    for (const Entry& e : queue) a->addToQueue(Value(distinct(e.width, e.height)), std::string(e.key));
    // An entry without a bitmap (possible by name) is skipped.
    a->addToQueue(Value(5), std::string("junk"));
    EXPECT_EQ(a->generateFromQueue(), a.get());
    EXPECT_EQ(keys(*a), c.order);
    EXPECT_FALSE(AtlasAccess::_tempStorage(*a));
    a->destroy();
  }

  auto b = atlas("lists");
  auto bitmaps = rt::newArray({Value(distinct(4, 4)), Value(distinct(8, 8))});
  EXPECT_EQ(b->addNodes(bitmaps, rt::newArray({Value("one")})), nullptr);
  EXPECT_TRUE(keys(*b).empty());
  EXPECT_EQ(b->addNodes(bitmaps, rt::newArray({Value("small"), Value("large")})), b.get());
  EXPECT_EQ(keys(*b), (std::vector<std::string>{"large", "small"}));
}

TEST_F(AtlasPack, ClassesAreMadeByNameWithTheirArguments) {
  Value atlasClass = rt::resolveClass("gx.graphics.atlas.GxAtlas");
  ASSERT_FALSE(atlasClass.isNull());
  Value made = rt::createInstance(atlasClass, std::vector<Value>{Value("byName"), Value(true), Value(2), Value(true),
                                               Value(GxPoint::get(100, 60)), Value(GxPoint::get(300, 200))});
  auto* a = made.as<GxAtlas>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "byName");
  EXPECT_TRUE(a->powerOfTwo);
  EXPECT_EQ(a->border, 2);
  EXPECT_TRUE(a->allowRotation);
  EXPECT_EQ(a->minWidth, 100);
  EXPECT_EQ(a->maxHeight, 200);
  EXPECT_EQ(rt::getProperty(made, "width").asNumber(), 128);
  EXPECT_EQ(rt::getProperty(made, "height").asNumber(), 64);
  EXPECT_TRUE(rt::getProperty(made, "graphic").isNull());

  Value nodeClass = rt::resolveClass("gx.graphics.atlas.GxNode");
  Value node = rt::createInstance(nodeClass, std::vector<Value>{Value(gx::GxRect::get(1.5, 2, 30.9, 40)), made, Value(true),
                                              Value("n"), Value(true)});
  ASSERT_NE(node.as<GxNode>(), nullptr);
  EXPECT_EQ(rt::getProperty(node, "x").asNumber(), 1);
  EXPECT_EQ(rt::getProperty(node, "width").asNumber(), 30);
  EXPECT_EQ(rt::getProperty(node, "key").asString(), "n");
  EXPECT_EQ(node.as<GxNode>()->atlas, a);
  EXPECT_FALSE(rt::getProperty(node, "isEmpty").asBool());
  a->destroy();
}

}  // namespace
}  // namespace gxtest
