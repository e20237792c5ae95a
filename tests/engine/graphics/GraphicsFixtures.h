#pragma once
// Test support for the graphics cache: a fake asset catalogue, diagnostics
// capture, and a fixture that gives every test a fresh cache.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/graphics/BitmapFrontEnd.h"

namespace gxtest {

// Images are made on request (a new bitmap per load, filled with the
// registered colour); texts are returned as they stand. A load can sleep to
// widen the window two threads race in.
class FakeCatalogue : public gx::GxAssetCatalogue {
 public:
  struct Image {
    int32_t width, height;
    int32_t color;
  };
  void addImage(const std::string& id, int32_t w, int32_t h, int32_t color = -1);
  void addText(const std::string& id, std::string text);
  void setLoadDelay(std::chrono::milliseconds d) { delay_ = d; }
  int32_t loads(const std::string& id);
  std::vector<std::string> removed();

  bool exists(std::string_view id) override;
  rt::Ref<platform::BitmapData> getBitmapData(std::string_view id) override;
  std::optional<std::string> getText(std::string_view id) override;
  void removeBitmapData(std::string_view key) override;

 private:
  std::mutex m_;
  std::map<std::string, Image, std::less<>> images_;
  std::map<std::string, std::string, std::less<>> texts_;
  std::map<std::string, int32_t, std::less<>> loads_;
  std::vector<std::string> removed_;
  std::chrono::milliseconds delay_{0};
};

// Collects diagnostic lines while it lives.
class TraceCapture {
 public:
  TraceCapture();
  ~TraceCapture();
  std::vector<std::string> lines;
};

// A fresh cache and catalogue per test.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  gx::BitmapFrontEnd& cache() { return *gx::BitmapFrontEnd::instance(); }
  std::shared_ptr<FakeCatalogue> assets;
};

}  // namespace gxtest
