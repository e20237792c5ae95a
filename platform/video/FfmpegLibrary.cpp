/*
 * Opens four FFmpeg shared libraries in turn and fills a table of function pointers, looking each
 * name up across them. The load runs once, on the first request, and its outcome is kept: either
 * the complete table or the text of the first failure. Later calls return that same result, so a
 * failed load is not tried again.
 */
#include "platform/video/FfmpegLibrary.h"

#include "platform/loader/LazyLibrary.h"

// With avcodec and a major of 60 this gives "libavcodec.so.60". The major is the headers' own
// because the player reads FFmpeg's structs directly, and their layout can change between majors.
#define GX_SONAME(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

namespace platform {

namespace {

struct Loaded {
  FfmpegLibrary functions;
  bool ok = false;
  std::string error;
};

// The libraries of the FFmpeg the build was made against; libavutil comes
// with each of them.
LazyLibrary* const* libraries() {
  static LazyLibrary avformat{GX_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR)};
  static LazyLibrary avcodec{GX_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR)};
  static LazyLibrary swscale{GX_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR)};
  static LazyLibrary swresample{GX_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR)};
  static LazyLibrary* const all[] = {&avformat, &avcodec, &swscale, &swresample, nullptr};
  return all;
}

// A symbol from whichever library (or its dependencies) has it.
void* find(const char* name) {
  for (LazyLibrary* const* l = libraries(); *l; ++l)
    if (void* found = (*l)->symbol(name)) return found;
  return nullptr;
}

Loaded load() {
  Loaded l;
  for (LazyLibrary* const* library = libraries(); *library; ++library)
    if (!(*library)->open()) {
      l.error = (*library)->error();
      return l;
    }
  FfmpegLibrary& f = l.functions;
// A missing name returns with ok still false, so a half-filled table is never handed out.
#define GX_FFMPEG_BIND(name)                                                   \
  f.name = reinterpret_cast<decltype(f.name)>(find(#name));                    \
  if (!f.name) {                                                               \
    l.error = "FFmpeg has no " #name;                                          \
    return l;                                                                  \
  }
  GX_FFMPEG_FUNCTIONS(GX_FFMPEG_BIND)
#undef GX_FFMPEG_BIND
  f.av_log_set_level(AV_LOG_QUIET);
  l.ok = true;
  return l;
}

}  // namespace

const FfmpegLibrary* ffmpegLibrary(std::string* error) {
  static const Loaded loaded = load();
  if (!loaded.ok && error) *error = loaded.error;
  return loaded.ok ? &loaded.functions : nullptr;
}

}  // namespace platform
