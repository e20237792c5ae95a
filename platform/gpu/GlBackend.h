#pragma once
// Executes draw records over OpenGL 3.3 core (libepoxy), on the thread that
// owns the current context (the main thread; debug and sanitizer builds
// stop the program when another thread calls in).
// One draw call per record from reused streaming buffers; quads share one
// index pattern; records marked opaque are drawn with blending off.
// Programs are built on first use; one that fails logs its
// info log once and its draws use the kit's textured program instead.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/OwnerThread.h"
#include "platform/gpu/DrawRecord.h"
#include "platform/gpu/ProgramVariants.h"

namespace platform::gpu {

// GL_MAX_TEXTURE_SIZE of the current context; 0 without a context or answer.
int32_t queryMaxTextureSize();

class GlBackend final : public RenderBackend {
 public:
  // Needs a current GL 3.3 core context.
  GlBackend();
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  int32_t maxTextureSize() const override { return maxTextureSize_; }
  uint32_t createTexture(int32_t w, int32_t h, const uint8_t* rgba) override;
  void updateTexture(uint32_t handle, int32_t w, int32_t h, const uint8_t* rgba) override;
  void deleteTexture(uint32_t handle) override;
  void submit(const FrameData& frame) override;

  // Builds the program now; false when it does not build.
  bool buildProgram(const ProgramSource& p);
  // The framebuffer's pixels as 0xAARRGGBB, top-left origin.
  std::vector<uint32_t> readPixels(int32_t x, int32_t y, int32_t w, int32_t h, int32_t frameHeight) const;
  uint64_t drawCalls() const { return drawCalls_; }

 private:
  struct Program {
    uint32_t id = 0;
    bool tried = false, failed = false;
    std::vector<int32_t> attributes, uniforms;
  };
  // The built variants of one program, by variant (see ProgramVariants).
  struct ProgramSet {
    std::unique_ptr<ProgramVariants> variants;
    std::vector<Program> built;
    bool failed = false;
  };

  OwnerThread owner_;  // the thread whose context is current
  int32_t maxTextureSize_ = 0;
  uint32_t vao_ = 0, vbo_ = 0, quadIbo_ = 0, triIbo_ = 0;
  size_t quadCapacity_ = 0;
  uint32_t samplers_[4] = {};  // [linear][repeat]
  uint32_t enabledAttributes_ = 0;
  uint64_t drawCalls_ = 0;
  std::vector<ProgramSet> programs_;  // by program id
  std::vector<int32_t> intScratch_;

  ProgramSet& programSet(const ProgramSource& p);
  // The program's variant for the draw (switches off without one), built on first use.
  Program* program(const ProgramSource& p, const DrawRecord* record = nullptr, const FrameData* frame = nullptr);
  void build(Program& gp, const ProgramSource& p, const ProgramVariants& variants, uint32_t variant);
  void ensureQuadIndices(size_t quads);
  void bindAttributes(const Program& gp, const ProgramSource& p, const DrawRecord& r);
  void setUniforms(const Program& gp, const ProgramSource& p, const DrawRecord& r, const FrameData& f);
  void draw(const DrawRecord& r);
};

}  // namespace platform::gpu
