#pragma once
// A backend without GL: keeps the last frame's records and a log of texture
// work, for tests and for the headless stage.
#include <vector>

#include "platform/gpu/DrawRecord.h"

namespace platform::gpu {

class RecordingBackend final : public RenderBackend {
 public:
  struct Upload {
    uint32_t handle;
    int32_t width, height;
    bool created;  // false: the same texture's pixels replaced
  };

  FrameData last;
  std::vector<Upload> uploads;
  std::vector<uint32_t> deleted;
  int32_t maxSize = 16384;
  uint64_t frames = 0;

  int32_t maxTextureSize() const override { return maxSize; }
  uint32_t createTexture(int32_t w, int32_t h, const uint8_t*) override {
    uploads.push_back({next_, w, h, true});
    return next_++;
  }
  void updateTexture(uint32_t handle, int32_t w, int32_t h, const uint8_t*) override {
    uploads.push_back({handle, w, h, false});
  }
  void deleteTexture(uint32_t handle) override { deleted.push_back(handle); }
  void submit(const FrameData& frame) override {
    last = frame;  // reuses the copies' storage once it has grown
    ++frames;
  }

 private:
  uint32_t next_ = 1;
};

}  // namespace platform::gpu
