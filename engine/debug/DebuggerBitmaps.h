#pragma once
// The debugger's icons and cursors: 23 bitmap classes, each filled from the
// embedded image named by its `resourceName` ("__ASSET__:bitmap_" and the
// class's qualified name with every dot made an underscore; writable by
// name). The size arguments are ignored: the image gives the size. Every
// construction decodes a fresh copy of the bytes; a missing resource, or bytes
// that do not decode, leave the bitmap 0 x 0 and report nothing.
#include <cstdint>
#include <string>

#include "platform/bitmap/BitmapData.h"

#define GX_DEBUGGER_BITMAP(Name_)                                                                           \
  class Name_ : public platform::BitmapData {                                                               \
    GX_CLASS(Name_, platform::BitmapData)                                                                   \
   public:                                                                                                  \
    static std::string resourceName;                                                                        \
    void construct(int32_t width = 0, int32_t height = 0, bool transparent = true,                          \
                   uint32_t fillColor = 0xFFFFFFFFu);                                                       \
  };

namespace gx {

// The users of the first group: the window base, the interaction window and
// its tools. The others have no user in this program.
GX_DEBUGGER_BITMAP(GraphicCloseButton)          // 8 x 8
GX_DEBUGGER_BITMAP(GraphicWindowHandle)         // 10 x 10
GX_DEBUGGER_BITMAP(GraphicInteractive)          // 11 x 11
GX_DEBUGGER_BITMAP(GraphicCursorCross)          // 11 x 11
GX_DEBUGGER_BITMAP(GraphicMoverTool)            // 11 x 11
GX_DEBUGGER_BITMAP(GraphicTransformTool)        // 11 x 11
GX_DEBUGGER_BITMAP(GraphicTransformCursorDefault)  // 11 x 11
GX_DEBUGGER_BITMAP(GraphicTransformCursorRotate)   // 10 x 10
GX_DEBUGGER_BITMAP(GraphicTransformCursorScaleX)   // 10 x 10
GX_DEBUGGER_BITMAP(GraphicTransformCursorScaleXY)  // 10 x 10
GX_DEBUGGER_BITMAP(GraphicTransformCursorScaleY)   // 10 x 10

GX_DEBUGGER_BITMAP(GraphicArrowLeft)            // 11 x 11
GX_DEBUGGER_BITMAP(GraphicArrowRight)           // 11 x 11
GX_DEBUGGER_BITMAP(GraphicBitmapLog)            // 11 x 11
GX_DEBUGGER_BITMAP(GraphicConsole)              // 11 x 11
GX_DEBUGGER_BITMAP(GraphicDrawDebug)            // 11 x 11
GX_DEBUGGER_BITMAP(GraphicEraserTool)           // 11 x 11
GX_DEBUGGER_BITMAP(GraphicGx)                   // 12 x 12
GX_DEBUGGER_BITMAP(GraphicLog)                  // 11 x 11
GX_DEBUGGER_BITMAP(GraphicMaximizeButton)       // 10 x 10
GX_DEBUGGER_BITMAP(GraphicMinimizeButton)       // 10 x 10
GX_DEBUGGER_BITMAP(GraphicStats)                // 11 x 11
GX_DEBUGGER_BITMAP(GraphicWatch)                // 11 x 11

// Registers the 23 classes by name (from bootDebug).
void bootDebuggerBitmaps();

}  // namespace gx

#undef GX_DEBUGGER_BITMAP
