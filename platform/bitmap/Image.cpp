/*
 * Turns PNG data into an Image and registers the class with the runtime. Byte arrays and files go
 * through fromMemory into decode, which reads the header, allocates the pixels and then fills
 * them.
 */
#include "platform/bitmap/Image.h"

#include "platform/bitmap/PngReader.h"
#include "runtime/FileRead.h"

namespace platform {

rt::Ref<Image> Image::fromMemory(const uint8_t* data, size_t size) { return decode(data, size, nullptr); }

rt::Ref<Image> Image::decode(const uint8_t* data, size_t size, std::string* error) {
  png::Header header;
  if (!png::readHeader(data, size, header, error)) return nullptr;
  auto img = rt::New<Image>();
  img->pixels.resize(size_t(header.width) * size_t(header.height));
  // The decoder writes straight into the pixel vector, already sized from the header. On failure
  // the half-filled image is dropped, and width and height are set only after success.
  if (!png::decode(data, size, header, png::Form::Straight, reinterpret_cast<uint8_t*>(img->pixels.data()), nullptr,
                   error))
    return nullptr;
  img->width = header.width;
  img->height = header.height;
  return img;
}

rt::Ref<Image> Image::fromBytes(const rt::Ref<ByteArray>& bytes) {
  if (!bytes) return nullptr;
  return fromMemory(bytes->bytes.data(), bytes->bytes.size());
}

rt::Ref<Image> Image::fromFile(const std::string& path) {
  rt::FileBytes read = rt::readBoundedFile(path, rt::fileKinds::IMAGE);
  // Unreadable and empty files both give null without reaching the decoder.
  if (!read.ok() || read.bytes.empty()) return nullptr;
  return fromMemory(read.bytes.data(), read.bytes.size());
}

GX_DEFINE_CLASS(Image, "platkit.graphics.Image") {
  c.field("width", &Image::width)
      .field("height", &Image::height)
      .staticMethod("fromBytes", &Image::fromBytes)
      .staticMethod("fromFile", &Image::fromFile);
}

}  // namespace platform
