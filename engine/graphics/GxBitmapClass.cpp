/*
 * Keeps a process-wide table of named bitmap factories. define() fills it and find() reads it
 * under one mutex, while create() runs the factory without holding that mutex.
 */
#include "engine/graphics/GxBitmapClass.h"

#include <mutex>
#include <unordered_map>

#include "runtime/Error.h"

namespace gx {

namespace {
// Classes are defined at start-up and looked up from any thread.
std::mutex& registryLock() {
  static std::mutex m;
  return m;
}
// Allocated once and never freed, so a lookup during program shutdown still finds a live table.
std::unordered_map<std::string, rt::Ref<GxBitmapClass>>& registry() {
  static auto* r = new std::unordered_map<std::string, rt::Ref<GxBitmapClass>>();
  return *r;
}
}  // namespace

rt::Ref<GxBitmapClass> GxBitmapClass::define(std::string qualifiedName, Factory f) {
  auto c = rt::New<GxBitmapClass>();
  c->name = qualifiedName;
  c->factory = std::move(f);
  std::lock_guard<std::mutex> hold(registryLock());
  // A second define() under the same name replaces the entry; whoever holds the earlier object
  // keeps using that one.
  registry()[std::move(qualifiedName)] = c;
  return c;
}

rt::Ref<GxBitmapClass> GxBitmapClass::find(std::string_view qualifiedName) {
  std::lock_guard<std::mutex> hold(registryLock());
  auto it = registry().find(std::string(qualifiedName));
  return it == registry().end() ? nullptr : it->second;
}

rt::Ref<platform::BitmapData> GxBitmapClass::create() const {
  if (!factory) return nullptr;
  try {
    return factory(0, 0);
  } catch (const rt::KitError&) {
    return nullptr;  // a refused bitmap
  }
}

GX_DEFINE_CLASS(GxBitmapClass, "gx.graphics.GxBitmapClass") {
  c.field("name", &GxBitmapClass::name).method("create", &GxBitmapClass::create);
}

}  // namespace gx
