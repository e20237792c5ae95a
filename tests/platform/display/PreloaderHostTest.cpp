// The platform's preloader host: what it sends a loading screen, and when it
// reports completion.
#include <gtest/gtest.h>

#include <algorithm>

#include "StageFixture.h"
#include "platform/display/Preloader.h"
#include "platform/display/ProgressEvent.h"

using platform::Event;
using platform::Preloader;
using platform::ProgressEvent;

namespace {

// Runs a Preloader with a plain box as its loading screen. The screen's events and the host's
// completion callback write to the same log, so the tests can compare their order.
class PreloaderHost : public gxtest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    screen = gxtest::box(0, 0, 10, 10, "screen");
    // Every event the screen receives, by type (progress with its counts).
    for (const char* type : {ProgressEvent::PROGRESS, Event::COMPLETE, Event::UNLOAD, Event::ADDED_TO_STAGE})
      screen->addEventListener(type, rt::fn([this](rt::Args a) {
                                 auto* e = a[0].as<Event>();
                                 std::string text = e->type;
                                 if (auto* p = a[0].as<ProgressEvent>())
                                   text += " " + std::to_string(int(p->bytesLoaded)) + "/" +
                                           std::to_string(int(p->bytesTotal));
                                 if (e->type == Event::COMPLETE && e->cancelable) text += " cancelable";
                                 // The flag is read when the event arrives, so a test may set it
                                 // any time before it calls loaded().
                                 if (e->type == Event::COMPLETE && prevent) e->preventDefault();
                                 log.push_back(text);
                                 return rt::Value();
                               }));
    host = rt::New<Preloader>(logger("completed"));
  }
  // The host and the screen are let go before the base class resets the library and drops the
  // stage.
  void TearDown() override {
    host = nullptr;
    screen = nullptr;
    StageTest::TearDown();
  }
  bool onRoot() const { return screen->get_parent() == root.get(); }

  rt::Ref<gxtest::Box> screen;
  rt::Ref<Preloader> host;
  bool prevent = false;
};

TEST_F(PreloaderHost, UnpreventedCompleteUnloadsAtOnce) {
  host->create(screen);
  EXPECT_TRUE(onRoot());
  host->update(3, 7);
  // The counts reach the library's loader info as well as the one the screen sees, besides the
  // progress event.
  EXPECT_EQ(platform::Lib::get_loaderInfo()->bytesLoaded, 3);
  EXPECT_EQ(screen->get_loaderInfo()->bytesTotal, 7);
  // With nobody preventing the complete event, this one call also sends unload, takes the screen
  // off the root and then reports completion, in that order.
  host->loaded();
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage", "progress 3/7", "complete cancelable", "unload",
                                           "completed"}));
  EXPECT_FALSE(onRoot());
  EXPECT_EQ(host->get_screen(), nullptr);
  EXPECT_TRUE(host->get_complete());
  // Forgotten: later news reaches no screen and reports nothing again.
  host->update(7, 7);
  host->loaded();
  // The host has stopped listening, so only the screen's own logging listener hears this. It adds
  // the sixth entry, and "completed" stays at one.
  screen->dispatchEvent(rt::New<Event>(Event::UNLOAD));
  EXPECT_EQ(log.size(), 6u);
  EXPECT_EQ(log.back(), "unload");
  EXPECT_EQ(std::count(log.begin(), log.end(), "completed"), 1);
}

TEST_F(PreloaderHost, PreventedCompleteWaitsForTheScreensUnload) {
  prevent = true;
  host->create(screen);
  // The prevented complete event leaves the host waiting: the screen stays on the root and
  // completion is not reported yet.
  host->loaded();
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage", "complete cancelable"}));
  EXPECT_TRUE(onRoot());
  EXPECT_FALSE(host->get_complete());
  // The screen sends its own unload, for example after a closing animation, and that finishes what
  // loaded() began.
  screen->dispatchEvent(rt::New<Event>(Event::UNLOAD));
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage", "complete cancelable", "unload", "completed"}));
  EXPECT_FALSE(onRoot());
  EXPECT_TRUE(host->get_complete());
}

TEST_F(PreloaderHost, UnloadBeforeLoadingEndsReportsWhenLoadingEnds) {
  host->create(screen);
  // An early unload removes the screen at once, but completion still needs the end of loading. The
  // log below therefore has neither progress nor complete, only the final report.
  screen->dispatchEvent(rt::New<Event>(Event::UNLOAD));
  EXPECT_FALSE(onRoot());
  EXPECT_FALSE(host->get_complete());
  host->update(1, 2);  // no screen to tell
  host->loaded();
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage", "unload", "completed"}));
  EXPECT_TRUE(host->get_complete());
}

TEST_F(PreloaderHost, NoScreenCompletesWithLoading) {
  // A null screen is allowed; completion still waits for loaded().
  host->create(nullptr);
  EXPECT_FALSE(host->get_complete());
  host->loaded();
  EXPECT_EQ(log, (std::vector<std::string>{"completed"}));
}

}  // namespace

namespace {

TEST_F(PreloaderHost, AHostGoneFirstLeavesTheScreenWithoutItsListener) {
  host->create(screen);
  host = nullptr;  // the screen holds no reference to it
  // The host's listener must have gone with the host, or this would call into a destroyed object.
  // With no host to act on the unload, the screen stays on the root.
  screen->dispatchEvent(rt::New<Event>(Event::UNLOAD));
  EXPECT_EQ(log, (std::vector<std::string>{"addedToStage", "unload"}));
  EXPECT_TRUE(onRoot());
}

}  // namespace
