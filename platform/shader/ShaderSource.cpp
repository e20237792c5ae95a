/*
 * Turns shader source text into what GL compiles, and pulls the declared parameters out of it,
 * without calling GL. Both public paths, programText and scanDeclarations, first ask
 * startsWithVersion which dialect they have. The first then either inserts the precision block
 * after the version line or renames identifiers under a new header. The second blanks out comments
 * and walks the code once, using typeByName to turn GLSL type names into ParamType values. The
 * functions share no mutable state, so they can be called in any order.
 */
#include "platform/shader/ShaderSource.h"

#include <cctype>

namespace platform::gpu {

namespace {

bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Leading whitespace skipped, does the text begin with "#version"?
bool startsWithVersion(std::string_view s, size_t& lineEnd) {
  // lineEnd is written only on a true result: it is the index of the newline, or the text's size
  // when the version line is the last one.
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  if (s.substr(i, 8) != "#version") return false;
  lineEnd = s.find('\n', i);
  if (lineEnd == std::string_view::npos) lineEnd = s.size();
  return true;
}

struct Rename {
  std::string_view from, to;
};

// Copies the source, replacing whole identifiers; comments and everything
// else pass unchanged. Reports whether gl_FragColor was seen.
std::string renameIdentifiers(std::string_view src, const Rename* table, size_t n, bool& sawFragColor) {
  std::string out;
  // Some replacements are longer than the original (gl_FragColor grows from 12 to 18 characters),
  // so a little headroom avoids regrowing the string in the usual case.
  out.reserve(src.size() + 64);
  size_t i = 0;
  while (i < src.size()) {
    if (!isIdentChar(src[i])) {
      out += src[i++];
      continue;
    }
    // Taking the longest run of identifier characters is what makes matches whole words:
    // "my_attribute" is one word and never matches "attribute".
    size_t j = i;
    while (j < src.size() && isIdentChar(src[j])) ++j;
    std::string_view word = src.substr(i, j - i);
    bool replaced = false;
    // A run that starts with a digit is a number with its suffix, not an identifier, so it is
    // copied as it is.
    if (!std::isdigit(static_cast<unsigned char>(word[0]))) {
      for (size_t k = 0; k < n; ++k) {
        if (word == table[k].from) {
          if (word == "gl_FragColor") sawFragColor = true;
          out += table[k].to;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += word;
    i = j;
  }
  return out;
}

// The source with comments replaced by a blank, so scanning sees only code.
std::string stripComments(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, 2, "//") == 0) {
      while (i < s.size() && s[i] != '\n') ++i;
      out += ' ';
    } else if (s.compare(i, 2, "/*") == 0) {
      size_t e = s.find("*/", i + 2);
      // A block comment that is never closed swallows the rest of the text.
      i = e == std::string_view::npos ? s.size() : e + 2;
      out += ' ';
    } else {
      out += s[i++];
    }
  }
  return out;
}

bool typeByName(std::string_view t, ParamType& out, bool& sampler) {
  struct Entry {
    std::string_view name;
    ParamType type;
  };
  static const Entry kTypes[] = {
      {"bool", ParamType::BOOL},      {"bvec2", ParamType::BOOL2},    {"bvec3", ParamType::BOOL3},
      {"bvec4", ParamType::BOOL4},    {"float", ParamType::FLOAT},    {"vec2", ParamType::FLOAT2},
      {"vec3", ParamType::FLOAT3},    {"vec4", ParamType::FLOAT4},    {"int", ParamType::INT},
      {"ivec2", ParamType::INT2},     {"ivec3", ParamType::INT3},     {"ivec4", ParamType::INT4},
      {"mat2", ParamType::MATRIX2X2}, {"mat3", ParamType::MATRIX3X3}, {"mat4", ParamType::MATRIX4X4},
  };
  // For a sampler, out keeps the caller's value, since samplers have no ParamType.
  sampler = t == "sampler2D" || t == "samplerCube";
  if (sampler) return true;
  for (const auto& e : kTypes)
    if (e.name == t) {
      out = e.type;
      return true;
    }
  return false;
}

}  // namespace

// Desktop GLSL does not define GL_ES, so the statements take effect only under an ES compiler.
std::string precisionBlock(ShaderPrecision hint) {
  if (hint == ShaderPrecision::FAST) return "#ifdef GL_ES\nprecision lowp float;\n#endif\n";
  return "#ifdef GL_ES\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
         "precision mediump float;\n#endif\n#endif\n";
}

std::string programText(std::string_view source, ShaderStage stage, ShaderPrecision hint) {
  size_t lineEnd = 0;
  if (startsWithVersion(source, lineEnd)) {
    std::string out(source.substr(0, lineEnd));
    out += '\n';
    out += precisionBlock(hint);
    // Skips the version line's own newline, which was already added above. When lineEnd equals the
    // size there is nothing left to copy.
    if (lineEnd < source.size()) out += source.substr(lineEnd + 1);
    return out;
  }
  static const Rename kVertex[] = {{"attribute", "in"}, {"varying", "out"}, {"texture2D", "texture"}};
  // `varying` is an output of the vertex stage and an input of the fragment stage, hence one table
  // per stage. Names with the gl_ prefix are reserved in GLSL, so the colour output needs a name
  // of its own.
  static const Rename kFragment[] = {
      {"varying", "in"}, {"texture2D", "texture"}, {"gl_FragColor", "stagekit_FragColor"}};
  bool sawFragColor = false;
  std::string body = stage == ShaderStage::Vertex ? renameIdentifiers(source, kVertex, 3, sawFragColor)
                                                  : renameIdentifiers(source, kFragment, 3, sawFragColor);
  // GLSL requires #version ahead of everything but blanks and comments, so the header comes first.
  // The output must also be declared before the body uses it.
  std::string out = "#version 330 core\n";
  out += precisionBlock(hint);
  if (sawFragColor) out += "out vec4 stagekit_FragColor;\n";
  out += body;
  return out;
}

int componentCount(ParamType t) {
  switch (t) {
    case ParamType::BOOL: case ParamType::FLOAT: case ParamType::INT: return 1;
    case ParamType::BOOL2: case ParamType::FLOAT2: case ParamType::INT2: return 2;
    case ParamType::BOOL3: case ParamType::FLOAT3: case ParamType::INT3: return 3;
    // A 2x2 matrix holds four values, the same as a four-part vector.
    case ParamType::BOOL4: case ParamType::FLOAT4: case ParamType::INT4: case ParamType::MATRIX2X2: return 4;
    case ParamType::MATRIX3X3: return 9;
    case ParamType::MATRIX4X4: return 16;
  }
  return 1;
}

// Relies on the enumerators' order: the bool kinds come first and the int kinds are contiguous,
// with the float kinds between them. Reordering ParamType breaks this test.
bool isIntegral(ParamType t) { return t <= ParamType::BOOL4 || (t >= ParamType::INT && t <= ParamType::INT4); }

// Walks the code one character or word at a time. For "uniform mediump vec2 uSize;" the word
// `uniform` opens a statement at depth 0, `mediump` is skipped, `vec2` gives FLOAT2, and a Uniform
// named uSize is added. The semicolon then allows the next declaration.
std::vector<Declaration> scanDeclarations(std::string_view source, ShaderStage stage) {
  size_t lineEnd = 0;
  const bool modern = startsWithVersion(source, lineEnd);
  const std::string code = stripComments(source);
  std::vector<Declaration> out;
  int depth = 0;          // braces and parentheses: only global declarations count
  bool atStatement = true;  // the next word starts a statement
  size_t i = 0;
  // Skips blanks, then takes one word and moves i past it. It gives false at punctuation or the
  // end, leaving i there for the main loop to handle. The word is a view into `code`, so a name
  // must be copied to outlive the scan.
  auto nextWord = [&](std::string_view& w) {
    while (i < code.size() && std::isspace(static_cast<unsigned char>(code[i]))) ++i;
    size_t j = i;
    while (j < code.size() && isIdentChar(code[j])) ++j;
    w = std::string_view(code).substr(i, j - i);
    i = j;
    return !w.empty();
  };
  while (i < code.size()) {
    char ch = code[i];
    if (ch == '#') {  // preprocessor line
      while (i < code.size() && code[i] != '\n') ++i;
      atStatement = true;
      continue;
    }
    if (ch == '{' || ch == '(') ++depth, atStatement = false;
    // A closing brace can end a function body, so a declaration may follow it directly; a closing
    // parenthesis cannot end a statement.
    if (ch == '}' || ch == ')') --depth, atStatement = ch == '}';
    if (ch == ';') atStatement = true;
    if (!isIdentChar(ch)) {
      ++i;
      continue;
    }
    std::string_view word;
    nextWord(word);
    if (depth != 0 || !atStatement) continue;
    // Cleared before the keyword is examined, so later words of the same statement are not taken
    // for its start.
    atStatement = false;
    DeclKind kind;
    if (word == "uniform") {
      kind = DeclKind::Uniform;
    } else if (stage == ShaderStage::Vertex && (word == "attribute" || (modern && word == "in"))) {
      kind = DeclKind::Attribute;
    } else {
      continue;
    }
    std::string_view type, name;
    if (!nextWord(type)) continue;
    if (type == "lowp" || type == "mediump" || type == "highp")
      if (!nextWord(type)) continue;
    if (!nextWord(name)) continue;
    ParamType pt = ParamType::FLOAT;
    bool sampler = false;
    if (!typeByName(type, pt, sampler)) continue;
    if (sampler) {
      // GLSL allows samplers only as uniforms, so one declared as an attribute is dropped.
      if (kind != DeclKind::Uniform) continue;
      kind = DeclKind::Sampler;
    }
    out.push_back({kind, pt, std::string(name)});
  }
  return out;
}

}  // namespace platform::gpu
