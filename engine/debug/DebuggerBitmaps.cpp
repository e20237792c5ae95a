/*
 * Defines the debugger's bitmap classes from one macro and fills each from an image embedded in
 * the program. A class's qualified name gives both its registered name and, through assetIdOf, its
 * resource id. Constructing one makes an empty bitmap, looks the id up, decodes the bytes and
 * takes over the image. bootDebuggerBitmaps at the end registers the classes.
 */
#include "engine/debug/DebuggerBitmaps.h"

#include <algorithm>
#include <vector>

#include "platform/assets/EmbeddedResources.h"
#include "platform/bitmap/ByteArray.h"
#include "platform/bitmap/Image.h"

namespace gx {

namespace {

// Works on its own copy of the name. "gx.system.debug.GraphicLog" becomes
// "__ASSET__:bitmap_gx_system_debug_GraphicLog"; an underscore already there stays, so
// "debug._Window" turns into "debug__Window" with two.
std::string assetIdOf(std::string qualifiedName) {
  std::replace(qualifiedName.begin(), qualifiedName.end(), '.', '_');
  return "__ASSET__:bitmap_" + qualifiedName;
}

// A fresh copy of the resource's bytes, decoded; nothing when it is missing or
// does not decode.
void loadEmbeddedImage(platform::BitmapData& bitmap, const std::string& resourceName) {
  // Looked up at each construction, so a resourceName rewritten by name affects the bitmaps built
  // afterwards and not those that exist.
  const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName);
  if (!r || r->size == 0) return;
  // The vector copies the embedded range, so the decoder works on bytes of its own and the
  // program's data stays as it is for the next construction.
  auto bytes = rt::New<platform::ByteArray>(std::vector<uint8_t>(r->data, r->data + r->size));
  rt::Ref<platform::Image> image = platform::Image::fromBytes(bytes);
  // An image without pixels counts as a failed decode, and the bitmap keeps the empty size it was
  // constructed with.
  if (image && !image->pixels.empty()) bitmap.fromImage(image);
}

}  // namespace

// The base is constructed at 0 x 0 first, since loadEmbeddedImage needs a live bitmap to fill. The
// fill colour 0xFFFFFFFF is passed on as int32 -1, which is why the by-name default is written
// int32_t(-1). resourceName is set during static initialisation, so a static object in another
// source file must not construct one of these bitmaps: the name might not be set yet.
#define GX_DEFINE_DEBUGGER_BITMAP(Name_, qualified_)                                              \
  std::string Name_::resourceName = assetIdOf(qualified_);                                        \
  void Name_::construct(int32_t, int32_t, bool transparent, uint32_t fillColor) {                 \
    platform::BitmapData::construct(0, 0, transparent, int32_t(fillColor));                       \
    loadEmbeddedImage(*this, resourceName);                                                       \
  }                                                                                               \
  GX_DEFINE_CLASS(Name_, qualified_) {                                                            \
    c.staticField("resourceName", &Name_::resourceName)                                           \
        .constructor<int32_t, int32_t, bool, uint32_t>({0, 0, true, int32_t(-1)});                \
  }

// The string has to match the embedded resource's name, including parts such as "_GxDebugger" or
// "_Stats" that the C++ name lacks. A misspelt one still compiles and gives an empty bitmap with
// no message. A new bitmap needs a line here, a declaration in the header and a call in
// bootDebuggerBitmaps.
GX_DEFINE_DEBUGGER_BITMAP(GraphicArrowLeft, "gx.system.debug.GraphicArrowLeft")
GX_DEFINE_DEBUGGER_BITMAP(GraphicArrowRight, "gx.system.debug.GraphicArrowRight")
GX_DEFINE_DEBUGGER_BITMAP(GraphicBitmapLog, "gx.system.debug.GraphicBitmapLog")
GX_DEFINE_DEBUGGER_BITMAP(GraphicCloseButton, "gx.system.debug.GraphicCloseButton")
GX_DEFINE_DEBUGGER_BITMAP(GraphicConsole, "gx.system.debug.GraphicConsole")
GX_DEFINE_DEBUGGER_BITMAP(GraphicCursorCross, "gx.system.debug.interaction.tools.GraphicCursorCross")
GX_DEFINE_DEBUGGER_BITMAP(GraphicDrawDebug, "gx.system.debug._GxDebugger.GraphicDrawDebug")
GX_DEFINE_DEBUGGER_BITMAP(GraphicEraserTool, "gx.system.debug.interaction.tools._Eraser.GraphicEraserTool")
GX_DEFINE_DEBUGGER_BITMAP(GraphicGx, "gx.system.debug._GxDebugger.GraphicGx")
GX_DEFINE_DEBUGGER_BITMAP(GraphicInteractive, "gx.system.debug.GraphicInteractive")
GX_DEFINE_DEBUGGER_BITMAP(GraphicLog, "gx.system.debug.GraphicLog")
GX_DEFINE_DEBUGGER_BITMAP(GraphicMaximizeButton, "gx.system.debug.stats._Stats.GraphicMaximizeButton")
GX_DEFINE_DEBUGGER_BITMAP(GraphicMinimizeButton, "gx.system.debug.stats._Stats.GraphicMinimizeButton")
GX_DEFINE_DEBUGGER_BITMAP(GraphicMoverTool, "gx.system.debug.interaction.tools._Mover.GraphicMoverTool")
GX_DEFINE_DEBUGGER_BITMAP(GraphicStats, "gx.system.debug.GraphicStats")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformCursorDefault,
                          "gx.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformCursorRotate,
                          "gx.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformCursorScaleX,
                          "gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformCursorScaleXY,
                          "gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformCursorScaleY,
                          "gx.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY")
GX_DEFINE_DEBUGGER_BITMAP(GraphicTransformTool, "gx.system.debug.interaction.tools._Transform.GraphicTransformTool")
GX_DEFINE_DEBUGGER_BITMAP(GraphicWatch, "gx.system.debug.GraphicWatch")
GX_DEFINE_DEBUGGER_BITMAP(GraphicWindowHandle, "gx.system.debug._Window.GraphicWindowHandle")

#undef GX_DEFINE_DEBUGGER_BITMAP

void bootDebuggerBitmaps() {
  (void)GraphicArrowLeft::staticClass();
  (void)GraphicArrowRight::staticClass();
  (void)GraphicBitmapLog::staticClass();
  (void)GraphicCloseButton::staticClass();
  (void)GraphicConsole::staticClass();
  (void)GraphicCursorCross::staticClass();
  (void)GraphicDrawDebug::staticClass();
  (void)GraphicEraserTool::staticClass();
  (void)GraphicGx::staticClass();
  (void)GraphicInteractive::staticClass();
  (void)GraphicLog::staticClass();
  (void)GraphicMaximizeButton::staticClass();
  (void)GraphicMinimizeButton::staticClass();
  (void)GraphicMoverTool::staticClass();
  (void)GraphicStats::staticClass();
  (void)GraphicTransformCursorDefault::staticClass();
  (void)GraphicTransformCursorRotate::staticClass();
  (void)GraphicTransformCursorScaleX::staticClass();
  (void)GraphicTransformCursorScaleXY::staticClass();
  (void)GraphicTransformCursorScaleY::staticClass();
  (void)GraphicTransformTool::staticClass();
  (void)GraphicWatch::staticClass();
  (void)GraphicWindowHandle::staticClass();
}

}  // namespace gx
