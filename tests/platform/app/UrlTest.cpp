/*
 * Checks which addresses Lib::getURL lets through and how an accepted one reaches an external
 * program. The fixture starts a headless application and collects trace lines. One test replaces
 * the launcher with a recording function; the other keeps the default and puts its own xdg-open
 * first on PATH. Child processes are reaped as frames run, so that test has to keep running frames
 * until the child is gone.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"

using namespace platform;

namespace {

class UrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app = Application::createHeadless();
    app->createWindow(WindowAttributes{});
    Lib::start(app);
    rt::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture, so it is taken out before the fixture goes away.
    rt::setTraceSink(nullptr);
    Lib::reset();
  }
  rt::Ref<Application> app;
  std::vector<std::string> traces;
};

}  // namespace

TEST_F(UrlTest, OnlyWebAddressesWithoutControlCharactersAreOpened) {
  std::vector<std::string> opened;
  app->urlOpener().setLauncher([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  const char* refused[] = {"ftp://x", "file:///etc/passwd", "javascript:alert(1)", "http://x/\nrm -rf", "http://x/\t",
                           "http:/x", "", "www.example.com"};
  for (const char* url : refused) Lib::getURL(rt::New<URLRequest>(url));
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(traces.size(), std::size(refused));
  for (auto& t : traces) EXPECT_EQ(t.find('\n'), std::string::npos) << "control characters stay out of the log";

  Lib::getURL(rt::New<URLRequest>("HTTPS://Example.com/a"));
  Lib::getURL(rt::New<URLRequest>("http://x/"));
  EXPECT_EQ(opened, (std::vector<std::string>{"HTTPS://Example.com/a", "http://x/"}));
}

TEST_F(UrlTest, TheAddressReachesXdgOpenAsOneArgumentByteForByte) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("gx-url-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "args";
  {
    std::ofstream script(dir / "xdg-open");
    // The script writes its argument count and first argument to a temporary name and then renames
    // it, so the file the test waits for is complete once it exists.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"" << out.string() << ".tmp\"\n"
           << "printf '%s' \"$1\" >> \"" << out.string() << ".tmp\"\n"
           << "mv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  const std::string url = "http://x/?a=1;b=$(id)&c='d e'";
  Lib::getURL(rt::New<URLRequest>(url));
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_EQ(app->urlOpener().pendingChildren(), 1u);
  for (int i = 0; i < 500 && (app->urlOpener().pendingChildren() > 0 || !fs::exists(out)); ++i) {
    app->runFrame();  // the loop reaps the child without waiting for it
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(app->urlOpener().pendingChildren(), 0u);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  // The 1 is the argument count. A shell would have cut the address at the semicolon and run the
  // $(id).
  EXPECT_EQ(got.str(), "1\n" + url);
  fs::remove_all(dir);
}
