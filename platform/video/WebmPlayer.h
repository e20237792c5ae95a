#pragma once
// A WebM video shown through a bitmap display object. `bind` gives it a
// reader and a fresh decoder and makes its picture (`bitmapData`, the
// video's frame size); while playing it follows the "enterFrame" event and,
// there, on the main thread, decodes the frames its clock has reached and
// draws the newest one into the picture in place (so anything showing the
// picture shows the video). Events: "play", "stop", "restart", and
// "complete" when the stream ends (then it stops, which releases the
// picture).
//
// Clock: with sound, the position of the audio track's channel; without,
// the application's clock since play, less the time spent paused. A frame is
// due once the clock reaches its timestamp; when several are due, up to
// SKIP_STEP_LIMIT of them are decoded without being drawn.
#include <memory>
#include <optional>

#include "platform/app/Clock.h"
#include "platform/audio/Sound.h"
#include "platform/display/Bitmap.h"
#include "platform/video/WebmDecoder.h"
#include "platform/video/WebmIoFile.h"

namespace platform {


class WebmPlayer : public Bitmap {
  GX_CLASS(WebmPlayer, Bitmap)
 public:
  static const char* const PLAY;
  static const char* const STOP;
  static const char* const RESTART;
  static const char* const COMPLETE;
  // Frames that may be decoded undrawn in one frame event when behind.
  static int32_t SKIP_STEP_LIMIT;

  ~WebmPlayer() override;
  // No picture until a reader is bound.
  void construct();

  // A fresh decoder over the reader (from its start) and a new picture of
  // the video's frame size; with soundEnabled the audio track plays and
  // drives the clock. Raises rt::Error when the file has no video stream
  // the player can show, or a frame over 4096 x 4096; the previous binding
  // then stays. A playing player stops first, without an event.
  void bind(const rt::Ref<WebmIoFile>& io, bool soundEnabled);
  // When not playing (and bound, and not stopped since): follows frames and
  // dispatches "play".
  void play();
  // When playing: dispatches "stop", stops following frames, releases the
  // picture. A stopped player plays again only after `restart` or `bind`.
  void stop();
  // Stops without "stop", rewinds to the start, dispatches "restart", then
  // plays (with "play"). The picture stays the same object.
  void restart();
  // Dispatches "restart"; false saves the position and pauses; true goes on
  // from the saved position (the clock skips the time spent paused) and
  // dispatches "play".
  void changePlaying(bool playing);
  // Forgets the position saved by the last pause.
  void removePause();

  bool get_playing() const { return playing_; }
  // The clock: the video time in ms (the position while not playing).
  double get_time();
  // Counters since the last bind, for tests and benchmarks.
  int64_t framesDecoded() const { return decoded_; }
  int64_t framesDrawn() const { return drawn_; }

 private:
  void onEnterFrame(rt::Value event);
  void follow(bool on);
  void startClock(double positionMs);
  void haltClock();
  double clockMs();
  bool ensureDecoder();
  void decodeDue();
  void draw();
  void endStream(const std::string& why);
  void dispatch(const char* type);

  std::unique_ptr<WebmDecoder> decoder_;
  rt::Ref<WebmIoFile> io_;
  rt::Ref<Sound> sound_;
  rt::Ref<SoundChannel> channel_;
  rt::Ref<rt::Function> frameListener_;
  SystemClock ownClock_;  // when no application runs
  std::optional<double> savedMs_;
  double positionMs_ = 0;   // the video time while not playing
  double startedAt_ = 0;    // the clock when the position was last taken up
  double audioMs_ = 0;      // the channel's last position, and when it was read
  double audioAt_ = 0;
  int64_t decoded_ = 0;
  int64_t drawn_ = 0;
  bool playing_ = false;
  bool stopped_ = false;
  bool rewind_ = false;  // the decoder must start again from the first frame
  uint64_t runs_ = 0;    // bumped by bind and restart
};

}  // namespace platform
