#pragma once
// The GPU half of a display object's Graphics: shader fills with quads,
// bitmap fills with triangles, solid rectangles and blend overrides, kept in
// call order and replayed by the renderer every frame until `clear`.
// Everything a draw needs is taken at the call: beginShaderFill copies the
// uniform values and input settings, drawQuads the attribute arrays (turned
// into vertices in the drawing's local space), so one shader can serve
// several draws of a frame with different values.
#include <cstdint>
#include <vector>

#include "platform/shader/DefaultInitAllocator.h"
#include "platform/shader/ProgramSource.h"
#include "platform/shader/Shader.h"
#include "platform/shader/Vectors.h"

namespace platform::gpu {

inline constexpr int kMaxInputs = 4;
// A command's blend when no override is in force: the display object's.
inline constexpr int32_t kBlendInherit = -2;

enum class CommandKind : uint8_t { Quads, Triangles, SolidRects };

struct FillSnapshot {
  const ProgramSource* program = nullptr;
  uint32_t uniformOffset = 0;  // program->authorUniformFloats floats in DrawList::uniforms
  rt::Ref<rt::Object> inputs[kMaxInputs];
  ShaderFilter filters[kMaxInputs] = {};
  uint8_t inputCount = 0;
  bool repeat = false;
  int32_t textureWidth = 0, textureHeight = 0;  // input 0 when the fill began
  uint32_t rgb = 0;  // solid fills
  double alpha = 1;
  rt::Ref<Shader> shader;  // shader fills: attribute arrays are read at drawQuads
  bool outputAlphaIsInputAlpha = false;  // the shader's declaration for this fill
};

struct Command {
  CommandKind kind;
  int32_t blend;        // kBlendInherit, -1 (normal) or a mode 0..14
  uint32_t fill;        // index into fills
  uint32_t firstFloat;  // into vertices
  uint32_t vertexCount;
  uint32_t firstIndex, indexCount;  // triangles: indices relative to the command's first vertex
  // Floats per vertex; 0: the program's stride. Shorter when the program's
  // last attributes have no values in this draw: those are left out of the
  // vertices and read their defaults ((0, 0, 0, 1)) as constants.
  uint32_t stride = 0;
};

class DrawList {
 public:
  std::vector<Command> commands;
  std::vector<FillSnapshot> fills;
  // Grown uninitialised: every draw writes each float it adds.
  std::vector<float, DefaultInitAllocator<float>> vertices;
  std::vector<uint32_t> indices;
  std::vector<float> uniforms;

  // Empties the list and ends any override; storage is kept.
  void clear();
  // Later draws of this list use the mode (-1: normal) until the next call.
  void overrideBlendMode(int32_t mode) { blend_ = mode; }
  int32_t blendOverride() const { return blend_; }
  void beginShaderFill(Shader* shader);
  // Quad i: rect (rx, ry, rw, rh) of `rects` (4 values; indices[i] picks the
  // rect when given) and transform (a, b, c, d, tx, ty) of `transforms`
  // (6 values per quad, or 2 for a translation only; identity when missing).
  void drawQuads(const FloatVector* rects, const IntVector* indices, const FloatVector* transforms);
  void beginBitmapFill(rt::Object* bitmap, bool repeat, bool smooth);
  // Triangles of the bitmap (or shader) fill: x, y per vertex; u, v (or u, v,
  // t) per vertex; three indices per triangle (all vertices in order when
  // none). Triangles naming a missing vertex are dropped.
  void drawTriangles(const FloatVector* vertices, const IntVector* indices, const FloatVector* uvtData);
  void beginFill(uint32_t rgb, double alpha);
  void drawRect(double x, double y, double w, double h);
  void endFill() { fill_ = -1; }
  bool empty() const { return commands.empty(); }

 private:
  int32_t blend_ = kBlendInherit;
  int32_t fill_ = -1;
  CommandKind fillKind_ = CommandKind::Quads;
  void snapshotInputs(FillSnapshot& f, Shader& shader);
};

}  // namespace platform::gpu
