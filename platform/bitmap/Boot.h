#pragma once
namespace platform {
// Registers the bitmap, image and vector drawing classes by name.
void bootBitmap();
}  // namespace platform
