#include "platform/gpu/ProgramVariants.h"

#include <cctype>
#include <cmath>

namespace platform::gpu {

namespace {

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

size_t skipSpace(const std::string& t, size_t i) {
  while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
  return i;
}

// The end of `word` at i when it stands there as a whole word, else npos.
size_t wordAt(const std::string& t, size_t i, const std::string& word) {
  if (t.compare(i, word.size(), word) != 0) return std::string::npos;
  const size_t end = i + word.size();
  return end < t.size() && isNameChar(t[end]) ? std::string::npos : end;
}

// A switch is a single bool uniform the draw's values decide: the kit's
// colour-transform flag or an author's own.
bool isSwitch(const ProgramUniform& u) {
  return u.type == ParamType::BOOL && u.components == 1 &&
         (u.role == KitRole::HasColorTransform || (u.role == KitRole::None && u.arenaOffset >= 0));
}

}  // namespace

bool foldSwitch(std::string& text, const std::string& name, bool value) {
  bool found = false;
  for (size_t at = text.find("uniform"); at != std::string::npos; at = text.find("uniform", at + 1)) {
    if (at > 0 && isNameChar(text[at - 1])) continue;
    size_t i = wordAt(text, at, "uniform");
    if (i == std::string::npos) continue;
    i = wordAt(text, skipSpace(text, i), "bool");
    if (i == std::string::npos) continue;
    i = wordAt(text, skipSpace(text, i), name);
    if (i == std::string::npos) continue;
    i = skipSpace(text, i);
    if (i >= text.size() || text[i] != ';') continue;
    const std::string constant = std::string("const bool ") + name + (value ? " = true;" : " = false;");
    text.replace(at, i + 1 - at, constant);
    at += constant.size() - 1;
    found = true;
  }
  return found;
}

ProgramVariants::ProgramVariants(const ProgramSource& program) : program_(program) {
  for (size_t i = 0; i < program.uniforms.size() && switches_.size() < kMaxSwitches; ++i) {
    const ProgramUniform& u = program.uniforms[i];
    if (!isSwitch(u)) continue;
    // Only a switch declared in the plain form is built in; another stays a
    // uniform and is uploaded as before.
    std::string vs = program.vertexText, fs = program.fragmentText;
    const bool inVertex = foldSwitch(vs, u.name, false), inFragment = foldSwitch(fs, u.name, false);
    if (inVertex || inFragment) switches_.push_back(i);
  }
}

uint32_t ProgramVariants::variantOf(const DrawRecord& r, const FrameData& f) const {
  uint32_t variant = 0;
  for (size_t s = 0; s < switches_.size(); ++s) {
    const ProgramUniform& u = program_.uniforms[switches_[s]];
    bool on = false;
    if (u.role == KitRole::HasColorTransform) {
      on = r.hasColorTransform;
    } else if (r.program == &program_) {
      // The value the draw would upload (a fallback draw takes no author values: off).
      // Uploaded as a whole number: on from magnitude 1 (NaN reads on, as
      // the conversion gives the lowest integer).
      const size_t at = size_t(r.uniformOffset) + size_t(u.arenaOffset);
      const float v = at < f.uniforms.size() ? f.uniforms[at] : 0.0f;
      on = std::isnan(v) || std::fabs(v) >= 1.0f;
    }
    if (on) variant |= 1u << s;
  }
  return variant;
}

std::string ProgramVariants::fold(const std::string& text, uint32_t variant) const {
  std::string out = text;
  for (size_t s = 0; s < switches_.size(); ++s) foldSwitch(out, program_.uniforms[switches_[s]].name, variant >> s & 1u);
  return out;
}

std::string ProgramVariants::vertexText(uint32_t variant) const { return fold(program_.vertexText, variant); }
std::string ProgramVariants::fragmentText(uint32_t variant) const { return fold(program_.fragmentText, variant); }

}  // namespace platform::gpu
