#include "platform/shader/DrawList.h"

#include <cstring>

#include "platform/shader/KitPrograms.h"
#include "platform/shader/TextureSource.h"
#include "runtime/Diagnostics.h"

namespace platform::gpu {

void DrawList::clear() {
  commands.clear();
  fills.clear();
  vertices.clear();
  indices.clear();
  uniforms.clear();
  blend_ = kBlendInherit;
  fill_ = -1;
}

void DrawList::snapshotInputs(FillSnapshot& f, Shader& shader) {
  const auto& ins = shader.inputs();
  f.inputCount = static_cast<uint8_t>(ins.size() < size_t(kMaxInputs) ? ins.size() : size_t(kMaxInputs));
  for (uint8_t i = 0; i < f.inputCount; ++i) {
    f.inputs[i] = ins[i]->input;
    f.filters[i] = ins[i]->filter;
  }
  TextureView view;
  if (f.inputCount > 0 && viewTexture(f.inputs[0].get(), view)) {
    f.textureWidth = view.width;
    f.textureHeight = view.height;
  }
}

void DrawList::beginShaderFill(Shader* shader) {
  fill_ = -1;
  if (!shader) return;
  if (!shader->initialized()) shader->initShader();
  const ProgramSource& p = *shader->program();
  FillSnapshot f;
  f.program = &p;
  f.shader = rt::Ref<Shader>(shader);
  f.outputAlphaIsInputAlpha = shader->outputAlphaIsTextureAlpha;
  f.uniformOffset = static_cast<uint32_t>(uniforms.size());
  // A null or short value uploads zeros: programs are shared between shader
  // objects, so nothing may carry over from another shader's values.
  const auto& params = shader->uniformParams();
  for (size_t u = 0; u < p.uniforms.size(); ++u) {
    const ProgramUniform& pu = p.uniforms[u];
    if (pu.arenaOffset < 0) continue;
    NumberReader r = readNumbers(params[u]->value);
    for (int c = 0; c < pu.components; ++c) uniforms.push_back(static_cast<float>(r.at(size_t(c))));
  }
  snapshotInputs(f, *shader);
  fills.push_back(std::move(f));
  fill_ = static_cast<int32_t>(fills.size()) - 1;
  fillKind_ = CommandKind::Quads;
}

namespace {

// Writes the author attributes of one vertex, reading each array in vertex
// order; values past an array's end are 0 (a vec4's fourth 1). How each
// array covers the draw is settled once at bind, so that the common arrays
// (long enough, or not set at all) take a straight copy per vertex.
struct AttributeWriter {
  enum class Cover : uint8_t { Full, Unset, Partial };
  struct Source {
    NumberReader values;
    int components;
    ShaderParameter* param;
    float unset[4];  // what a vertex past the array's end reads
    Cover cover;
  };
  Source sources[16];
  int count = 0;
  size_t tail = 0;  // floats of a vertex past the sources (beyond 16 arrays): cleared
  size_t stride = 4;  // floats written per vertex
  bool shortSeen = false;

  void bind(const ProgramSource& p, const Shader* shader, size_t vertexCount) {
    count = 0;
    size_t written = 4;
    for (size_t a = 0; a < p.attributes.size() && count < 16; ++a) {
      const ProgramAttribute& pa = p.attributes[a];
      if (pa.streamOffset < 4) continue;
      Source& s = sources[count++];
      s.components = pa.components;
      s.param = shader ? shader->attributeParams()[a].get() : nullptr;
      s.values = s.param ? readNumbers(s.param->value) : NumberReader{};
      for (int c = 0; c < 4; ++c) s.unset[c] = (s.components == 4 && c == 3) ? 1.0f : 0.0f;
      const size_t needed = vertexCount * size_t(s.components);
      if (s.values.floats && s.values.size >= needed) s.cover = Cover::Full;
      // No values at all (an item without a colour transform leaves the
      // colour arrays unset): the defaults, nothing to report.
      else if (s.values.size == 0 && s.components <= 4) s.cover = Cover::Unset;
      else s.cover = Cover::Partial;
      written += size_t(s.components);
    }
    tail = size_t(p.stride) > written ? size_t(p.stride) - written : 0;
    // Arrays with no values at the end of the vertex are left out of it: a
    // missing attribute reads the same defaults as a constant. A plain
    // sprite's vertex is then its position, texture coordinate and alpha.
    while (tail == 0 && count > 0 && sources[count - 1].cover == Cover::Unset)
      written -= size_t(sources[--count].components);
    stride = tail == 0 ? written : size_t(p.stride);
  }
  // The values when the vertex's only attribute is one full array of single
  // numbers (a plain sprite's alpha), else null: the quads' loop writes
  // those itself, one number a vertex.
  const double* singleScalar() const {
    const bool single = count == 1 && tail == 0 && sources[0].cover == Cover::Full && sources[0].components == 1;
    return single ? sources[0].values.floats : nullptr;
  }
  void write(float* out, size_t vertex) {
    for (int k = 0; k < count; ++k) {
      Source& s = sources[k];
      const size_t n = size_t(s.components);
      if (s.cover == Cover::Full) {
        const double* v = s.values.floats + vertex * n;
        for (size_t c = 0; c < n; ++c) out[c] = static_cast<float>(v[c]);
      } else if (s.cover == Cover::Unset) {
        std::memcpy(out, s.unset, sizeof(float) * n);
      } else {
        writePartial(s, out, vertex);
      }
      out += n;
    }
    if (tail) std::memset(out, 0, sizeof(float) * tail);
  }
  // An array that ends inside the draw, or one of whole numbers.
  void writePartial(Source& s, float* out, size_t vertex) {
    const size_t n = size_t(s.components), base = vertex * n;
    if (base + n <= s.values.size && s.values.floats) {
      for (size_t c = 0; c < n; ++c) out[c] = static_cast<float>(s.values.floats[base + c]);
      return;
    }
    for (size_t c = 0; c < n; ++c) {
      const size_t i = base + c;
      if (i < s.values.size) {
        out[c] = static_cast<float>(s.values.at(i));
        continue;
      }
      if (s.values.size > 0 && s.param && !s.param->shortReported) {
        s.param->shortReported = true;
        shortSeen = true;
      }
      out[c] = (s.components == 4 && c == 3) ? 1.0f : 0.0f;
    }
  }
};

}  // namespace

namespace {

// The corners (0, 0), (w, 0), (w, h), (0, h) of a region through a
// transform, with their texture coordinates: each term once, summed in the
// order of a x u + c x v + t.
inline void writeCorners(float* out, size_t stride, const double* r, double a, double b, double c, double d,
                         double tx, double ty, double invW, double invH) {
  const double rx = r[0], ry = r[1], rw = r[2], rh = r[3];
  const double au = a * rw, bu = b * rw, cv = c * rh, dv = d * rh;
  const double xs[4] = {tx, au + tx, au + cv + tx, cv + tx}, ys[4] = {ty, bu + ty, bu + dv + ty, dv + ty};
  const double us[4] = {0, rw, rw, 0}, vs[4] = {0, 0, rh, rh};
  for (int k = 0; k < 4; ++k, out += stride) {
    out[0] = static_cast<float>(xs[k]);
    out[1] = static_cast<float>(ys[k]);
    out[2] = static_cast<float>((rx + us[k]) * invW);
    out[3] = static_cast<float>((ry + vs[k]) * invH);
  }
}

}  // namespace

void DrawList::drawQuads(const FloatVector* rects, const IntVector* quadIndices, const FloatVector* transforms) {
  if (fill_ < 0 || fillKind_ != CommandKind::Quads || !rects) return;
  const FillSnapshot& f = fills[size_t(fill_)];
  const ProgramSource& p = *f.program;
  const size_t rectCount = rects->data.size() / 4;
  const size_t n = quadIndices ? quadIndices->data.size() : rectCount;
  if (n == 0) return;
  const size_t tlen = transforms ? transforms->data.size() : 0;
  const int tmode = tlen >= 6 * n ? 6 : (tlen >= 2 * n ? 2 : 6);
  const double* T = transforms ? transforms->data.data() : nullptr;
  const double* R = rects->data.data();
  const double invW = f.textureWidth > 0 ? 1.0 / f.textureWidth : 0.0;
  const double invH = f.textureHeight > 0 ? 1.0 / f.textureHeight : 0.0;

  AttributeWriter attrs;
  attrs.bind(p, f.shader.get(), n * 4);
  const size_t stride = attrs.stride;
  Command cmd{CommandKind::Quads, blend_, uint32_t(fill_), uint32_t(vertices.size()), uint32_t(n * 4), 0, 0,
              uint32_t(stride)};
  vertices.resize(vertices.size() + n * 4 * stride);
  float* out = vertices.data() + cmd.firstFloat;
  const double* scalar = attrs.singleScalar();
  if (!quadIndices && T && tlen >= 6 * n && scalar) {
    // The sprites' batch: a region, a full matrix and an alpha a vertex for
    // every quad, in order. The same values as the loop below, none of its
    // per-quad choices.
    for (size_t q = 0; q < n; ++q, out += 4 * stride) {
      const double* t = T + q * 6;
      writeCorners(out, stride, R + q * 4, t[0], t[1], t[2], t[3], t[4], t[5], invW, invH);
      for (size_t k = 0; k < 4; ++k) out[k * stride + 4] = static_cast<float>(scalar[q * 4 + k]);
    }
    commands.push_back(cmd);
    return;
  }
  static constexpr double kNoRegion[4] = {0, 0, 0, 0};
  for (size_t q = 0; q < n; ++q) {
    size_t ri = q;
    if (quadIndices) {
      int32_t v = quadIndices->data[q];
      ri = v >= 0 ? size_t(v) : rectCount;
    }
    const double* r = ri < rectCount ? R + ri * 4 : kNoRegion;
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    if (tmode == 6 && T && (q + 1) * 6 <= tlen) {
      const double* t = T + q * 6;
      a = t[0], b = t[1], c = t[2], d = t[3], tx = t[4], ty = t[5];
    } else if (tmode == 2 && T) {
      tx = T[q * 2], ty = T[q * 2 + 1];
    }
    writeCorners(out, stride, r, a, b, c, d, tx, ty, invW, invH);
    for (int k = 0; k < 4; ++k) {
      if (scalar) out[4] = static_cast<float>(scalar[q * 4 + size_t(k)]);
      else attrs.write(out + 4, q * 4 + size_t(k));
      out += stride;
    }
  }
  if (attrs.shortSeen) GX_TRACE("drawQuads: an attribute array is shorter than the vertex count; the rest read 0");
  commands.push_back(cmd);
}

void DrawList::beginBitmapFill(rt::Object* bitmap, bool repeat, bool smooth) {
  fill_ = -1;
  FillSnapshot f;
  f.program = &bitmapProgram();
  f.inputs[0] = rt::Ref<rt::Object>(bitmap);
  f.filters[0] = smooth ? ShaderFilter::LINEAR : ShaderFilter::NEAREST;
  f.inputCount = 1;
  f.repeat = repeat;
  TextureView view;
  if (viewTexture(bitmap, view)) f.textureWidth = view.width, f.textureHeight = view.height;
  fills.push_back(std::move(f));
  fill_ = static_cast<int32_t>(fills.size()) - 1;
  fillKind_ = CommandKind::Triangles;
}

void DrawList::drawTriangles(const FloatVector* verts, const IntVector* tri, const FloatVector* uvt) {
  if (fill_ < 0 || fillKind_ == CommandKind::SolidRects || !verts) return;
  const FillSnapshot& f = fills[size_t(fill_)];
  const ProgramSource& p = *f.program;
  const size_t m = verts->data.size() / 2;
  if (m == 0) return;
  const size_t uvLen = uvt ? uvt->data.size() : 0;
  const size_t uvStride = uvLen >= 3 * m ? 3 : 2;
  AttributeWriter attrs;
  attrs.bind(p, fillKind_ == CommandKind::Quads ? f.shader.get() : nullptr, m);
  const size_t stride = attrs.stride;
  Command cmd{CommandKind::Triangles, blend_, uint32_t(fill_), uint32_t(vertices.size()), uint32_t(m),
              uint32_t(indices.size()), 0, uint32_t(stride)};
  vertices.resize(vertices.size() + m * stride);
  float* out = vertices.data() + cmd.firstFloat;
  for (size_t i = 0; i < m; ++i, out += stride) {
    out[0] = static_cast<float>(verts->data[i * 2]);
    out[1] = static_cast<float>(verts->data[i * 2 + 1]);
    bool hasUv = (i * uvStride + 1) < uvLen;
    out[2] = hasUv ? static_cast<float>(uvt->data[i * uvStride]) : 0.0f;
    out[3] = hasUv ? static_cast<float>(uvt->data[i * uvStride + 1]) : 0.0f;
    attrs.write(out + 4, i);
  }
  bool dropped = false;
  if (tri) {
    const auto& t = tri->data;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
      if (t[i] < 0 || t[i + 1] < 0 || t[i + 2] < 0 || size_t(t[i]) >= m || size_t(t[i + 1]) >= m ||
          size_t(t[i + 2]) >= m) {
        dropped = true;
        continue;
      }
      indices.push_back(uint32_t(t[i]));
      indices.push_back(uint32_t(t[i + 1]));
      indices.push_back(uint32_t(t[i + 2]));
    }
  } else {
    for (size_t i = 0; i + 2 < m; i += 3) {
      indices.push_back(uint32_t(i));
      indices.push_back(uint32_t(i + 1));
      indices.push_back(uint32_t(i + 2));
    }
  }
  if (dropped) GX_TRACE("drawTriangles: triangles naming a missing vertex were dropped");
  cmd.indexCount = uint32_t(indices.size()) - cmd.firstIndex;
  if (cmd.indexCount > 0) commands.push_back(cmd);
}

void DrawList::beginFill(uint32_t rgb, double alpha) {
  fill_ = -1;
  FillSnapshot f;
  f.program = &solidProgram();
  f.rgb = rgb & 0xFFFFFF;
  f.alpha = alpha;
  fills.push_back(std::move(f));
  fill_ = static_cast<int32_t>(fills.size()) - 1;
  fillKind_ = CommandKind::SolidRects;
}

void DrawList::drawRect(double x, double y, double w, double h) {
  if (fill_ < 0 || fillKind_ != CommandKind::SolidRects) return;
  if (!(w > 0 && h > 0)) return;
  // Rectangles of one fill in a row are one draw.
  if (commands.empty() || commands.back().kind != CommandKind::SolidRects ||
      commands.back().fill != uint32_t(fill_) || commands.back().blend != blend_) {
    commands.push_back({CommandKind::SolidRects, blend_, uint32_t(fill_), uint32_t(vertices.size()), 0, 0, 0});
  }
  const float xs[4] = {float(x), float(x + w), float(x + w), float(x)};
  const float ys[4] = {float(y), float(y), float(y + h), float(y + h)};
  for (int k = 0; k < 4; ++k) {
    vertices.push_back(xs[k]);
    vertices.push_back(ys[k]);
    vertices.push_back(0);
    vertices.push_back(0);
  }
  commands.back().vertexCount += 4;
}

}  // namespace platform::gpu
