#pragma once
// Builds the scenery of one stage from its table (StageTable.h) into a play
// state: sets PlayState::curStage and the zoom before any sprite, then makes
// and adds the rows in order. A missing image or atlas leaves that sprite
// bare; the stage is still built.
#include <string_view>

#include "game/play/StageTable.h"

namespace game {

class StageBuilder {
 public:
  // songFolder: the song's folder name (the school crowd is scared on "roses").
  static void build(PlayState& state, std::string_view stageName, std::string_view songFolder);

 private:
  StageBuilder(PlayState& state, const StageDef& def, std::string_view songFolder);
  void run();
  rt::Ref<gx::GxSprite> makeSprite(const StageRow& row) const;
  void shape(gx::GxSprite& sprite, const StageRow& row) const;
  void place(const rt::Ref<gx::GxSprite>& sprite, const StageRow& row);
  void runHook(const StageRow& row);
  void addLimoDancers(const StageRow& row);
  void addPhillyLights(const StageRow& row);
  void sizeSchool();
  void addSchoolGirls(const StageRow& row);

  PlayState& state_;
  const StageDef& def_;
  std::string_view songFolder_;
  std::vector<rt::Ref<gx::GxSprite>> made_;  // this stage's sprites, in row order
};

}  // namespace game
