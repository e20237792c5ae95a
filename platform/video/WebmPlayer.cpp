#include "platform/video/WebmPlayer.h"

#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/video/WebmDecoder.h"
#include "runtime/Diagnostics.h"

namespace platform {

const char* const WebmPlayer::PLAY = "play";
const char* const WebmPlayer::STOP = "stop";
const char* const WebmPlayer::RESTART = "restart";
const char* const WebmPlayer::COMPLETE = "complete";
int32_t WebmPlayer::SKIP_STEP_LIMIT = 0;

WebmPlayer::~WebmPlayer() {
  if (channel_) channel_->stop();
}

void WebmPlayer::construct() { Bitmap::construct(); }

void WebmPlayer::bind(const rt::Ref<WebmIoFile>& io, bool soundEnabled) {
  if (!io) throw rt::Error("A WebM player needs a file reader");
  std::unique_ptr<WebmDecoder> decoder;
  PcmPtr pcm;
  try {
    decoder = std::make_unique<WebmDecoder>(*io);
    if (soundEnabled) {
      pcm = WebmDecoder::decodeAudio(*io);
      // The audio pass moved the reader: the video starts again from byte 0.
      if (pcm) decoder = std::make_unique<WebmDecoder>(*io);
    }
    // A file that opens but gives no frame would bind and end at once: it
    // is refused here, with why (the frame peeked is the first one shown).
    double firstMs = 0;
    const WebmDecoder::Step first = decoder->peek(firstMs);
    if (first == WebmDecoder::Step::End) throw rt::Error(io->path() + " holds no frame to show");
    if (first == WebmDecoder::Step::Error)
      throw rt::Error(io->path() + ": its first frame cannot be shown: " + decoder->error());
  } catch (...) {
    // The reader the current binding uses may have moved.
    if (io == io_) rewind_ = true;
    throw;
  }
  if (playing_) {
    haltClock();
    follow(false);
    playing_ = false;
  }
  decoder_ = std::move(decoder);
  io_ = io;
  sound_ = nullptr;
  if (pcm) {
    sound_ = rt::New<Sound>();
    sound_->setPcm(std::move(pcm));
  }
  bitmapData = rt::New<BitmapData>(decoder_->width(), decoder_->height(), false, int32_t(0xFF000000));
  savedMs_.reset();
  positionMs_ = 0;
  decoded_ = drawn_ = 0;
  stopped_ = rewind_ = false;
  ++runs_;
}

void WebmPlayer::play() {
  if (playing_ || !decoder_ || stopped_) return;
  playing_ = true;
  startClock(positionMs_);
  follow(true);
  dispatch(PLAY);
}

void WebmPlayer::stop() {
  if (!playing_) return;
  haltClock();
  playing_ = false;
  stopped_ = true;
  const uint64_t run = runs_;
  dispatch(STOP);
  // A "stop" listener that restarted or re-bound the player keeps it.
  if (run != runs_) return;
  follow(false);
  if (bitmapData) bitmapData->dispose();
}

void WebmPlayer::restart() {
  if (!decoder_) return;
  if (playing_) {
    haltClock();
    follow(false);
    playing_ = false;
  }
  rewind_ = true;
  stopped_ = false;
  positionMs_ = 0;
  savedMs_.reset();
  ++runs_;
  dispatch(RESTART);
  play();
}

void WebmPlayer::changePlaying(bool on) {
  dispatch(RESTART);
  if (!on) {
    if (!playing_) return;
    haltClock();
    savedMs_ = positionMs_;
    follow(false);
    playing_ = false;
    return;
  }
  if (stopped_ || !decoder_) return;
  if (!playing_) {
    if (savedMs_) positionMs_ = *savedMs_;
    playing_ = true;
    startClock(positionMs_);
    follow(true);
  }
  dispatch(PLAY);
}

void WebmPlayer::removePause() { savedMs_.reset(); }

double WebmPlayer::get_time() {
  if (!playing_) return positionMs_;
  const double now = clockMs();
  if (!channel_) return positionMs_ + (now - startedAt_);
  if (channel_->playing()) {
    audioMs_ = channel_->get_position();
    audioAt_ = now;
    return audioMs_;
  }
  // The audio track ended before the pictures: the clock carries on.
  return audioMs_ + (now - audioAt_);
}

double WebmPlayer::clockMs() {
  const rt::Ref<Application>& app = Lib::get_application();
  return app ? app->clock().nowMs() : ownClock_.nowMs();
}

void WebmPlayer::startClock(double positionMs) {
  positionMs_ = positionMs;
  startedAt_ = clockMs();
  channel_ = sound_ ? sound_->play(positionMs) : nullptr;
  audioMs_ = positionMs;
  audioAt_ = startedAt_;
}

void WebmPlayer::haltClock() {
  positionMs_ = get_time();
  if (channel_) channel_->stop();
  channel_ = nullptr;
}

void WebmPlayer::follow(bool on) {
  if (on) {
    if (!frameListener_) frameListener_ = rt::bindWeak(this, &WebmPlayer::onEnterFrame);
    addEventListener(Event::ENTER_FRAME, frameListener_);
  } else if (frameListener_) {
    removeEventListener(Event::ENTER_FRAME, frameListener_);
  }
}

void WebmPlayer::onEnterFrame(rt::Value) {
  if (playing_) decodeDue();
}

void WebmPlayer::decodeDue() {
  if (rewind_) {
    rewind_ = false;
    try {
      decoder_ = std::make_unique<WebmDecoder>(*io_);
    } catch (const rt::Error& e) {
      endStream(e.what());
      return;
    }
  }
  const double now = get_time();
  bool due = false;
  int32_t skipped = 0;
  for (;;) {
    double at = 0;
    const WebmDecoder::Step step = decoder_->peek(at);
    if (step == WebmDecoder::Step::Error) {
      if (due) draw();
      endStream(decoder_->error());
      return;
    }
    if (step == WebmDecoder::Step::End) {
      // The last frame shows for its duration before the stream ends.
      if (!due && now >= decoder_->endMs()) endStream("");
      break;
    }
    if (at > now) break;
    if (due) {
      if (skipped >= SKIP_STEP_LIMIT) break;
      ++skipped;  // the frame taken before this one is never drawn
    }
    decoder_->take();
    ++decoded_;
    due = true;
  }
  if (due) draw();
}

void WebmPlayer::draw() {
  if (!bitmapData || !bitmapData->hasPixels()) return;
  if (!decoder_->convert(*bitmapData)) {
    endStream(decoder_->error());
    return;
  }
  ++drawn_;
}

void WebmPlayer::endStream(const std::string& why) {
  const std::string name = io_ ? io_->path() : std::string("the video");
  if (!why.empty()) GX_TRACE(name + " ends early: " + why);
  // A file that opens but holds no frame would end at once with no word.
  else if (decoded_ == 0) GX_TRACE(name + " has no frame to show");
  const uint64_t run = runs_;
  dispatch(COMPLETE);
  // A listener that restarted or re-bound the player keeps it playing.
  if (run == runs_) stop();
}

void WebmPlayer::dispatch(const char* type) { dispatchEvent(rt::New<Event>(std::string(type))); }

GX_DEFINE_CLASS(WebmPlayer, "videokit.WebmPlayer") {
  c.staticField("SKIP_STEP_LIMIT", &WebmPlayer::SKIP_STEP_LIMIT)
      .method("bind", &WebmPlayer::bind, {rt::Value(), rt::Value(false)})
      .method("play", &WebmPlayer::play)
      .method("stop", &WebmPlayer::stop)
      .method("restart", &WebmPlayer::restart)
      .method("changePlaying", &WebmPlayer::changePlaying)
      .method("removePause", &WebmPlayer::removePause)
      .property("playing", &WebmPlayer::get_playing)
      .property("time", &WebmPlayer::get_time)
      .constructor<>();
}

}  // namespace platform
