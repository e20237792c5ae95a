/*
 * Packs images into a binary tree of rectangles and copies their pixels into one bitmap. addNode
 * sizes the root to the first image, searches the free nodes for later ones, and grows the root
 * when it has no right side or the search finds nothing. Each route passes through divideNode,
 * which cuts the chosen rectangle, brings the bitmap up to the root's size, copies the pixels and
 * files the node under its key. The tree leads and the bitmap follows, so a change of root size
 * must come before the copy.
 */
#include "engine/render/atlas/GxAtlas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

namespace gx {

rt::Ref<platform::Point> GxAtlas::point;
rt::Ref<platform::Matrix> GxAtlas::matrix;
rt::Ref<GxPoint> GxAtlas::defaultMinSize;
rt::Ref<GxPoint> GxAtlas::defaultMaxSize;

void GxAtlas::bootStatics() {
  if (!point) point = rt::New<platform::Point>(0, 0);
  if (!matrix) matrix = rt::New<platform::Matrix>();
  if (!defaultMinSize) defaultMinSize = rt::New<GxPoint>(128, 128);
  if (!defaultMaxSize) defaultMaxSize = rt::New<GxPoint>(1024, 1024);
}

void GxAtlas::construct(std::string name0, bool powerOfTwo0, int32_t border0, bool rotate, rt::Ref<GxPoint> minSize,
                        rt::Ref<GxPoint> maxSize) {
  // Plain defaults go in first because the setters below check against each other: set_minWidth,
  // for one, refuses a value above the current maxWidth.
  allowRotation = false;
  powerOfTwo = false;
  maxWidth = maxHeight = 1024;
  minWidth = minHeight = 128;
  border = 1;
  persist = false;
  nodes = rt::New<rt::StringMap>();
  name = std::move(name0);

  set_powerOfTwo(powerOfTwo0);
  border = border0;
  if (!minSize) minSize = defaultMinSize;
  if (!maxSize) maxSize = defaultMaxSize;
  const double minX = minSize ? minSize->x : 128, minY = minSize ? minSize->y : 128;
  const double maxX = maxSize ? maxSize->x : 1024, maxY = maxSize ? maxSize->y : 1024;
  set_minWidth(rt::toInt32(minX));
  set_minHeight(rt::toInt32(minY));
  // A maximum not above the minimum becomes the minimum: 256 with a maximum of 200 gives maxWidth
  // 256.
  set_maxWidth(maxX > minX ? rt::toInt32(maxX) : minWidth);
  set_maxHeight(maxY > minY ? rt::toInt32(maxY) : minHeight);
  allowRotation = rotate;
  initRoot();
  if (GxG::signals) GxG::signals->preStateCreate->add(rt::bind(this, &GxAtlas::onClear));
}

int32_t GxAtlas::getNextPowerOfTwo(double number) {
  const int32_t n = rt::toInt32(number);
  if (n < 1) return 1;
  int64_t p = 1;
  while (p < n) p <<= 1;
  // Past the largest power of two an int32 holds: beyond every limit anyway.
  return p > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(p);
}

bool GxAtlas::withinMaximum(int64_t side, int32_t maximum) {
  return side <= platform::BitmapData::kMaxSide && (maximum < 1 || side <= maximum);
}

rt::Ref<GxNode> GxAtlas::makeNode(int32_t x, int32_t y, int32_t width, int32_t height) {
  return rt::New<GxNode>(GxRect::get(x, y, width, height), this);
}

void GxAtlas::initRoot() {
  const int32_t w = powerOfTwo ? getNextPowerOfTwo(minWidth) : minWidth;
  const int32_t h = powerOfTwo ? getNextPowerOfTwo(minHeight) : minHeight;
  root = makeNode(0, 0, w, h);
}

// ---- Placing ---------------------------------------------------------------------------

rt::Ref<GxNode> GxAtlas::addNode(const rt::Value& image, Key key) {
  if (destroyed()) return nullptr;
  key = GxAssets::resolveKey(image, std::move(key));
  if (!key) return nullptr;
  // A known key answers its first node before the image is even resolved; a different image under
  // the same key is not packed.
  if (rt::Ref<GxNode> known = getNode(*key)) return known;
  Bitmap bitmap = GxAssets::resolveBitmapData(image);
  if (!bitmap) return nullptr;
  if (!root->left) return insertFirstNodeInRoot(bitmap, *key);
  if (!root->right) return expand(bitmap, *key);
  if (rt::Ref<GxNode> node = tryInsert(bitmap, *key)) return node;
  // Both sides are taken, so the root becomes the left side of a new one whose right side is free,
  // as expand requires.
  wrapRoot();
  return expand(bitmap, *key);
}

rt::Ref<GxNode> GxAtlas::insertFirstNodeInRoot(const Bitmap& bitmap, const std::string& key) {
  if (destroyed() || !bitmap || root->left) return nullptr;
  // The border is counted once on each axis, to the right of and below the image: 40 by 40 with
  // border 1 takes 41 by 41.
  const int32_t insertWidth = rt::wrapAdd(bitmap->get_width(), border);
  const int32_t insertHeight = rt::wrapAdd(bitmap->get_height(), border);
  int32_t w = powerOfTwo ? getNextPowerOfTwo(insertWidth) : insertWidth;
  int32_t h = powerOfTwo ? getNextPowerOfTwo(insertHeight) : insertHeight;
  w = std::max(minWidth, w);
  h = std::max(minHeight, h);
  // The minimum may have undone the rounding: 41 rounds to 64, a minimum of 100 lifts it to 100,
  // and this makes it 128.
  if (powerOfTwo) {
    w = getNextPowerOfTwo(w);
    h = getNextPowerOfTwo(h);
  }
  if (!withinMaximum(w, maxWidth) || !withinMaximum(h, maxHeight)) return nullptr;
  root->set_width(w);
  root->set_height(h);
  return divideNode(root, insertWidth, insertHeight, needToDivideHorizontally(root, insertWidth, insertHeight),
                    bitmap, key, false);
}

// True when more width than height is left over; a tie answers false. In a 128 by 128 node a place
// of 101 by 33 leaves 27 and 95, so the cut runs across and the larger rest stays one piece of 128
// by 95.
bool GxAtlas::needToDivideHorizontally(const rt::Ref<GxNode>& node, int32_t width, int32_t height) const {
  if (!node) return false;
  return int64_t(node->get_width()) - width > int64_t(node->get_height()) - height;
}

// Best fit: walks the tree depth first, left before right, and keeps the empty node of smallest
// area. A side that cannot hold the size is skipped with everything under it.
rt::Ref<GxNode> GxAtlas::findNodeToInsert(int32_t width, int32_t height) const {
  if (destroyed()) return nullptr;
  const bool limited = maxWidth >= 1 && maxHeight >= 1;
  // The extra 1 lets a node as large as the whole maximum pass the strict comparison below:
  // 1048576 against 1048577 for 1024 by 1024.
  int64_t areaToBeat = limited ? int64_t(maxWidth) * maxHeight + 1 : std::numeric_limits<int64_t>::max();
  GxNode* best = nullptr;
  std::vector<GxNode*> stack;
  GxNode* node = root.get();
  while (node) {
    if (node->get_isEmpty() && node->canPlace(width, height)) {
      const int64_t area = int64_t(node->get_width()) * node->get_height();
      if (area < areaToBeat) {
        best = node;
        areaToBeat = area;
      }
    }
    GxNode* first = node->left && node->left->canPlace(width, height) ? node->left.get() : nullptr;
    GxNode* second = node->right && node->right->canPlace(width, height) ? node->right.get() : nullptr;
    if (first && second) stack.push_back(second);
    if (first || second) {
      node = first ? first : second;
    } else if (!stack.empty()) {
      node = stack.back();
      stack.pop_back();
    } else {
      node = nullptr;
    }
  }
  return rt::Ref<GxNode>(best);
}

rt::Ref<GxNode> GxAtlas::tryInsert(const Bitmap& bitmap, const std::string& key) {
  if (destroyed() || !bitmap) return nullptr;
  int32_t insertWidth = rt::wrapAdd(bitmap->get_width(), border);
  int32_t insertHeight = rt::wrapAdd(bitmap->get_height(), border);
  rt::Ref<GxNode> node = findNodeToInsert(insertWidth, insertHeight);
  bool rotated = false;
  if (allowRotation) {
    rt::Ref<GxNode> turned = findNodeToInsert(insertHeight, insertWidth);
    auto area = [](const GxNode& n) { return int64_t(n.get_width()) * n.get_height(); };
    // The turned place wins only when it is strictly smaller or no upright one was found.
    if (turned && (!node || area(*turned) < area(*node))) {
      node = turned;
      rotated = true;
      // From here the sizes are those of the occupied place, not of the image: 61 by 21 becomes 21
      // by 61.
      std::swap(insertWidth, insertHeight);
    }
  }
  if (!node) return nullptr;
  return divideNode(node, insertWidth, insertHeight, needToDivideHorizontally(node, insertWidth, insertHeight),
                    bitmap, key, rotated);
}

// Cuts twice: first a strip as wide (horizontal) or as high as the image, then the image's place
// from that strip. A 33 by 33 place in a 128 by 64 node, cut horizontally, gives 33 by 64 and a
// free 95 by 64; the first splits into 33 by 33 and a free 33 by 31. A rest without width or
// height gets no node and its link stays null.
rt::Ref<GxNode> GxAtlas::divideNode(const rt::Ref<GxNode>& node, int32_t w, int32_t h, bool horizontal,
                                    const Bitmap& bitmap, Key key, bool rotated) {
  if (!node || !node->rect) return nullptr;
  const int32_t x = node->get_x(), y = node->get_y();
  const int32_t W = node->get_width(), H = node->get_height();
  rt::Ref<GxNode> first, second, firstChild, secondChild;
  if (horizontal) {
    first = makeNode(x, y, w, H);
    if (W - w >= 1) second = makeNode(x + w, y, W - w, H);
    firstChild = makeNode(x, y, w, h);
    if (H - h >= 1) secondChild = makeNode(x, y + h, w, H - h);
  } else {
    first = makeNode(x, y, W, h);
    if (H - h >= 1) second = makeNode(x, y + h, W, H - h);
    firstChild = makeNode(x, y, w, h);
    if (W - w >= 1) secondChild = makeNode(x + w, y, W - w, h);
  }
  node->left = first;
  node->right = second;
  first->left = firstChild;
  first->right = secondChild;
  firstChild->filled = key.has_value();
  firstChild->key = key.value_or(std::string());
  firstChild->rotated = rotated;
  if (key && bitmap) {
    // The root may have grown since the last copy, so the bitmap must catch up before pixels go to
    // the new place.
    expandBitmapData();
    copyImage(bitmap, *firstChild);
    addNodeToAtlasFrames(firstChild);
    if (nodes) nodes->set(*key, rt::Value(firstChild));
  }
  return firstChild;
}

void GxAtlas::copyImage(const Bitmap& bitmap, const GxNode& node) {
  if (!bitmapData || !bitmap) return;
  bootStatics();  // the scratch may have been written away by name
  const int32_t x = node.get_x(), y = node.get_y();
  if (!node.rotated) {
    point->setTo(x, y);
    bitmapData->copyPixels(bitmap, bitmap->get_rect(), point, nullptr, nullptr, false);
    return;
  }
  // A quarter turn clockwise: source (sx, sy) lands on (x + h - 1 - sy, y + sx).
  // The draw samples at destination pixel centres, so the cosine left over
  // from pi / 2 never moves a pixel across a boundary.
  matrix->identity();
  // Turning about the origin leaves the image at negative x, so the shift must come after it and
  // include the height: 20 high at x 100 shifts by 120 and covers 100 to 120.
  matrix->rotate(M_PI / 2);
  matrix->translate(double(bitmap->get_height()) + x, y);
  bitmapData->draw(bitmap, matrix, nullptr, platform::BlendMode::NORMAL, nullptr, false);
}

bool GxAtlas::copyIntoNode(const rt::Ref<GxNode>& node, const Bitmap& bitmap) {
  if (destroyed() || !node || !node->rect || !node->filled || !bitmap) return false;
  // Node sizes include the border, and a turned node is compared upright: 21 by 61 with border 1
  // takes a bitmap of 60 by 20. This holds only while border is what it was when the node was
  // packed.
  int32_t w = node->get_width() - border, h = node->get_height() - border;
  if (node->rotated) std::swap(w, h);
  if (bitmap->get_width() != w || bitmap->get_height() != h) return false;
  expandBitmapData();
  if (!bitmapData) return false;
  // Whatever the node showed before is replaced, transparent pixels included.
  auto area = rt::New<platform::Rectangle>(node->get_x(), node->get_y(), node->rotated ? h : w, node->rotated ? w : h);
  // The turned copy is drawn with blending, so without this the old pixels would show through its
  // transparent parts.
  bitmapData->fillRect(area, 0);
  copyImage(bitmap, *node);
  return true;
}

void GxAtlas::expandBitmapData() {
  if (destroyed()) return;
  const int32_t w = root->get_width(), h = root->get_height();
  if (bitmapData && bitmapData->get_width() == w && bitmapData->get_height() == h) return;
  // A root written by name to a size no bitmap can have keeps the old pixels.
  if (w < 1 || h < 1 || w > platform::BitmapData::kMaxSide || h > platform::BitmapData::kMaxSide) return;
  Bitmap grown = rt::New<platform::BitmapData>(w, h, true, 0);
  if (bitmapData) {
    bootStatics();
    point->setTo(0, 0);
    grown->copyPixels(bitmapData, bitmapData->get_rect(), point, nullptr, nullptr, false);
  }
  // The old bitmap may go only after its pixels are copied. The setter then hands the new one to
  // the graphic, which would otherwise keep the disposed one.
  GxDestroyUtil::dispose(bitmapData);
  set_bitmapData(grown);
}

// ---- Growing ---------------------------------------------------------------------------

void GxAtlas::wrapRoot() {
  if (destroyed()) return;
  rt::Ref<GxNode> wrapped = makeNode(0, 0, root->get_width(), root->get_height());
  wrapped->left = root;
  root = wrapped;
}

// Puts a larger root over the old one and changes only the tree; the bitmap follows at the next
// expandBitmapData. For an axis that does not grow, callers pass the current side.
void GxAtlas::expandRoot(int32_t newWidth, int32_t newHeight, bool horizontal, bool decide) {
  if (destroyed()) return;
  if (newWidth <= root->get_width() && newHeight <= root->get_height()) return;
  rt::Ref<GxNode> old = root;
  root = makeNode(0, 0, newWidth, newHeight);
  if (decide) horizontal = needToDivideHorizontally(root, old->get_width(), old->get_height());
  // Without a key this cuts an unfilled slot of the old root's size, which the old tree then
  // replaces. Both start at 0, 0, so no image moves.
  divideNode(root, old->get_width(), old->get_height(), horizontal);
  root->left->left = old;
}

namespace {

// One way of growing: the new root size and whether the image is turned.
struct Growth {
  int64_t width = 0, height = 0;
  bool rotated = false;
  bool fits = false;
  int64_t area() const { return width * height; }
};

}  // namespace

// Compares growing right or down, upright or turned, and takes the smallest resulting area. For a
// 128 by 128 root and a 61 by 21 place without turning, right gives 189 by 128 (24192) and down
// 128 by 149 (19072), so it grows down. Ties go to the right, and within one direction to the
// upright image.
rt::Ref<GxNode> GxAtlas::expand(const Bitmap& bitmap, const std::string& key) {
  if (destroyed() || !bitmap || root->right) return nullptr;
  const int64_t iW = int64_t(bitmap->get_width()) + border, iH = int64_t(bitmap->get_height()) + border;
  const int64_t rw = root->get_width(), rh = root->get_height();
  auto candidate = [&](int64_t w, int64_t h, bool rotated) {
    Growth g{w, h, rotated, false};
    if (powerOfTwo) {
      // Sides past the bitmap limit are refused below whatever their power.
      if (g.width <= platform::BitmapData::kMaxSide) g.width = getNextPowerOfTwo(double(g.width));
      if (g.height <= platform::BitmapData::kMaxSide) g.height = getNextPowerOfTwo(double(g.height));
    }
    g.fits = (!rotated || allowRotation) && withinMaximum(g.width, maxWidth) && withinMaximum(g.height, maxHeight);
    return g;
  };
  auto better = [](const Growth& plain, const Growth& turned) {
    return turned.fits && (!plain.fits || turned.area() < plain.area()) ? turned : plain;
  };
  const Growth right = better(candidate(rw + iW, std::max(rh, iH), false), candidate(rw + iH, std::max(rh, iW), true));
  const Growth bottom =
      better(candidate(std::max(rw, iW), rh + iH, false), candidate(std::max(rw, iH), rh + iW, true));
  if (!right.fits && !bottom.fits) return nullptr;
  const bool down = !right.fits || (bottom.fits && bottom.area() < right.area());
  const Growth& chosen = down ? bottom : right;
  const int32_t w = int32_t(chosen.rotated ? iH : iW), h = int32_t(chosen.rotated ? iW : iH);
  // The root first grows by the place alone, so that its right side is a strip that starts at the
  // old edge and matches the place on one axis.
  if (down) expandRoot(int32_t(std::max<int64_t>(rw, w)), int32_t(rh + h), false);
  else expandRoot(int32_t(rw + w), int32_t(std::max<int64_t>(rh, h)), true);
  rt::Ref<GxNode> node = divideNode(root->right, w, h, !down, bitmap, key, chosen.rotated);
  // Adds the rounding for powerOfTwo, such as 149 to 256; without it the root already has this
  // size and the call returns at once.
  expandRoot(int32_t(chosen.width), int32_t(chosen.height), false, true);
  return node;
}

// ---- Sizes -----------------------------------------------------------------------------

int32_t GxAtlas::set_width(int32_t value) {
  // Only growth acts. The answer is the requested side, rounded if powerOfTwo applied, even when
  // the maximum refused it; get_width tells the real one.
  if (get_width() < value) {
    if (powerOfTwo) value = getNextPowerOfTwo(value);
    if (withinMaximum(value, maxWidth) && root && root->get_width() < value)
      expandRoot(value, root->get_height(), false);
  }
  return value;
}

int32_t GxAtlas::set_height(int32_t value) {
  if (get_height() < value) {
    if (powerOfTwo) value = getNextPowerOfTwo(value);
    if (withinMaximum(value, maxHeight) && root && root->get_height() < value)
      expandRoot(root->get_width(), value, false);
  }
  return value;
}

int32_t GxAtlas::set_minWidth(int32_t value) {
  if (withinMaximum(value, maxWidth)) {
    minWidth = value;
    if (get_width() < value) set_width(value);
  }
  return minWidth;
}

int32_t GxAtlas::set_minHeight(int32_t value) {
  if (withinMaximum(value, maxHeight)) {
    minHeight = value;
    if (get_height() < value) set_height(value);
  }
  return minHeight;
}

int32_t GxAtlas::set_maxWidth(int32_t value) {
  // Refuses a maximum the atlas already exceeds: with a root 512 wide, 256 is ignored, while 0 is
  // accepted as no limit.
  if (value < 1 || (value >= minWidth && (!root || value >= root->get_width()))) maxWidth = value;
  return maxWidth;
}

int32_t GxAtlas::set_maxHeight(int32_t value) {
  if (value < 1 || (value >= minHeight && (!root || value >= root->get_height()))) maxHeight = value;
  return maxHeight;
}

bool GxAtlas::set_powerOfTwo(bool value) {
  if (value && value != powerOfTwo && root) {
    const int32_t w = getNextPowerOfTwo(root->get_width()), h = getNextPowerOfTwo(root->get_height());
    if (w != root->get_width() || h != root->get_height()) {
      if (!withinMaximum(w, maxWidth) || !withinMaximum(h, maxHeight)) return false;
      rt::Ref<GxNode> old = root;
      root = makeNode(0, 0, w, h);
      // An empty root is simply replaced; a divided one becomes the top-left part of the new. 300
      // by 200 turns into 512 by 256 with a free 212 by 256 at the right.
      if (old->left) {
        divideNode(root, old->get_width(), old->get_height(),
                   needToDivideHorizontally(root, old->get_width(), old->get_height()));
        root->left->left = old;
      }
    }
  }
  powerOfTwo = value;
  return value;
}

bool GxAtlas::set_persist(bool value) {
  // get_graphic copies the flag only when it makes a graphic, so an existing one must be told
  // here.
  if (_graphic) _graphic->persist = value;
  persist = value;
  return value;
}

GxAtlas::Bitmap GxAtlas::set_bitmapData(const Bitmap& value) {
  if (value && _graphic) _graphic->set_bitmap(value);
  bitmapData = value;
  return value;
}

rt::Ref<GxNode> GxAtlas::getNode(const std::string& key) const {
  if (!nodes) return nullptr;
  const rt::Value* v = nodes->find(key);
  return v ? rt::Ref<GxNode>(v->as<GxNode>()) : nullptr;
}

bool GxAtlas::hasNodeWithName(const std::string& key) const { return nodes && nodes->exists(key); }

}  // namespace gx
