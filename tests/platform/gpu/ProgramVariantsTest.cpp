// The GL back end builds a program's bool switches in as constants, one
// variant per combination of values: the declarations it rewrites, and the
// variant a draw asks for from the values it would have uploaded.
#include <gtest/gtest.h>

#include <string>

#include "platform/gpu/ProgramVariants.h"
#include "platform/shader/Boot.h"
#include "platform/shader/KitPrograms.h"
#include "tests/platform/gpu/Fixtures.h"

using platform::gpu::DrawRecord;
using platform::gpu::foldSwitch;
using platform::gpu::FrameData;
using platform::gpu::ProgramVariants;

TEST(ProgramVariants, OnlyThePlainDeclarationOfTheNamedBoolIsRewritten) {
  struct Case {
    const char* text;
    bool found;
    const char* folded;
  } cases[] = {
      {"uniform bool flag;\nvoid main() {}", true, "const bool flag = true;\nvoid main() {}"},
      {"uniform  bool\tflag ;", true, "const bool flag = true;"},
      {"uniform bool flag;\nuniform bool flag;", true, "const bool flag = true;\nconst bool flag = true;"},
      {"uniform bool flags;", false, "uniform bool flags;"},
      {"uniform bool myflag;", false, "uniform bool myflag;"},
      {"uniform int flag;", false, "uniform int flag;"},
      {"myuniform bool flag;", false, "myuniform bool flag;"},
      {"uniform bool flag[2];", false, "uniform bool flag[2];"},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(foldSwitch(text, "flag", true), c.found) << c.text;
    EXPECT_EQ(text, c.folded) << c.text;
  }
}

TEST(ProgramVariants, TheDrawsValuesPickTheVariant) {
  platform::bootShader();
  auto shader = rt::New<gputest::EngineShader>();
  const platform::gpu::ProgramSource& p = *shader->program();
  ProgramVariants variants(p);
  // The kit's colour-transform flag and the engine's two flags.
  ASSERT_EQ(variants.variantCount(), 8u);
  const std::string plain = variants.fragmentText(0);
  EXPECT_EQ(plain.find("uniform bool"), std::string::npos) << plain;
  EXPECT_NE(variants.fragmentText(7).find("const bool hasTransform = true;"), std::string::npos);

  FrameData frame;
  DrawRecord r;
  r.program = &p;
  r.uniformOffset = 0;
  frame.uniforms.assign(size_t(p.authorUniformFloats), 0.0f);
  EXPECT_EQ(variants.variantOf(r, frame), 0u);
  r.hasColorTransform = true;
  const uint32_t kitOnly = variants.variantOf(r, frame);
  EXPECT_NE(kitOnly, 0u);
  for (const auto& u : p.uniforms)
    if (u.name == "hasTransform") frame.uniforms[size_t(u.arenaOffset)] = 1.0f;
  const uint32_t both = variants.variantOf(r, frame);
  EXPECT_NE(both, kitOnly);
  EXPECT_EQ(both & kitOnly, kitOnly);
  // A draw that fell back to another program takes none of the author values.
  DrawRecord fallback = r;
  fallback.program = nullptr;
  EXPECT_EQ(variants.variantOf(fallback, frame), kitOnly);
}
