#pragma once
#include <string>

namespace platform {

// Registers the text classes by name and plugs the FONT loader into the
// asset registry (a FONT asset registers its face under its id).
void bootText();
// Drops every registered font and cached glyph (tests).
void resetText();

// Registers DejaVu Sans and DejaVu Sans Bold from the bundled font folder as
// the default font; false (with a diagnostic line) when they cannot be read.
bool registerBundledFonts();
// The bundled font folder (until the program embeds its fonts).
std::string bundledFontDir();

}  // namespace platform
