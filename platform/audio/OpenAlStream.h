#pragma once
// One voice of a track kept encoded, on an OpenAL source: a few buffers of
// decoded frames queued on the source, refilled from the mixer's poll as the
// source plays them. The queue holds about 1.5 s, so a frame that stalls
// for half a second (a state being built, the window losing its focus)
// plays on; a longer stall runs the source dry, and the next refill starts
// it again where it stopped.
//
// Refilled on the main thread, like every other OpenAL call of the backend:
// the buffers belong to the thread that opened the device, the offsets read
// on the main thread always match the queue, and nothing is locked.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/audio/PcmData.h"
#include "platform/audio/VorbisStream.h"

namespace platform {

class OpenAlStream {
 public:
  static constexpr int64_t kChunkFrames = 8192;  // 186 ms at 44.1 kHz
  static constexpr int kChunks = 8;
  // Decoded at the start (the rest follows at the next refills), and at most
  // per refill, so no one frame decodes the whole queue.
  static constexpr int kStartChunks = 3;
  static constexpr int kChunksPerRefill = 2;

  OpenAlStream() = default;
  OpenAlStream(const OpenAlStream&) = delete;
  OpenAlStream& operator=(const OpenAlStream&) = delete;
  // Takes everything off the source and deletes the buffers.
  ~OpenAlStream();

  // Decodes the track from startFrame into the first buffers, queues them
  // on the source and plays it. False when no buffer could be made or the
  // data does not read there.
  bool start(const PcmPtr& track, int64_t startFrame, unsigned source);
  // Takes the played buffers off, decodes and queues more, and restarts a
  // source that ran dry while data is left.
  void refill();
  // The source offset (frames into the track) of a queue offset in frames.
  double framesAt(double queueFrames) const { return double(base_) + queueFrames; }
  // The frame after the last one queued (where a stopped source stands).
  int64_t queuedEnd() const { return queuedEnd_; }
  // Every frame has been decoded and played.
  bool drained() const { return stream_.ended() && queue_.empty(); }
  // The peaks of the frames [end - window, end) from the decoded buffers
  // still at hand (the queue and the last one played); false outside them.
  bool peaks(int64_t end, int64_t window, double& left, double& right) const;

 private:
  struct Chunk {
    unsigned buffer = 0;
    std::vector<int16_t> pcm;
    int64_t first = 0;
    int64_t frames = 0;
  };
  void unqueuePlayed();
  // Decodes into a free chunk and queues it; false at the end of the data.
  bool queueNext();
  const Chunk* chunkWith(int64_t frame) const;

  PcmPtr track_;
  PcmPtr bytes_;  // the track, or for one kept by its file the bytes read at the start
  VorbisStream stream_;
  unsigned source_ = 0;
  int32_t format_ = 0;
  std::vector<Chunk> chunks_;
  std::deque<size_t> queue_;  // chunks on the source, oldest first
  std::vector<size_t> free_;
  Chunk played_;  // the last chunk taken off (its frames may still be heard)
  int64_t base_ = 0;  // the track frame at the start of the queue
  int64_t queuedEnd_ = 0;
};

}  // namespace platform
