#pragma once
// Builds the scenery of one stage from its table (StageTable.h) into the
// play state's stage: sets the song's curStage and the zoom before any
// sprite, then makes the rows in order and adds them to the scene. A missing image or atlas leaves that sprite
// bare; the stage is still built.
#include <array>
#include <string_view>
#include <vector>

#include "engine/addons/effects/GxWaveEffect.h"
#include "game/play/StageTable.h"

namespace game {

class PlayScene;
class PlayStage;

class StageBuilder {
 public:
  // songFolder: the song's folder name (the school crowd is scared on "roses").
  static void build(PlayStage& stage, PlayScene& scene, std::string_view stageName, std::string_view songFolder);
  // The asset ids of the images build loads for the stage: its rows', and
  // those of the hooks that load images (the limo dancers, the Philly window
  // lights, the school girls).
  static void imagesOf(std::string_view stageName, std::vector<std::string>& ids);
  // The evil school's two waves, one for its backdrop and one for what
  // stands before it. The stage makes them and keeps neither: no sprite
  // shows them, nothing updates them.
  static std::array<rt::Ref<gx::GxWaveEffect>, 2> makeSchoolWaves();

 private:
  StageBuilder(PlayStage& stage, PlayScene& scene, const StageDef& def, std::string_view songFolder);
  void run();
  rt::Ref<gx::GxSprite> makeSprite(const StageRow& row) const;
  void shape(gx::GxSprite& sprite, const StageRow& row) const;
  void place(const rt::Ref<gx::GxSprite>& sprite, const StageRow& row);
  void runHook(const StageRow& row);
  void addLimoDancers(const StageRow& row);
  void addPhillyLights(const StageRow& row);
  void sizeSchool();
  void addSchoolGirls(const StageRow& row);

  PlayStage& stage_;
  PlayScene& scene_;
  const StageDef& def_;
  std::string_view songFolder_;
  std::vector<rt::Ref<gx::GxSprite>> made_;  // this stage's sprites, in row order
};

}  // namespace game
