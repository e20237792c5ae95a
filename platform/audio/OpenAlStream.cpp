/*
 * Keeps one OpenAL source supplied from a Vorbis stream through a fixed set of chunks. A chunk's
 * index sits either in free_ or in queue_: queueNext decodes into a free one and queues it, and
 * unqueuePlayed returns it once the source has played it. start opens the stream and queues the
 * first chunks; after that refill does both steps each time it is called. base_ and queuedEnd_
 * track the two ends of the queue in track frames, and peaks reads the samples the chunks keep
 * after their upload.
 */
#include "platform/audio/OpenAlStream.h"

#include <AL/al.h>

#include <algorithm>
#include <span>

#include "platform/audio/VorbisDecoder.h"
#include "runtime/Diagnostics.h"

namespace platform {

OpenAlStream::~OpenAlStream() {
  // source_ is still zero if start failed, and then only buffers are deleted. Otherwise they must
  // come off the source first, because OpenAL refuses to delete a buffer that is attached to one.
  if (source_) {
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
  }
  for (Chunk& c : chunks_)
    if (c.buffer) alDeleteBuffers(1, &c.buffer);
}

bool OpenAlStream::start(const PcmPtr& track, int64_t startFrame, unsigned source) {
  track_ = track;
  // A track kept by its file: its bytes, read now, live as long as the voice.
  std::string error;
  bytes_ = trackVoiceData(track, &error);
  if (!bytes_ || !bytes_->encoded) {
    GX_TRACE("Sound: a streamed track does not start: " + error);
    return false;
  }
  const std::vector<uint8_t>& bytes = *bytes_->encoded;
  if (!stream_.open(std::span<const uint8_t>(bytes.data(), bytes.size()), &error)) return false;
  // The chunks are sized by the track's layout: bytes of another would
  // overrun them.
  if (stream_.channels() != track->channels) return false;
  stream_.setPlayableFrames(bytes_->frames());  // counted when the track was read
  startFrame = std::clamp<int64_t>(startFrame, 0, bytes_->frames());
  if (!stream_.seek(startFrame)) return false;
  format_ = track->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  chunks_.resize(kChunks);
  // Clears an error left by an earlier call, so the check in the loop sees only alGenBuffers.
  alGetError();
  for (size_t i = 0; i < chunks_.size(); ++i) {
    alGenBuffers(1, &chunks_[i].buffer);
    if (alGetError() != AL_NO_ERROR) {
      // Zero makes the destructor skip this chunk; the buffers made before it are deleted there.
      chunks_[i].buffer = 0;
      return false;
    }
    // Pushed from the highest index down (7 to 0), so the first chunk taken from the back is 0.
    free_.push_back(chunks_.size() - 1 - i);
  }
  // Set only after every step that can fail, so a failed start leaves the source untouched by
  // refill and the destructor.
  source_ = source;
  base_ = queuedEnd_ = startFrame;
  for (int i = 0; i < kStartChunks && queueNext(); ++i) {
  }
  alSourcePlay(source_);
  return true;
}

void OpenAlStream::unqueuePlayed() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queue_.empty(); --processed) {
    Chunk& c = chunks_[queue_.front()];
    ALuint buffer = c.buffer;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    // The source counts its offset from the head of what is still queued, so the base moves on by
    // what was removed: from 0 to 8192 after one full chunk.
    base_ += c.frames;
    // The swap keeps the samples for peaks without a copy and gives the chunk the older vector to
    // reuse.
    std::swap(played_.pcm, c.pcm);
    played_.first = c.first;
    played_.frames = c.frames;
    free_.push_back(queue_.front());
    queue_.pop_front();
  }
}

bool OpenAlStream::queueNext() {
  if (free_.empty() || stream_.ended()) return false;
  // The chunk leaves free_ only after it is queued, so a read that yields no frames loses nothing.
  Chunk& c = chunks_[free_.back()];
  c.pcm.resize(size_t(kChunkFrames) * size_t(track_->channels));
  c.first = stream_.position();
  c.frames = stream_.read(c.pcm.data(), kChunkFrames);
  if (c.frames == 0) {
    // A damaged page ends the voice there, with one line.
    if (!stream_.error().empty())
      GX_TRACE("Sound: a streamed track is damaged at frame " + std::to_string(c.first) + " (" + stream_.error() +
               "); its voice ends there");
    return false;
  }
  // The size is in bytes: a full stereo chunk is 8192 * 2 * 2 = 32768.
  alBufferData(c.buffer, format_, c.pcm.data(), ALsizei(c.frames * track_->channels * ALsizei(sizeof(int16_t))),
               track_->rate);
  alSourceQueueBuffers(source_, 1, &c.buffer);
  queue_.push_back(free_.back());
  free_.pop_back();
  queuedEnd_ = c.first + c.frames;
  return true;
}

void OpenAlStream::refill() {
  if (!source_) return;
  // Must run first: it frees chunks for queueNext, and a restarted source plays from the head of
  // its queue, which would repeat buffers already heard.
  unqueuePlayed();
  for (int i = 0; i < kChunksPerRefill && queueNext(); ++i) {
  }
  ALint state = 0;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // Run dry before the data did: start again from what is queued now.
  if (state == AL_STOPPED && !queue_.empty()) alSourcePlay(source_);
}

const OpenAlStream::Chunk* OpenAlStream::chunkWith(int64_t frame) const {
  for (size_t i : queue_)
    if (frame >= chunks_[i].first && frame < chunks_[i].first + chunks_[i].frames) return &chunks_[i];
  if (frame >= played_.first && frame < played_.first + played_.frames) return &played_;
  return nullptr;
}

// Looks up only the chunks holding the first and last frame, so the window may span two neighbours
// at most. With end 8500 and window 1024, begin is 7476: the chunk at 0 gives 716 frames and the
// one at 8192 gives 308.
bool OpenAlStream::peaks(int64_t end, int64_t window, double& left, double& right) const {
  left = right = 0;
  const int64_t begin = std::max<int64_t>(0, end - window);
  if (end <= begin) return true;
  const Chunk* a = chunkWith(begin);
  const Chunk* b = chunkWith(end - 1);
  if (!a || !b) return false;
  const int32_t ch = track_->channels;
  if (a == b) {
    samplePeaks(a->pcm.data() + (begin - a->first) * ch, ch, end - begin, left, right);
    return true;
  }
  double l1 = 0, r1 = 0, l2 = 0, r2 = 0;
  samplePeaks(a->pcm.data() + (begin - a->first) * ch, ch, a->first + a->frames - begin, l1, r1);
  samplePeaks(b->pcm.data(), ch, end - b->first, l2, r2);
  left = std::max(l1, l2);
  right = std::max(r1, r2);
  return true;
}

}  // namespace platform
