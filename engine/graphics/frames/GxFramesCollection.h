#pragma once
// An ordered list of frames cut from one cached graphic, with an index by
// frame name. A collection records itself on its graphic at construction,
// under its type, so that later requests find it instead of building it again.
// The frame-adding operations take over the rectangle they are given: it
// becomes the frame's rectangle and is clamped to the bitmap in place.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/IGxDestroyable.h"

namespace gx {

class GxGraphic;

class GxFramesCollection : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxFramesCollection, rt::Object)
 public:
  std::vector<rt::Ref<GxFrame>> frames;
  GxGraphic* parent = nullptr;  // not owned
  rt::Value type;               // a GxFrameCollectionType value, or null
  rt::Ref<GxPoint> border;

  // Keeps the given border point; a new pooled (0, 0) without one.
  void construct(GxGraphic* parent, rt::Value type = rt::Value(), rt::Ref<GxPoint> border = nullptr);

  int32_t get_numFrames() const { return int32_t(frames.size()); }
  rt::Ref<GxFrame> getByName(std::string_view name) const;
  rt::Ref<GxFrame> getByIndex(int32_t index) const;
  int32_t getIndexByName(const std::optional<std::string>& name) const;
  int32_t getFrameIndex(const rt::Ref<GxFrame>& frame) const;

  rt::Ref<GxFrame> pushFrame(const rt::Ref<GxFrame>& frame);
  rt::Ref<GxFrame> addSpriteSheetFrame(const rt::Ref<GxRect>& region);
  // Releases sourceSize and offset (the caller hands them over).
  rt::Ref<GxFrame> addAtlasFrame(const rt::Ref<GxRect>& frame, const rt::Ref<GxPoint>& sourceSize,
                                 const rt::Ref<GxPoint>& offset, std::optional<std::string> name = std::nullopt,
                                 int32_t angle = 0, bool flipX = false, bool flipY = false);
  rt::Ref<GxFrame> addEmptyFrame(const rt::Ref<GxRect>& size);
  // Clamps the rectangle to the parent bitmap in place; NaN stays NaN.
  rt::Ref<GxRect> checkFrame(const rt::Ref<GxRect>& frame, const std::optional<std::string>& name = std::nullopt);

  void destroy() override;
  // Raises "To be overriden in subclasses" in the base.
  virtual rt::Ref<GxFramesCollection> addBorder(const rt::Ref<GxPoint>& border);
  std::string toString() const override;

 protected:
  // Finds names by view, so a look-up allocates nothing.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
  };
  using FramesHash = std::unordered_map<std::string, rt::Ref<GxFrame>, NameHash, std::equal_to<>>;

  FramesHash framesHash;

  // Appends a frame shared with another collection, indexed by its name.
  void appendShared(const rt::Ref<GxFrame>& frame);

 private:
  // By name: the live map of the named frames (the index itself); written,
  // it replaces the index.
  rt::Value framesHashValue();
  rt::Value set_framesHash(const rt::Value& map);
};

}  // namespace gx
