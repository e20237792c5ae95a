// Synthesises the engine's own sounds into assets/engine/gx/sounds/ as Ogg
// Vorbis (libvorbisenc). Built and run by tools/make_engine_resources.sh from
// the project root. Every sample is computed here, so the sounds are the
// project's own; a fixed stream serial keeps the output the same run to run.
//
// - type.ogg: the typewriter's click, mono, 44 100 Hz, exactly 2 251 samples.
// - beep.ogg: the volume tray's beep, mono, 44 100 Hz, 0.1 s at 1 kHz.
// - gx.ogg:   the splash jingle, stereo, 44 100 Hz, three rising notes.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// Interleaved samples in -1..1.
bool writeOgg(const std::string& path, int channels, const std::vector<float>& samples, float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "make_engine_sounds");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 0x47585344);
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;

  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  ogg_page page;
  while (ogg_stream_flush(&os, &page)) {
    std::fwrite(page.header, 1, size_t(page.header_len), out);
    std::fwrite(page.body, 1, size_t(page.body_len), out);
  }

  size_t frames = samples.size() / size_t(channels);
  size_t at = 0;
  bool eos = false;
  while (!eos) {
    size_t n = std::min<size_t>(1024, frames - at);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * size_t(channels) + size_t(c)];
      vorbis_analysis_wrote(&vd, int(n));
      at += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&vd, &packet)) {
        ogg_stream_packetin(&os, &packet);
        while (!eos && ogg_stream_pageout(&os, &page)) {
          std::fwrite(page.header, 1, size_t(page.header_len), out);
          std::fwrite(page.body, 1, size_t(page.body_len), out);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  std::fclose(out);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return true;
}

// A click: a burst of noise over a falling tone, dying away within 50 ms.
std::vector<float> click() {
  std::vector<float> s(2251);
  uint32_t seed = 12345;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    seed = seed * 1664525u + 1013904223u;
    double noise = (double(seed >> 8) / double(1u << 24)) * 2 - 1;
    double tone = std::sin(2 * kPi * (2400 - 12000 * t) * t);
    s[i] = float((0.55 * noise * std::exp(-t * 260) + 0.35 * tone * std::exp(-t * 90)));
  }
  return s;
}

std::vector<float> beep() {
  size_t n = kRate / 10;
  std::vector<float> s(n);
  for (size_t i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    double env = std::min(1.0, t / 0.005) * std::min(1.0, (0.1 - t) / 0.02);
    s[i] = float(0.5 * env * std::sin(2 * kPi * 1000 * t));
  }
  return s;
}

// Three rising notes (C, E, G) with a few overtones, spread left to right.
std::vector<float> jingle() {
  const double notes[3] = {523.25, 659.25, 783.99};
  const double starts[3] = {0.0, 0.18, 0.36};
  const double pans[3] = {-0.4, 0.0, 0.4};
  size_t n = size_t(kRate * 1.4);
  std::vector<float> s(n * 2, 0.0f);
  for (int k = 0; k < 3; ++k) {
    for (size_t i = size_t(starts[k] * kRate); i < n; ++i) {
      double t = double(i) / kRate - starts[k];
      double env = std::min(1.0, t / 0.01) * std::exp(-t * 3.2);
      double v = env * (std::sin(2 * kPi * notes[k] * t) + 0.3 * std::sin(4 * kPi * notes[k] * t) +
                        0.1 * std::sin(6 * kPi * notes[k] * t));
      s[2 * i] += float(0.22 * v * (1 - pans[k]));
      s[2 * i + 1] += float(0.22 * v * (1 + pans[k]));
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "assets/engine/gx/sounds";
  bool ok = writeOgg(dir + "/type.ogg", 1, click(), 0.3f) && writeOgg(dir + "/beep.ogg", 1, beep(), 0.3f) &&
            writeOgg(dir + "/gx.ogg", 2, jingle(), 0.4f);
  if (!ok) {
    std::fprintf(stderr, "make_engine_sounds: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
