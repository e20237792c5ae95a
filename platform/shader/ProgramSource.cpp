/*
 * Turns pairs of shader sources into shared program records. Interning converts both sources to
 * their final texts, looks the pair up in a locked registry, and on a miss scans the author
 * sources to lay out attributes, uniforms and samplers. Names with the kit's prefix get a role,
 * while the others get offsets in the vertex stream or the uniform snapshot. Records are never
 * removed, so references and ids handed out stay valid.
 */
#include "platform/shader/ProgramSource.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

namespace platform::gpu {

namespace {

// The prefix alone decides whether a name is the kit's: an unknown name behind it becomes
// OtherKit, not None, and so takes no room in the author's data.
KitRole roleOf(std::string_view name) {
  constexpr std::string_view kPrefix = "stagekit_";
  if (name.substr(0, kPrefix.size()) != kPrefix) return KitRole::None;
  std::string_view rest = name.substr(kPrefix.size());
  if (rest == "Position") return KitRole::Position;
  if (rest == "TextureCoord") return KitRole::TextureCoord;
  if (rest == "Alpha") return KitRole::Alpha;
  if (rest == "ColorMultiplier") return KitRole::ColorMultiplier;
  if (rest == "ColorOffset") return KitRole::ColorOffset;
  if (rest == "Matrix") return KitRole::Matrix;
  if (rest == "TextureSize") return KitRole::TextureSize;
  if (rest == "HasColorTransform") return KitRole::HasColorTransform;
  if (rest == "Color") return KitRole::Color;
  return KitRole::OtherKit;
}

// The lock guards both containers. `all` owns the programs and its order defines their ids;
// `byText` only points into it.
struct Registry {
  std::mutex lock;
  std::unordered_map<std::string, ProgramSource*> byText;
  std::deque<std::unique_ptr<ProgramSource>> all;
};

Registry& registry() {
  static Registry r;
  return r;
}

// A name counts once across both stages and all three lists, and the first declaration wins. The
// vertex stage is scanned first, so its declarations lead the order that shaders later align their
// parameters with.
void fillDeclarations(ProgramSource& p, const std::string& vs, const std::string& fs) {
  auto add = [&](const Declaration& d) {
    for (const auto& a : p.attributes)
      if (a.name == d.name) return;
    for (const auto& u : p.uniforms)
      if (u.name == d.name) return;
    for (const auto& s : p.samplers)
      if (s == d.name) return;
    KitRole role = roleOf(d.name);
    int n = componentCount(d.type);
    if (d.kind == DeclKind::Sampler) {
      p.samplers.push_back(d.name);
    } else if (d.kind == DeclKind::Attribute) {
      // Position and texture coordinate have fixed places whether or not they are declared, since
      // stride starts at 4. An author float followed by a vec2 gets offsets 4 and 5 and leaves
      // stride at 7. Other kit attributes keep -1 and add nothing.
      int offset = -1;
      if (role == KitRole::Position) offset = 0;
      else if (role == KitRole::TextureCoord) offset = 2;
      else if (role == KitRole::None) offset = p.stride, p.stride += n;
      p.attributes.push_back({d.name, d.type, role, n, offset});
    } else {
      int offset = -1;
      if (role == KitRole::None) offset = p.authorUniformFloats, p.authorUniformFloats += n;
      p.uniforms.push_back({d.name, d.type, role, n, offset});
    }
  };
  for (const auto& d : scanDeclarations(vs, ShaderStage::Vertex)) add(d);
  for (const auto& d : scanDeclarations(fs, ShaderStage::Fragment)) add(d);
}

}  // namespace

const ProgramSource& internProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                   ShaderPrecision hint) {
  std::string vt = programText(vertexSource, ShaderStage::Vertex, hint);
  std::string ft = programText(fragmentSource, ShaderStage::Fragment, hint);
  std::string key = vt;
  // The zero byte marks where the vertex text ends; without it, two different pairs whose joined
  // texts happen to match would share one program.
  key += '\0';
  key += ft;
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.byText.find(key);
  if (it != r.byText.end()) return *it->second;
  auto p = std::make_unique<ProgramSource>();
  // Ids are the position in `all` plus one, so the id must be taken before the push below, and 0
  // never names a program.
  p->id = static_cast<uint32_t>(r.all.size()) + 1;
  p->vertexText = std::move(vt);
  p->fragmentText = std::move(ft);
  fillDeclarations(*p, vertexSource, fragmentSource);
  ProgramSource* raw = p.get();
  r.all.push_back(std::move(p));
  r.byText.emplace(std::move(key), raw);
  return *raw;
}

// The lock is needed even for this read, because another thread may be adding to the deque. The
// pointer outlives the lock since each program is a separate heap object that does not move.
const ProgramSource* programById(uint32_t id) {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return id >= 1 && id <= r.all.size() ? r.all[id - 1].get() : nullptr;
}

size_t programCount() {
  Registry& r = registry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.all.size();
}

}  // namespace platform::gpu
