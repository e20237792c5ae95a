#pragma once
// WebM fixtures made at run time with the `ffmpeg` command in a temporary
// folder (nothing is committed): 64 x 36 at 10 fps, one second red then one
// second blue, optionally with a tone; and the broken files the player must
// refuse or end cleanly on. Tests skip when `ffmpeg` is not installed.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace gxtest {

class WebmFiles {
 public:
  WebmFiles() {
    dir_ = std::filesystem::temp_directory_path() / ("gx-webm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  ~WebmFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  static bool haveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

  // Red for 1 s, then blue for 1 s (VP9, no audio).
  std::string redBlue() {
    return make("redblue.webm", "-f lavfi -i color=c=red:s=64x36:r=10:d=1 -f lavfi -i color=c=blue:s=64x36:r=10:d=1 "
                                "-filter_complex '[0:v][1:v]concat=n=2:v=1[v]' -map '[v]' -c:v libvpx-vp9 -b:v 50k -an");
  }
  // The same pictures with a 2-s tone (Vorbis).
  std::string redBlueTone() {
    return make("tone.webm", "-f lavfi -i color=c=red:s=64x36:r=10:d=1 -f lavfi -i color=c=blue:s=64x36:r=10:d=1 "
                             "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2 "
                             "-filter_complex '[0:v][1:v]concat=n=2:v=1[v]' -map '[v]' -map 2:a -c:v libvpx-vp9 -b:v 50k "
                             "-c:a libvorbis");
  }
  // One 1280 x 720 VP9 frame of a test pattern.
  std::string hd() {
    return make("hd.webm", "-f lavfi -i testsrc2=s=1280x720:r=30:d=1 -frames:v 1 -c:v libvpx-vp9 -b:v 2M -an");
  }
  // 30 frames of a moving 1280 x 720 test pattern (VP9).
  std::string hdStream() {
    return make("hdstream.webm", "-f lavfi -i testsrc2=s=1280x720:r=30:d=1 -c:v libvpx-vp9 -b:v 2M -an");
  }
  // An Ogg Vorbis file, no video.
  std::string ogg() { return make("tone.ogg", "-f lavfi -i sine=frequency=440:duration=1 -c:a libvorbis"); }
  // Text under a .webm name.
  std::string text() {
    const std::string path = (dir_ / "text.webm").string();
    std::ofstream(path) << "this is not a video\n";
    return path;
  }
  // The first `keep` bytes of the red/blue file.
  std::string truncated(double keep) {
    const std::string whole = redBlue();
    const std::string path = (dir_ / "truncated.webm").string();
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(path, std::ios::binary) << bytes.substr(0, size_t(double(bytes.size()) * keep));
    return path;
  }
  // The red/blue file cut after its first cluster's time code: the header,
  // a video track and a cluster, not one frame.
  std::string noFrame() {
    const std::string whole = redBlue();
    const std::string path = (dir_ / "noframe.webm").string();
    std::ifstream in(whole, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    size_t at = bytes.find("\x1F\x43\xB6\x75");  // the cluster's id
    if (at == std::string::npos) return "";
    at += 4;
    at += vintLength(uint8_t(bytes[at]));  // its size
    if (uint8_t(bytes[at]) != 0xE7) return "";  // its time code comes first
    at += 1;
    const size_t sizeLength = vintLength(uint8_t(bytes[at]));
    at += sizeLength + (uint8_t(bytes[at]) & (0xFF >> sizeLength));  // a one-byte size: the time code's length
    std::ofstream(path, std::ios::binary) << bytes.substr(0, at);
    return path;
  }
  std::string missing() const { return (dir_ / "missing.webm").string(); }

 private:
  std::string make(const std::string& name, const std::string& args) {
    const std::string path = (dir_ / name).string();
    if (std::filesystem::exists(path)) return path;
    const std::string command = "ffmpeg -v error -y " + args + " -threads 1 '" + path + "' </dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return path;
  }
  // The length of a Matroska variable-size integer from its first byte.
  static size_t vintLength(uint8_t first) {
    size_t n = 1;
    for (uint8_t mask = 0x80; mask && !(first & mask); mask >>= 1) ++n;
    return n;
  }
  std::filesystem::path dir_;
};

}  // namespace gxtest
