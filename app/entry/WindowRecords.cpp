/*
 * Carries the window settings from defaults to the platform's structs in stages that share one
 * mutable record. defaultWindowRecord fills it, mergeWindowConfig and applyWindowOptions overwrite
 * single fields, and toWindowAttributes reads the outcome. The later stages look up the nested
 * "context" record, so the defaults have to be made first. Types are checked twice: option text is
 * parsed by the field tables, while configuration values go in as they come and are tested only in
 * the final conversion.
 */
#include "app/entry/WindowRecords.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "runtime/Diagnostics.h"

namespace app {

namespace {

enum class FieldType { Int, Bool, Number, Text, Record };

struct Field {
  const char* name;
  FieldType type;
};

// The names an option can reach on the window, with the type its text is parsed as. "context" is
// not listed, so no option can replace the nested record.
constexpr Field kWindowFields[] = {
    {"width", FieldType::Int},         {"height", FieldType::Int},        {"title", FieldType::Text},
    {"resizable", FieldType::Bool},    {"fullscreen", FieldType::Bool},   {"maximized", FieldType::Bool},
    {"minimized", FieldType::Bool},    {"hidden", FieldType::Bool},       {"borderless", FieldType::Bool},
    {"alwaysOnTop", FieldType::Bool},  {"allowHighDPI", FieldType::Bool}, {"frameRate", FieldType::Number},
    {"x", FieldType::Int},             {"y", FieldType::Int},             {"element", FieldType::Text},
    {"parameters", FieldType::Record},
};

// Searched only when the window's table has no such name.
constexpr Field kContextFields[] = {
    {"hardware", FieldType::Bool},  {"type", FieldType::Text},         {"depth", FieldType::Bool},
    {"stencil", FieldType::Bool},   {"colorDepth", FieldType::Int},    {"antialiasing", FieldType::Int},
    {"background", FieldType::Int}, {"vsync", FieldType::Bool},
};

const Field* findField(const std::string& name, const Field* begin, const Field* end) {
  for (const Field* f = begin; f != end; ++f)
    if (name == f->name) return f;
  return nullptr;
}

// Gives nullopt unless the whole text is a value of the type, so half-read input never reaches the
// record.
std::optional<rt::Value> parseValue(const std::string& text, FieldType type) {
  switch (type) {
    case FieldType::Int: {
      int32_t v = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
      // from_chars stops at the first character it cannot use, so "12px" parses as 12 with end
      // short of the text's end and is refused; a number beyond 32 bits is refused through ec.
      if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
      return rt::Value(v);
    }
    case FieldType::Bool:
      if (text == "true") return rt::Value(true);
      if (text == "false") return rt::Value(false);
      return std::nullopt;
    case FieldType::Number: {
      char* end = nullptr;
      const double v = std::strtod(text.c_str(), &end);
      // Empty text needs its own test: strtod then leaves end at the start, which is also the
      // text's end, and would pass as 0.
      if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
      return rt::Value(v);
    }
    case FieldType::Text:
      return rt::Value(text);
    case FieldType::Record:
      // A record has no text form, so an option for "parameters" is recognised but ends as
      // ignored.
      return std::nullopt;
  }
  return std::nullopt;
}

// The window must hold a record under "context", as the one from defaultWindowRecord does.
rt::Record& contextOf(rt::Record& window) { return *window.get("context").as<rt::Record>(); }

}  // namespace

rt::Ref<rt::Record> defaultWindowRecord() {
  auto w = rt::newRecord();
  w->set("width", 1280);
  w->set("height", 720);
  w->set("title", std::string("VSMarlo"));
  w->set("resizable", true);
  for (const char* off : {"fullscreen", "maximized", "minimized", "hidden", "borderless", "alwaysOnTop", "allowHighDPI"})
    w->set(off, false);
  // Null is neither a number nor a string, so unless something sets them, toWindowAttributes keeps
  // the struct's own frame rate and leaves x and y without a value.
  for (const char* unset : {"frameRate", "x", "y", "element"}) w->set(unset, rt::Value());
  w->set("parameters", rt::Value(rt::newRecord()));
  auto c = rt::newRecord();
  c->set("hardware", true);
  c->set("type", rt::Value());
  c->set("depth", true);
  c->set("stencil", true);
  c->set("colorDepth", 32);
  c->set("antialiasing", 0);
  c->set("background", 0);
  c->set("vsync", false);
  w->set("context", rt::Value(c));
  return w;
}

void mergeWindowConfig(rt::Record& window, const rt::Value& config) {
  const rt::Record* c = config.as<rt::Record>();
  if (!c) return;
  rt::Record& context = contextOf(window);
  for (const auto& [name, value] : c->entries()) {
    if (window.has(name)) window.set(name, value);
    else if (context.has(name)) context.set(name, value);
  }
}

void applyWindowOptions(rt::Record& window, const std::vector<std::string>& args) {
  static const std::string kPrefix = "--window-";
  for (const std::string& arg : args) {
    if (arg.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    const std::string body = arg.substr(kPrefix.size());
    const size_t eq = body.find('=');
    // "--window-width=1600" leaves the body "width=1600" with eq at 5, hence name "width" and text
    // "1600". Only the first "=" splits, so a title may contain more of them.
    const std::string name = body.substr(0, eq);
    const std::string text = eq == std::string::npos ? std::string() : body.substr(eq + 1);
    rt::Record* target = &window;
    const Field* field = findField(name, std::begin(kWindowFields), std::end(kWindowFields));
    if (!field) {
      field = findField(name, std::begin(kContextFields), std::end(kContextFields));
      // Also reached for a name in neither table; field is then null, no value is parsed and the
      // target stays untouched.
      target = &contextOf(window);
    }
    std::optional<rt::Value> value;
    // The "=" is required even for a Bool: "--window-fullscreen" alone is ignored, whereas
    // "--window-title=" sets an empty title.
    if (field && eq != std::string::npos) value = parseValue(text, field->type);
    if (!value) {
      GX_TRACE("Window option ignored: " + arg);
      continue;
    }
    // Arguments are applied in order, so the last of several options for one field wins.
    target->set(name, *value);
  }
}

namespace {

// Null or a value of another type gives the fallback; a fraction is cut off, so 1280.9 becomes
// 1280.
int32_t intOr(const rt::Record& r, const char* name, int32_t fallback) {
  const rt::Value v = r.get(name);
  return v.isNumber() ? int32_t(v.asNumber()) : fallback;
}

// Only a real boolean counts: a configuration value of 1 or "true" gives the fallback.
bool boolOr(const rt::Record& r, const char* name, bool fallback) {
  const rt::Value v = r.get(name);
  return v.isBool() ? v.asBool() : fallback;
}

// Keeps "not set" apart from 0, which is a valid window position.
std::optional<int32_t> optionalInt(const rt::Record& r, const char* name) {
  const rt::Value v = r.get(name);
  if (!v.isNumber()) return std::nullopt;
  return int32_t(v.asNumber());
}

}  // namespace

// Each field is passed as its own fallback, so whatever the record leaves null or mistyped keeps
// the default of the platform's struct.
platform::WindowAttributes toWindowAttributes(const rt::Record& window) {
  platform::WindowAttributes a;
  a.width = intOr(window, "width", a.width);
  a.height = intOr(window, "height", a.height);
  if (window.get("title").isString()) a.title = window.get("title").asString();
  a.resizable = boolOr(window, "resizable", a.resizable);
  a.fullscreen = boolOr(window, "fullscreen", a.fullscreen);
  a.maximized = boolOr(window, "maximized", a.maximized);
  a.minimized = boolOr(window, "minimized", a.minimized);
  a.hidden = boolOr(window, "hidden", a.hidden);
  a.borderless = boolOr(window, "borderless", a.borderless);
  a.alwaysOnTop = boolOr(window, "alwaysOnTop", a.alwaysOnTop);
  a.allowHighDPI = boolOr(window, "allowHighDPI", a.allowHighDPI);
  if (window.get("frameRate").isNumber()) a.frameRate = window.get("frameRate").asNumber();
  a.x = optionalInt(window, "x");
  a.y = optionalInt(window, "y");
  // If "context" is not a record, the whole context keeps the struct's defaults.
  if (const rt::Record* c = window.get("context").as<rt::Record>()) {
    platform::ContextAttributes& ctx = a.context;
    ctx.hardware = boolOr(*c, "hardware", ctx.hardware);
    if (c->get("type").isString()) ctx.type = c->get("type").asString();
    ctx.depth = boolOr(*c, "depth", ctx.depth);
    ctx.stencil = boolOr(*c, "stencil", ctx.stencil);
    ctx.colorDepth = intOr(*c, "colorDepth", ctx.colorDepth);
    ctx.antialiasing = intOr(*c, "antialiasing", ctx.antialiasing);
    ctx.background = intOr(*c, "background", ctx.background);
    ctx.vsync = boolOr(*c, "vsync", ctx.vsync);
  }
  return a;
}

}  // namespace app
