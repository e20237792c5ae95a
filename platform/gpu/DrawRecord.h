#pragma once
// What the renderer makes of a frame: draw records over one vertex stream,
// for a backend to execute (GL) or keep (recording).
#include <cstdint>
#include <vector>

#include "platform/shader/BlendTable.h"
#include "platform/shader/DrawList.h"
#include "platform/shader/ProgramSource.h"

namespace platform::gpu {

// Stage pixels, top-left origin. A scissor clips to [x, x + w) × [y, y + h);
// a stencil depth above 0 draws only where every enclosing rotated clip
// wrote its mark.
struct Clip {
  bool scissor = false;
  int32_t x = 0, y = 0, w = 0, h = 0;
  uint8_t stencilDepth = 0;
  friend bool operator==(const Clip&, const Clip&) = default;
};

enum class RecordKind : uint8_t {
  Draw,
  StencilPush,  // writes the clip quad: stencil depth -> depth + 1 where it is depth
  StencilPop    // removes it again after the subtree
};

struct DrawRecord {
  RecordKind kind = RecordKind::Draw;
  const ProgramSource* program = nullptr;
  int32_t blendMode = kBlendNone;  // -1 normal, else 0..14
  BlendState blend;
  uint32_t textures[kMaxInputs] = {};  // backend handles, 0 none
  ShaderFilter filters[kMaxInputs] = {};
  uint8_t textureCount = 0;
  bool repeat = false;
  Clip clip;  // for stencil records: the clip they are made under
  uint32_t firstFloat = 0;  // into FrameData::vertices
  uint32_t vertexCount = 0;
  uint32_t stride = 4;      // floats per vertex (attributes at or past it are constants)
  bool quads = true;        // indexed by the shared quad pattern 0 1 2 2 3 0 (+4 per quad)
  uint32_t firstIndex = 0, indexCount = 0;  // otherwise, in FrameData::indices
  uint32_t uniformOffset = 0;  // program->authorUniformFloats floats in FrameData::uniforms
  float matrix[16] = {};       // stagekit_Matrix, column-major: projection x world
  float textureSize[2] = {};
  float alpha = 1;
  float colorMultiplier[4] = {1, 1, 1, 1};
  float colorOffset[4] = {};  // 0..255
  bool hasColorTransform = false;
  float color[4] = {};  // solid fills: premultiplied
  // Every fragment has alpha exactly 1 under the normal blend, so blending
  // would give the source colour: the GL backend draws it with blending off
  // (on a software rasteriser a blended fragment also reads the destination).
  bool opaque = false;
};

struct FrameData {
  int32_t width = 0, height = 0;
  float clearColor[4] = {0, 0, 0, 1};
  std::vector<DrawRecord> records;
  std::vector<float> vertices;
  std::vector<uint32_t> indices;
  std::vector<float> uniforms;

  void reset(int32_t w, int32_t h) {
    width = w, height = h;
    records.clear();
    vertices.clear();
    indices.clear();
    uniforms.clear();
  }
};

// Executes or keeps frames. Textures are made from premultiplied RGBA8.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual int32_t maxTextureSize() const = 0;
  virtual uint32_t createTexture(int32_t w, int32_t h, const uint8_t* rgba) = 0;
  virtual void updateTexture(uint32_t handle, int32_t w, int32_t h, const uint8_t* rgba) = 0;
  virtual void deleteTexture(uint32_t handle) = 0;
  virtual void submit(const FrameData& frame) = 0;
};

}  // namespace platform::gpu
