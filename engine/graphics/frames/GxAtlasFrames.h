#pragma once
// The frames of a texture atlas: one image holding many named frames, and a
// description saying where each lies, how it was trimmed and whether it is
// stored turned or mirrored. The readers take the graphic from the cache and
// keep the collection with it, so every later request for an atlas of the
// same image returns the same collection while the graphic stays cached.
//
// A broken description never raises: it gives one diagnostic line naming the
// description and the reader goes on with what it can. A reader that ends
// with no frames leaves nothing registered on the graphic and returns null,
// so a later request reads again. A bad frame entry is skipped with a
// diagnostic.
#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/frames/GxFramesCollection.h"

namespace gx {

class GxAtlasFrames : public GxFramesCollection {
  GX_CLASS(GxAtlasFrames, GxFramesCollection)
 public:

  void construct(GxGraphic* parent, rt::Ref<GxPoint> border = nullptr);

  // source: a graphic source (GxGraphic, BitmapData or asset id);
  // description: an asset id or the description text itself.
  static rt::Ref<GxAtlasFrames> fromSparrow(const rt::Value& source, const rt::Value& description);
  static rt::Ref<GxAtlasFrames> fromSpriteSheetPacker(const rt::Value& source, const rt::Value& description);
  // The description may also be an already parsed object (a record).
  static rt::Ref<GxAtlasFrames> fromTexturePackerJson(const rt::Value& source, const rt::Value& description);
  static rt::Ref<GxAtlasFrames> fromTexturePackerXml(const rt::Value& source, const rt::Value& description);
  static rt::Ref<GxAtlasFrames> fromLibGdx(const rt::Value& source, const rt::Value& description);

  // The graphic's atlas collection with that border ((0, 0) when null), or
  // null; a weak border goes back to its pool.
  static rt::Ref<GxAtlasFrames> findFrame(GxGraphic* graphic, const rt::Ref<GxPoint>& border = nullptr);
  // Adds one frame of a TexturePacker JSON frame object (a record); a frame
  // object lacking a member or of a wrong type adds nothing (false).
  static bool texturePackerHelper(const std::string& name, const rt::Value& frame, GxAtlasFrames* collection);
  // The integers after the first ":" and after the first "," of a line;
  // each nothing when unreadable.
  struct Dimensions {
    std::optional<int32_t> x, y;
  };
  static Dimensions getDimensions(std::string_view line);

  rt::Ref<GxFramesCollection> addBorder(const rt::Ref<GxPoint>& border) override;
};

}  // namespace gx
