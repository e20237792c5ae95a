#pragma once
// The summary over a finished song (or story week): the judgement counts,
// combo breaks, highest combo, score, accuracy and rank, a line with the
// safe frames, the judgement ratios, the mean offset and the song, and the
// hit graph of the replay record. Accept goes on to the menus, F1 plays the
// replay again, F2 the song; one of them per frame, in that order.
//
// The tune is held by its field alone (neither a member nor in the engine's
// sound list), so the screen destroys it itself when it goes.
#include <string>

#include "engine/core/GxSubState.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"
#include "game/screens/HitGraph.h"
#include "game/screens/OFLSprite.h"
#include "platform/bitmap/BitmapData.h"

namespace game {

class ResultsScreen : public gx::GxSubState {
  GX_CLASS(ResultsScreen, gx::GxSubState)
 public:
  void construct(gx::GxColor BGColor = 0);
  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  // The texts of the counts block and the settings line, from the play
  // state's statics and the replay record. The counts block shows the
  // song's score given, or after a story week the week's score, combo
  // breaks and highest combo; the accuracy is the last song's.
  static std::string comboLines(double accuracy, int32_t songScore);
  static std::string settingsLine(double mean);
  // The mean offset of the record's "songNotes" (0 without any), two
  // decimals; each drawable entry goes to the graph when one is given.
  static double meanOffset(HitGraph* graph);

 private:
  void startTune();
  rt::Ref<gx::GxText> addText(double x, double y, int32_t size, const std::string& content, double border);
  void slideIn();
  void useLastCamera();
  void goOn();
  void viewReplay();
  void replaySong();

  rt::Ref<gx::GxSprite> background;
  rt::Ref<gx::GxText> text;
  rt::Ref<gx::GxSprite> anotherBackground;
  rt::Ref<HitGraph> graph;
  rt::Ref<OFLSprite> graphSprite;
  rt::Ref<gx::GxText> comboText;
  rt::Ref<gx::GxText> contText;
  rt::Ref<gx::GxText> settingsText;
  rt::Ref<gx::GxSound> music;
  rt::Ref<platform::BitmapData> graphData;
  std::string ranking;
  std::string accuracy;
  int32_t frames = 0;
};

}  // namespace game
