#pragma once
// The asset catalogue: the fonts built into the program and the eleven
// libraries of the game, each with its manifest under "manifest/". init runs
// once, before the window exists; the preloader then loads what it queued.
#include <string>
#include <vector>

#include "platform/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"

namespace app {

class ManifestResources : public rt::Object {
  GX_CLASS(ManifestResources, rt::Object)
 public:
  // The libraries, in the order their paths are set and they are queued.
  static const std::vector<std::string>& libraryNames();

  static std::string rootPath;
  // Libraries already registered at init; names still to be loaded.
  static std::vector<rt::Ref<platform::AssetLibrary>> preloadLibraries;
  static std::vector<std::string> preloadLibraryNames;

  // config: the application's configuration record or null; its "rootPath"
  // moves every manifest path (default "./").
  static void init(const rt::Value& config);

  // The four fonts from the bytes compiled into the program, in catalogue
  // order, each also found by the name the game uses for it. False when one
  // is missing or does not open.
  static bool registerFonts();
};

}  // namespace app
