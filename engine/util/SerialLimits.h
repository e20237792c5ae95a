#pragma once
// Limits shared by the text serializer and its reader. The writer refuses what
// the reader would refuse, so it never writes a file that cannot be read back.
#include <cstddef>
#include <cstdint>

namespace gx::serial {

// Compound values (arrays, objects, maps, lists, instances, enum values with
// arguments) nested inside one another.
inline constexpr int32_t kMaxDepth = 256;
// One "u" run of nulls in an array.
inline constexpr int32_t kMaxNullRun = int32_t(1) << 20;
// Array elements in one read, all arrays together (so one array too).
inline constexpr size_t kMaxArrayLength = size_t(1) << 24;
// Decoded text in one read, in bytes; every repeat of a text counts again.
inline constexpr size_t kMaxTextBytes = size_t(1) << 26;

inline constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789%:";

}  // namespace gx::serial
