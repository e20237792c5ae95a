#pragma once
// Packs separate bitmaps at run time into one bitmap that grows as needed,
// so that many small images draw from one texture. Used and free space is a
// binary tree of GxNode rectangles: each image goes into the smallest free
// place that holds it (optionally turned a quarter turn), and when nothing
// fits the atlas grows to the right or downwards, up to its maximum and
// optionally in powers of two. Images never move, so frames handed out stay
// valid while the atlas grows.
//
// Sizes are int32; areas and products of two sizes are computed in 64 bits.
// A maximum below 1 means no limit, and no side ever exceeds the largest
// bitmap the platform makes (a larger size is refused like one beyond the
// maximum). Nothing here raises: failures answer null, false or this.
//
// From construction to destroy the atlas listens to the engine's
// preStateCreate signal (the signal's binding keeps it alive): at the next
// state creation a non-persistent atlas destroys itself, a persistent one
// only when its graphic is no longer used. A destroyed atlas has no root and
// no nodes, and every operation then changes nothing.
#include <optional>
#include <string>

#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/math/GxPoint.h"
#include "engine/render/atlas/GxNode.h"
#include "engine/util/IGxDestroyable.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace gx {

class GxAtlas : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxAtlas, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;
  using Key = std::optional<std::string>;

  // Scratch of the pixel copies, and the size limits of atlases made
  // without their own (made by bootStatics).
  static rt::Ref<platform::Point> point;
  static rt::Ref<platform::Matrix> matrix;
  static rt::Ref<GxPoint> defaultMinSize;
  static rt::Ref<GxPoint> defaultMaxSize;

  rt::Ref<GxNode> root;
  std::string name;
  rt::Ref<rt::StringMap> nodes;  // key -> GxNode, in packing order; null once destroyed
  Bitmap bitmapData;
  bool persist = false;
  int32_t border = 1;
  int32_t minWidth = 128;
  int32_t minHeight = 128;
  int32_t maxWidth = 1024;
  int32_t maxHeight = 1024;
  bool allowRotation = false;
  bool powerOfTwo = false;
  rt::Ref<GxGraphic> _graphic;
  rt::Ref<rt::Array> _tempStorage;  // queue entries {bmd, keyStr}

  static void bootStatics();

  void construct(std::string name, bool powerOfTwo = false, int32_t border = 1, bool rotate = false,
                 rt::Ref<GxPoint> minSize = nullptr, rt::Ref<GxPoint> maxSize = nullptr);

  // ---- Packing -------------------------------------------------------------------
  rt::Ref<GxNode> addNode(const rt::Value& image, Key key = std::nullopt);
  rt::Ref<GxTileFrames> addNodeWithSpacesAndBorders(const rt::Value& image, Key key,
                                                    const rt::Ref<GxPoint>& tileSize,
                                                    const rt::Ref<GxPoint>& tileSpacing,
                                                    const rt::Ref<GxPoint>& tileBorder = nullptr,
                                                    const rt::Ref<GxRect>& region = nullptr);
  GxAtlas* addNodes(const rt::Ref<rt::Array>& bitmaps, const rt::Ref<rt::Array>& keys);
  GxAtlas* createQueue();
  GxAtlas* addToQueue(const rt::Value& bitmap, Key key);
  GxAtlas* generateFromQueue();
  rt::Ref<GxNode> getNode(const std::string& key) const;
  bool hasNodeWithName(const std::string& key) const;
  // Copies a bitmap of the node's image size over the node's image (a text
  // that regenerated under the same key); false when the sizes differ.
  bool copyIntoNode(const rt::Ref<GxNode>& node, const Bitmap& bitmap);

  // ---- Frames and text -----------------------------------------------------------
  rt::Ref<GxGraphic> get_graphic();
  rt::Ref<GxAtlasFrames> getAtlasFrames();
  void addNodeToAtlasFrames(const rt::Ref<GxNode>& node);
  std::string getLibGdxData() const;

  // ---- Life ----------------------------------------------------------------------
  void clear();
  void destroy() override;
  void onClear(const rt::Value& state);

  // ---- Steps of the packer (reachable by name) -------------------------------------
  void initRoot();
  rt::Ref<GxNode> insertFirstNodeInRoot(const Bitmap& bitmap, const std::string& key);
  rt::Ref<GxNode> tryInsert(const Bitmap& bitmap, const std::string& key);
  rt::Ref<GxNode> findNodeToInsert(int32_t width, int32_t height) const;
  bool needToDivideHorizontally(const rt::Ref<GxNode>& node, int32_t width, int32_t height) const;
  rt::Ref<GxNode> divideNode(const rt::Ref<GxNode>& node, int32_t width, int32_t height, bool divideHorizontally,
                             const Bitmap& bitmap = nullptr, Key key = std::nullopt, bool rotated = false);
  rt::Ref<GxNode> expand(const Bitmap& bitmap, const std::string& key);
  void expandRoot(int32_t newWidth, int32_t newHeight, bool divideHorizontally, bool decideHowToDivide = false);
  void expandBitmapData();
  void wrapRoot();
  void deleteSubtree(const rt::Ref<GxNode>& node);
  void addFromAtlasObjects(const rt::Ref<rt::Array>& objects);
  int32_t bitmapSorter(const rt::Value& a, const rt::Value& b) const;
  static int32_t getNextPowerOfTwo(double number);

  // ---- Accessors -----------------------------------------------------------------
  int32_t get_width() const { return root ? root->get_width() : 0; }
  int32_t set_width(int32_t value);
  int32_t get_height() const { return root ? root->get_height() : 0; }
  int32_t set_height(int32_t value);
  int32_t set_minWidth(int32_t value);
  int32_t set_minHeight(int32_t value);
  int32_t set_maxWidth(int32_t value);
  int32_t set_maxHeight(int32_t value);
  bool set_powerOfTwo(bool value);
  bool set_persist(bool value);
  Bitmap set_bitmapData(const Bitmap& value);

 private:
  bool destroyed() const { return !root || !nodes; }
  // Whether a side fits under a maximum (below 1: no limit) and the bitmap limit.
  static bool withinMaximum(int64_t side, int32_t maximum);
  // Copies the image into the node's top-left corner, turned when the node is.
  void copyImage(const Bitmap& bitmap, const GxNode& node);
  rt::Ref<GxNode> makeNode(int32_t x, int32_t y, int32_t width, int32_t height);
};

}  // namespace gx
