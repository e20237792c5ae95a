#pragma once
// One shader program as text: both stages' GL texts and what they declare.
// Programs are interned by their texts, so every shader object made from the
// same sources (hundreds of cached graphics) shares one ProgramSource and the
// backend builds one GL program for it, lazily, on the main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shader/ShaderSource.h"

namespace platform::gpu {

// What the kit fills itself, by the `stagekit_` names.
enum class KitRole : uint8_t {
  None,           // the author's own parameter
  Position,       // attribute: vertex position in the drawing's local space
  TextureCoord,   // attribute: texture coordinate
  Alpha,          // attribute: chain alpha (constant over a draw)
  ColorMultiplier,  // attribute: chain colour multipliers (constant)
  ColorOffset,    // attribute: chain colour offsets, 0..255 (constant)
  Matrix,         // uniform: projection x world
  TextureSize,    // uniform: the `bitmap` input's size
  HasColorTransform,  // uniform: the chain has a colour transform
  Color,          // uniform: the solid fill colour (premultiplied)
  OtherKit        // an unknown stagekit_ name: zeros
};

struct ProgramAttribute {
  std::string name;
  ParamType type;
  KitRole role;
  int components;    // values per vertex
  int streamOffset;  // float offset in the vertex, -1 for constants
};

struct ProgramUniform {
  std::string name;
  ParamType type;
  KitRole role;
  int components;
  int arenaOffset;  // float offset in the draw's snapshot of author uniforms, -1 for kit ones
};

class ProgramSource {
 public:
  uint32_t id = 0;
  std::string vertexText, fragmentText;  // what GL compiles
  std::vector<ProgramAttribute> attributes;
  std::vector<ProgramUniform> uniforms;
  std::vector<std::string> samplers;
  // Floats per vertex: position (2), texture coordinate (2), then each author
  // attribute in declaration order (float 1, vec2 2, vec4 4, ...).
  int stride = 4;
  int authorUniformFloats = 0;  // size of one uniform snapshot
};

// The interned program of two author sources (thread-safe: the loader thread
// makes graphics). The returned object lives for the run.
const ProgramSource& internProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   ShaderPrecision hint);
// A program by id, or null (the backends look programs up by the id records carry).
const ProgramSource* programById(uint32_t id);
// How many distinct programs exist (tests: one source pair, one program).
size_t programCount();

}  // namespace platform::gpu
