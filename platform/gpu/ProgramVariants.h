#pragma once
// Variants of one program with its on/off switches built in. A program's
// `uniform bool` switches (the kit's colour-transform flag, an author's
// flags such as the engine's hasTransform) branch inside every vertex and
// fragment; a software rasteriser runs both sides of such a branch for every
// pixel. The GL back end instead builds the program once per combination of
// switch values it meets, each switch a constant, and picks the variant per
// draw from the values that draw would have uploaded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/DrawRecord.h"
#include "platform/shader/ProgramSource.h"

namespace platform::gpu {

class ProgramVariants {
 public:
  // At most this many switches are built in (2^4 variants); later ones stay
  // uniforms.
  static constexpr size_t kMaxSwitches = 4;

  explicit ProgramVariants(const ProgramSource& program);

  // The variant a draw of the program needs: bit i set when switch i is on.
  uint32_t variantOf(const DrawRecord& record, const FrameData& frame) const;
  size_t variantCount() const { return size_t(1) << switches_.size(); }
  // The stage text with every switch declared as a constant of the variant.
  std::string vertexText(uint32_t variant) const;
  std::string fragmentText(uint32_t variant) const;

 private:
  const ProgramSource& program_;
  std::vector<size_t> switches_;  // indices into program_.uniforms

  std::string fold(const std::string& text, uint32_t variant) const;
};

// Replaces each declaration `uniform bool <name>;` of the text by
// `const bool <name> = <value>;` (whitespace between the words as written);
// false when the text declares no such uniform.
bool foldSwitch(std::string& text, const std::string& name, bool value);

}  // namespace platform::gpu
