/*
 * Turns a frame's records into GL state changes and draw calls. submit uploads the vertices and
 * indices, sizes the shared quad index buffer, then takes the records in order: it finds or builds
 * a program variant, sets clip, stencil, blending and textures, passes uniforms and attributes,
 * and draws. enabledAttributes_ mirrors the vertex array from frame to frame, so attribute arrays
 * must be switched only through bindAttributes. Positions arrive with a top-left origin and are
 * flipped for GL's bottom-left one.
 */
#include "platform/gpu/GlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "platform/shader/KitPrograms.h"
#include "runtime/Diagnostics.h"

namespace platform::gpu {

namespace {

GLenum factor(BlendFactor f) {
  switch (f) {
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
  }
  return GL_ONE;
}

GLenum equation(BlendEquation e) {
  switch (e) {
    case BlendEquation::Add: return GL_FUNC_ADD;
    case BlendEquation::Min: return GL_MIN;
    case BlendEquation::Max: return GL_MAX;
    case BlendEquation::ReverseSubtract: return GL_FUNC_REVERSE_SUBTRACT;
  }
  return GL_FUNC_ADD;
}

// Returns a shader the caller must delete, or 0 after appending the stage name and the driver's
// message to log.
GLuint compile(GLenum stage, const std::string& text, std::string& log) {
  GLuint s = glCreateShader(stage);
  const char* src = text.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    std::string l(size_t(n > 0 ? n : 1), '\0');
    glGetShaderInfoLog(s, n, nullptr, l.data());
    // Going through c_str() cuts the text at its first NUL, so the buffer's terminator and padding
    // do not end up inside the log.
    log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + std::string(l.c_str());
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

int32_t queryMaxTextureSize() {
  if (!SDL_GL_GetCurrentContext()) return 0;
  // Errors left by earlier calls are drained first, so the check below reports on the size query
  // alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  GLint v = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &v);
  if (glGetError() != GL_NO_ERROR || v <= 0) return 0;
  return v;
}

GlBackend::GlBackend() {
  maxTextureSize_ = queryMaxTextureSize();
  glGenVertexArrays(1, &vao_);
  // The core profile draws only with a vertex array bound, and the element buffer binding is part
  // of that array's state.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &quadIbo_);
  glGenBuffers(1, &triIbo_);
  glGenSamplers(4, samplers_);
  for (int i = 0; i < 4; ++i) {
    // Bit 1 of the index selects linear filtering and bit 0 repeat, so sampler 3 is linear and
    // repeating. submit computes its index the same way.
    GLint filter = (i & 2) ? GL_LINEAR : GL_NEAREST;
    GLint wrap = (i & 1) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
  }
}

// Deletes what the backend made for itself. Textures are not tracked here, so whoever called
// createTexture releases them through deleteTexture.
GlBackend::~GlBackend() {
  owner_.check("GlBackend::~GlBackend");
  for (auto& set : programs_)
    for (auto& p : set.built)
      if (p.id) glDeleteProgram(p.id);
  glDeleteSamplers(4, samplers_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteBuffers(1, &triIbo_);
  glDeleteVertexArrays(1, &vao_);
}

uint32_t GlBackend::createTexture(int32_t w, int32_t h, const uint8_t* rgba) {
  owner_.check("GlBackend::createTexture");
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // There is one level and no mipmaps; limiting the maximum level to 0 keeps the texture complete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // These filters are only a starting state: submit binds a sampler object to each unit it uses,
  // and that overrides the texture's own filter and wrap settings.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return t;
}

void GlBackend::updateTexture(uint32_t handle, int32_t w, int32_t h, const uint8_t* rgba) {
  owner_.check("GlBackend::updateTexture");
  glBindTexture(GL_TEXTURE_2D, handle);
  // Replaces pixels inside the existing storage and cannot enlarge it, so w and h must fit the
  // size given to createTexture.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GlBackend::deleteTexture(uint32_t handle) {
  owner_.check("GlBackend::deleteTexture");
  GLuint t = handle;
  glDeleteTextures(1, &t);
}

// Grows the table to reach the id: id 5 on an empty table makes six slots. A returned reference
// lasts only until a higher id makes the table grow again.
GlBackend::ProgramSet& GlBackend::programSet(const ProgramSource& p) {
  if (programs_.size() <= p.id) programs_.resize(p.id + 1);
  ProgramSet& set = programs_[p.id];
  if (!set.variants) {
    set.variants = std::make_unique<ProgramVariants>(p);
    set.built.resize(set.variants->variantCount());
  }
  return set;
}

GlBackend::Program* GlBackend::program(const ProgramSource& p, const DrawRecord* record, const FrameData* frame) {
  ProgramSet& set = programSet(p);
  // The variants differ only in constants: one that fails stands for all,
  // and the failure is logged once.
  if (set.failed) return nullptr;
  // buildProgram passes no record, so it builds variant 0; the other variants are compiled when a
  // draw first needs them.
  const uint32_t variant = record && frame ? set.variants->variantOf(*record, *frame) : 0;
  Program& gp = set.built[variant];
  if (!gp.tried) build(gp, p, *set.variants, variant);
  set.failed = gp.failed;
  return gp.failed ? nullptr : &gp;
}

// Compiles, links and looks up locations. tried is set first, so a variant gets one attempt
// whatever the outcome; on failure the id stays 0 and failed is set.
void GlBackend::build(Program& gp, const ProgramSource& p, const ProgramVariants& variants, uint32_t variant) {
  gp.tried = true;
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, variants.vertexText(variant), log);
  // The fragment stage is skipped once the vertex stage has failed, because nothing could be
  // linked.
  GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, variants.fragmentText(variant), log) : 0;
  if (vs && fs) {
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (ok) {
      gp.id = prog;
    } else {
      GLint n = 0;
      glGetProgramiv(prog, GL_INFO_LOG_LENGTH, &n);
      std::string l(size_t(n > 0 ? n : 1), '\0');
      glGetProgramInfoLog(prog, n, nullptr, l.data());
      log += "link: " + std::string(l.c_str());
      glDeleteProgram(prog);
    }
  }
  // The program no longer needs its own handles to the shaders: GL keeps an attached shader alive
  // until the program is deleted.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!gp.id) {
    gp.failed = true;
    GX_TRACE("a shader program failed to build; its draws use the kit's program: " + log);
    return;
  }
  // A switch built in as a constant has no location: nothing is uploaded for it.
  for (const auto& a : p.attributes) gp.attributes.push_back(glGetAttribLocation(gp.id, a.name.c_str()));
  // Locations are stored in the order of p.attributes and p.uniforms, including -1 for absent
  // names, so bindAttributes and setUniforms can use the same index for both lists.
  for (const auto& u : p.uniforms) gp.uniforms.push_back(glGetUniformLocation(gp.id, u.name.c_str()));
  // glUniform1i writes to the program in use, so this must come before the loop. submit notices
  // the change because a new id differs from the last one it selected.
  glUseProgram(gp.id);
  for (size_t i = 0; i < p.samplers.size(); ++i) {
    GLint loc = glGetUniformLocation(gp.id, p.samplers[i].c_str());
    // Sampler i reads texture unit i, the unit where submit binds textures[i]. The value stays
    // with the program, so setting it once is enough.
    if (loc >= 0) glUniform1i(loc, GLint(i));
  }
}

bool GlBackend::buildProgram(const ProgramSource& p) {
  owner_.check("GlBackend::buildProgram");
  return program(p) != nullptr;
}

// Makes the shared index buffer cover at least this many quads. Capacity starts at 1024 and
// doubles, so 3000 quads give 4096; it never shrinks, and most frames reuse the buffer as it is.
void GlBackend::ensureQuadIndices(size_t quads) {
  if (quads <= quadCapacity_) return;
  size_t cap = quadCapacity_ ? quadCapacity_ : 1024;
  while (cap < quads) cap *= 2;
  std::vector<uint32_t> ix(cap * 6);
  for (size_t q = 0; q < cap; ++q) {
    // Each quad has four vertices and two triangles: quad 1 gets the indices 4 5 6 6 7 4.
    uint32_t b = uint32_t(q * 4);
    uint32_t* o = ix.data() + q * 6;
    o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b + 2, o[4] = b + 3, o[5] = b;
  }
  // This binding is recorded in the current vertex array, so vao_ must be bound by now; submit
  // does that first.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ix.size() * 4), ix.data(), GL_STATIC_DRAW);
  quadCapacity_ = cap;
}

// Feeds each attribute either from the vertex stream or as one constant for the whole draw. Stream
// pointers refer to the buffer bound to GL_ARRAY_BUFFER at the time of the call, so submit must
// have bound vbo_.
void GlBackend::bindAttributes(const Program& gp, const ProgramSource& p, const DrawRecord& r) {
  uint32_t wanted = 0;
  const GLsizei strideBytes = GLsizei(r.stride * 4);
  for (size_t i = 0; i < p.attributes.size(); ++i) {
    GLint loc = gp.attributes[i];
    // A location of -1 means the linked program does not use the attribute. The upper limit keeps
    // the shift within the 32-bit mask.
    if (loc < 0 || loc >= 32) continue;
    const ProgramAttribute& a = p.attributes[i];
    if (a.streamOffset >= 0 && uint32_t(a.streamOffset) < r.stride) {
      wanted |= 1u << loc;
      int comps = a.role == KitRole::Position || a.role == KitRole::TextureCoord ? 2 : a.components;
      if (comps > 4) comps = 4;
      // Adding firstFloat here lets every record count its vertices from 0, which is what makes
      // one quad index pattern fit all. With firstFloat 100 and streamOffset 2 the byte offset is
      // 408.
      const size_t offset = (size_t(r.firstFloat) + size_t(a.streamOffset)) * 4;
      glVertexAttribPointer(GLuint(loc), comps, GL_FLOAT, GL_FALSE, strideBytes,
                            reinterpret_cast<const void*>(offset));
    } else if (a.role == KitRole::Alpha) {
      glVertexAttrib4f(GLuint(loc), r.alpha, 0, 0, 1);
    } else if (a.role == KitRole::ColorMultiplier) {
      glVertexAttrib4fv(GLuint(loc), r.colorMultiplier);
    } else if (a.role == KitRole::ColorOffset) {
      glVertexAttrib4fv(GLuint(loc), r.colorOffset);
    } else {
      // Sets a defined value, because a constant attribute otherwise keeps whatever an earlier
      // draw gave it.
      glVertexAttrib4f(GLuint(loc), 0, 0, 0, 1);
    }
  }
  // Only the arrays that differ are switched: with 0b011 enabled and 0b101 wanted, change is
  // 0b110, so location 1 is disabled and location 2 enabled.
  uint32_t change = wanted ^ enabledAttributes_;
  for (GLuint loc = 0; change; ++loc, change >>= 1) {
    if (!(change & 1)) continue;
    if (wanted & (1u << loc)) glEnableVertexAttribArray(loc);
    else glDisableVertexAttribArray(loc);
  }
  enabledAttributes_ = wanted;
}

// Uniforms with a kit role come from the record's own fields; those with role None are author
// values read from the frame's shared uniform array.
void GlBackend::setUniforms(const Program& gp, const ProgramSource& p, const DrawRecord& r, const FrameData& f) {
  for (size_t i = 0; i < p.uniforms.size(); ++i) {
    GLint loc = gp.uniforms[i];
    if (loc < 0) continue;
    const ProgramUniform& u = p.uniforms[i];
    switch (u.role) {
      case KitRole::Matrix: glUniformMatrix4fv(loc, 1, GL_FALSE, r.matrix); continue;
      case KitRole::TextureSize: glUniform2fv(loc, 1, r.textureSize); continue;
      case KitRole::HasColorTransform: glUniform1i(loc, r.hasColorTransform ? 1 : 0); continue;
      case KitRole::Color: glUniform4fv(loc, 1, r.color); continue;
      case KitRole::None: break;
      default: continue;
    }
    // The values at uniformOffset are laid out for r.program, so another program's arenaOffset
    // would pick unrelated floats.
    if (r.program != &p) continue;  // the fallback program takes no author values
    const float* v = f.uniforms.data() + r.uniformOffset + u.arenaOffset;
    // The frame keeps all values as floats, but GL rejects float calls on integer uniforms, so
    // these are converted, dropping any fraction.
    if (isIntegral(u.type)) {
      GLint iv[4];
      for (int c = 0; c < u.components && c < 4; ++c) iv[c] = GLint(v[c]);
      switch (u.components) {
        case 1: glUniform1iv(loc, 1, iv); break;
        case 2: glUniform2iv(loc, 1, iv); break;
        case 3: glUniform3iv(loc, 1, iv); break;
        default: glUniform4iv(loc, 1, iv); break;
      }
      continue;
    }
    switch (u.type) {
      case ParamType::MATRIX2X2: glUniformMatrix2fv(loc, 1, GL_FALSE, v); break;
      case ParamType::MATRIX3X3: glUniformMatrix3fv(loc, 1, GL_FALSE, v); break;
      case ParamType::MATRIX4X4: glUniformMatrix4fv(loc, 1, GL_FALSE, v); break;
      default:
        switch (u.components) {
          case 1: glUniform1fv(loc, 1, v); break;
          case 2: glUniform2fv(loc, 1, v); break;
          case 3: glUniform3fv(loc, 1, v); break;
          default: glUniform4fv(loc, 1, v); break;
        }
    }
  }
}

// indexCount is used in both branches, so quad records must set it too: 2 quads need 12. Quad
// indices start at 0, while triangle indices start at firstIndex, turned into bytes (6 becomes
// 24).
void GlBackend::draw(const DrawRecord& r) {
  if (r.quads) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glDrawElements(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_INT, nullptr);
  } else {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triIbo_);
    glDrawElements(GL_TRIANGLES, GLsizei(r.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(r.firstIndex) * 4));
  }
  ++drawCalls_;
}

void GlBackend::submit(const FrameData& f) {
  owner_.check("GlBackend::submit");
  glBindVertexArray(vao_);
  glViewport(0, 0, f.width, f.height);
  // The clear below obeys the scissor box, the colour mask and the stencil mask, so all three are
  // reset first; otherwise parts of the previous frame could remain.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(f.clearColor[0], f.clearColor[1], f.clearColor[2], f.clearColor[3]);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // A frame without records still shows the clear colour, as the clear has already happened.
  if (f.records.empty()) return;

  // Streaming buffers: new storage of exactly the frame's size, filled in
  // the same call. The driver hands the old storage back once the GPU is done
  // with it; a sub-data update of a buffer an earlier frame drew from waits
  // for that frame instead (on Mesa's software rasteriser, many times longer
  // than the copy), and storage twice the size is allocated and cleared for
  // nothing.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(f.vertices.size() * 4), f.vertices.data(), GL_STREAM_DRAW);
  if (!f.indices.empty()) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, triIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(f.indices.size() * 4), f.indices.data(), GL_STREAM_DRAW);
  }
  // The largest quad record decides the size, since each record starts again at index 0. Doing
  // this before the loop means no index upload falls between draws.
  size_t maxQuads = 0;
  for (const auto& r : f.records)
    if (r.quads && r.vertexCount / 4 > maxQuads) maxQuads = r.vertexCount / 4;
  ensureQuadIndices(maxQuads);

  glEnable(GL_BLEND);
  // Follows GL's blend switch, so it must change together with each glEnable or glDisable of
  // GL_BLEND in the loop.
  bool blending = true;
  uint32_t lastProgram = 0;
  for (const DrawRecord& r : f.records) {
    const ProgramSource* src = r.program;
    Program* gp = src ? program(*src, &r, &f) : nullptr;
    if (!gp) {
      // src changes along with gp, because the stored locations match only the source they were
      // looked up for. The record is skipped if this program fails as well.
      src = &bitmapProgram();
      gp = program(*src, &r, &f);
      if (!gp) continue;
    }
    if (gp->id != lastProgram) glUseProgram(gp->id), lastProgram = gp->id;

    if (r.clip.scissor) {
      glEnable(GL_SCISSOR_TEST);
      // GL measures the box from the bottom: in a frame 600 high, y = 10 and h = 100 give 600 -
      // 110 = 490.
      glScissor(r.clip.x, f.height - (r.clip.y + r.clip.h), r.clip.w, r.clip.h);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    const GLint depth = r.clip.stencilDepth;
    if (r.kind == RecordKind::Draw) {
      if (depth > 0) {
        glEnable(GL_STENCIL_TEST);
        // Pixels pass only where the stencil equals the record's depth, so the test leaves the
        // stored marks unchanged.
        glStencilFunc(GL_EQUAL, depth, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
      } else {
        glDisable(GL_STENCIL_TEST);
      }
      // An opaque draw would blend to its own colour: it skips the read of
      // the destination. The state changes only between runs of the two.
      if (r.opaque == blending) {
        blending = !r.opaque;
        if (blending) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
      }
      // The equation is set on every blended record, so a mode after min,
      // max or reverse subtract adds again.
      if (blending) {
        glBlendEquation(equation(r.blend.equation));
        glBlendFunc(factor(r.blend.src), factor(r.blend.dst));
      }
      for (uint8_t i = 0; i < r.textureCount; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, r.textures[i]);
        glBindSampler(i, samplers_[(r.filters[i] == ShaderFilter::LINEAR ? 2 : 0) + (r.repeat ? 1 : 0)]);
      }
    } else {
      glEnable(GL_STENCIL_TEST);
      // A clip quad only marks the stencil buffer; its colour must not appear in the frame.
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      // Push and pop carry the same outer depth. At depth 1 a push raises 1 to 2 inside the quad,
      // and the matching pop looks for 2 and lowers it to 1, leaving pixels outside the outer clip
      // alone.
      if (r.kind == RecordKind::StencilPush) {
        glStencilFunc(GL_EQUAL, depth, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      } else {
        glStencilFunc(GL_EQUAL, depth + 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
      }
    }
    setUniforms(*gp, *src, r, f);
    bindAttributes(*gp, *src, r);
    draw(r);
    // Without this the next Draw record would write no colour.
    if (r.kind != RecordKind::Draw) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  // Leaves blending on after the records, whichever kind of draw came last.
  if (!blending) glEnable(GL_BLEND);
}

// Both the start row and the order of rows are flipped: GL returns the bottom row first, so output
// row 0 comes from the last row read.
std::vector<uint32_t> GlBackend::readPixels(int32_t x, int32_t y, int32_t w, int32_t h, int32_t frameHeight) const {
  owner_.check("GlBackend::readPixels");
  std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, frameHeight - (y + h), w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  std::vector<uint32_t> out(size_t(w) * size_t(h));
  for (int32_t row = 0; row < h; ++row) {
    // Reorders bytes R, G, B, A into one word: 11 22 33 FF in hex becomes 0xFF112233. The colour
    // values are passed on as stored in the framebuffer.
    const uint8_t* src = raw.data() + size_t(h - 1 - row) * size_t(w) * 4;
    for (int32_t col = 0; col < w; ++col, src += 4)
      out[size_t(row) * size_t(w) + size_t(col)] =
          (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
  }
  return out;
}

}  // namespace platform::gpu
