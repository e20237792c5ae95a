/*
 * Serves images and texts from in-memory maps, one mutex guarding the maps and the record of how
 * the cache used them. Before each test a new catalogue goes into the cache, which is then reset;
 * teardown resets it again and installs a KitAssetCatalogue.
 */
#include "tests/engine/graphics/GraphicsFixtures.h"

#include <thread>

#include "engine/graphics/Boot.h"
#include "engine/graphics/KitAssetCatalogue.h"
#include "engine/util/Boot.h"
#include "runtime/Diagnostics.h"

namespace gxtest {

void FakeCatalogue::addImage(const std::string& id, int32_t w, int32_t h, int32_t color) {
  std::lock_guard<std::mutex> hold(m_);
  images_[id] = Image{w, h, color};
}
void FakeCatalogue::addText(const std::string& id, std::string text) {
  std::lock_guard<std::mutex> hold(m_);
  texts_[id] = std::move(text);
}
int32_t FakeCatalogue::loads(const std::string& id) {
  std::lock_guard<std::mutex> hold(m_);
  auto it = loads_.find(id);
  return it == loads_.end() ? 0 : it->second;
}
std::vector<std::string> FakeCatalogue::removed() {
  std::lock_guard<std::mutex> hold(m_);
  return removed_;
}
bool FakeCatalogue::exists(std::string_view id) {
  std::lock_guard<std::mutex> hold(m_);
  return images_.count(id) || texts_.count(id);
}
rt::Ref<platform::BitmapData> FakeCatalogue::getBitmapData(std::string_view id) {
  Image image{};
  {
    // The entry is copied inside this block and the lock is released before the sleep. Sleeping
    // under the lock would make racing loads queue up instead of overlapping.
    std::lock_guard<std::mutex> hold(m_);
    auto it = images_.find(id);
    if (it == images_.end()) return nullptr;
    image = it->second;
    // An unknown id has already returned null, so a failed load is not counted.
    ++loads_[std::string(id)];
  }
  if (delay_.count() > 0) std::this_thread::sleep_for(delay_);
  return rt::New<platform::BitmapData>(image.width, image.height, true, image.color);
}
std::optional<std::string> FakeCatalogue::getText(std::string_view id) {
  std::lock_guard<std::mutex> hold(m_);
  auto it = texts_.find(id);
  if (it == texts_.end()) return std::nullopt;
  return it->second;
}
void FakeCatalogue::removeBitmapData(std::string_view key) {
  std::lock_guard<std::mutex> hold(m_);
  removed_.emplace_back(key);
}

TraceCapture::TraceCapture() {
  // The sink holds a raw this, so the destructor must clear it before lines is destroyed.
  rt::setTraceSink([this](std::string_view line) { lines.emplace_back(line); });
}
TraceCapture::~TraceCapture() { rt::setTraceSink(nullptr); }

void GraphicsTest::SetUp() {
  gx::bootBase();
  gx::bootGraphics();
  assets = std::make_shared<FakeCatalogue>();
  gx::BitmapFrontEnd::setAssets(assets);
  gx::resetGraphics();
}

void GraphicsTest::TearDown() {
  gx::resetGraphics();
  gx::BitmapFrontEnd::setAssets(std::make_shared<gx::KitAssetCatalogue>());
}

}  // namespace gxtest
