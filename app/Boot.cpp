#include "app/Boot.h"

#include "app/entry/DocumentClass.h"
#include "engine/addons/Boot.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/debug/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/helpers/Boot.h"
#include "engine/input/Boot.h"
#include "engine/render/Boot.h"
#include "engine/sound/Boot.h"
#include "engine/system/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/ui/Boot.h"
#include "engine/util/Boot.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/Unserializer.h"
#include "game/data/Boot.h"
#include "game/editor/Boot.h"
#include "game/screens/Boot.h"
#include "game/modchart/Boot.h"
#include "game/play/Boot.h"
#include "mods/Boot.h"
#include "platform/app/Boot.h"
#include "platform/assets/AssetManifest.h"
#include "platform/assets/Boot.h"
#include "platform/audio/Boot.h"
#include "platform/video/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/json/Boot.h"
#include "platform/shader/Boot.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/text/Boot.h"
#include "widgets/Boot.h"

namespace app {

void bootProgram() {
  // The application's meta data: the save files live in the storage folder
  // named after these two entries.
  platform::setApplicationNames("tolvadev", "VSMarlo");
  // Modules boot in dependency order; each boot function registers the
  // module's classes by name and creates its statics.
  platform::bootGeom();
  platform::bootShader();
  platform::bootBitmap();
  platform::bootApp();
  platform::bootDisplay();
  platform::bootAssets();
  platform::bootAudio();
  platform::bootVideo();
  platform::bootText();
  platform::bootJson();
  gx::bootBase();
  gx::bootSave();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootRender();
  gx::bootDebug();
  gx::bootTweens();
  gx::bootInput();
  gx::bootSound();
  gx::bootSystem();
  gx::bootAddons();
  gx::bootHelpers();
  gx::bootUi();
  gx::bootFacade();
  widgets::bootWidgets();
  game::bootData();
  game::bootPlay();
  game::bootScreens();
  game::bootModchart();
  game::bootEditor();
  mods::bootMods();
  // Registered for reflection by name; nothing makes one.
  (void)DocumentClass::staticClass();
  // Manifests with "version" 2 hold their asset list as save text; it names
  // no classes, so the reader resolves none.
  platform::AssetManifest::setTextUnserializer([](const std::string& text) {
    gx::Unserializer reader(text);
    reader.setResolver(nullptr);
    return reader.unserialize();
  });
}

}  // namespace app
