#pragma once
// One rectangle of a run-time atlas's layout tree: free space, a placed
// image (filled, under its key), or a division into two children. A node owns
// its children; its atlas is a back reference it does not own. A destroyed
// node has no rectangle: it reads 0 for its position and size, places
// nothing and gives no frames.
#include <optional>
#include <string>

#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/IGxDestroyable.h"
#include "runtime/Object.h"

namespace gx {

class GxAtlas;
class GxImageFrame;
class GxTileFrames;

class GxNode : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxNode, rt::Object)
 public:
  rt::Ref<GxNode> left;   // first child
  rt::Ref<GxNode> right;  // second child; may be missing while left is present
  rt::Ref<GxRect> rect;
  std::optional<std::string> key = std::string();
  bool filled = false;
  GxAtlas* atlas = nullptr;  // not owned
  bool rotated = false;

  void construct(rt::Ref<GxRect> rect, GxAtlas* atlas, bool filled = false,
                 std::optional<std::string> key = std::string(), bool rotated = false);

  // The integer parts of the rectangle (0 once destroyed).
  int32_t get_x() const;
  int32_t get_y() const;
  int32_t get_width() const;
  int32_t get_height() const;
  int32_t set_width(int32_t value);
  int32_t set_height(int32_t value);
  bool get_isEmpty() const { return !filled && !left && !right; }

  bool canPlace(double width, double height) const;
  // The node's image as a single-image collection of the atlas graphic.
  rt::Ref<GxImageFrame> getImageFrame();
  // The node's image cut into tiles of tileSize (with tileBorder added back).
  rt::Ref<GxTileFrames> getTileFrames(const rt::Ref<GxPoint>& tileSize, const rt::Ref<GxPoint>& tileSpacing = nullptr,
                                      const rt::Ref<GxPoint>& tileBorder = nullptr);
  void destroy() override;
};

}  // namespace gx
