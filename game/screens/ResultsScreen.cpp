/*
 * Presents the outcome of a finished song or story week and offers three ways on. Creation gathers
 * the score, tallies and replay record, formats them into text, feeds the recorded hits to a
 * graph, and then slides or fades the pieces in from their hidden starting places. After that each
 * update raises the tune's volume and takes at most one exit: continue, watch the replay or play
 * the song again. The exits work through the shared song setup, whose replay and replay flag they
 * set before the next screen is started. Destruction ends the tune, its fade and the graph.
 */
#include "game/screens/ResultsScreen.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxInputStatus.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/math/GxRandom.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Controls.h"
#include "game/data/CoolUtil.h"
#include "game/data/HelperFunctions.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/play/PlayState.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ScreenAssets.h"
#include "game/screens/SongRestart.h"
#include "game/screens/ValueText.h"
#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

constexpr double RESULTS_TUNE_TARGET = 0.5;
// Per second: update scales it by the elapsed time, so the tune is still rising long after the
// half-second slide has ended.
constexpr double RESULTS_TUNE_RISE = 0.01;
constexpr double TUNE_FADE = 0.3;
constexpr double RESULTS_SLIDE_SECONDS = 0.5;
constexpr double GRAPH_WIDTH = 460;
constexpr double GRAPH_HEIGHT = 240;
constexpr gx::GxColor RESULTS_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor RESULTS_BLACK = int32_t(0xFF000000);

Controls* resultsControls() { return PlayerSettings::player1 ? PlayerSettings::player1->controls().get() : nullptr; }

bool justPressed(int32_t key) {
  return gx::GxG::keys && gx::GxG::keys->checkStatus(key, gx::GxInputStatus::JUST_PRESSED);
}

// Null when the finished song left no replay; the helpers below turn that into an empty value or a
// null list, so the screen can still be built.
rt::Ref<rt::Record> replayRecord() { return songSetup().rep ? songSetup().rep->replay() : nullptr; }

rt::Value recordField(const char* name) {
  const rt::Ref<rt::Record> record = replayRecord();
  return record ? record->get(name) : rt::Value();
}

// The pointer is borrowed. The value it comes from is a temporary, so the list lasts only while
// the replay record holds it.
const rt::Array* recordList(const char* name) { return recordField(name).as<rt::Array>(); }

// Element k of a "songNotes" entry, 0 when the entry is shorter or holds
// something else there.
double element(const rt::Array* entry, int32_t k) {
  if (!entry || entry->length() <= k) return 0;
  const rt::Value v = entry->get(k);
  return v.isNumber() ? v.asNumber() : 0;
}

// A ratio of two counts to one decimal; 0 when there is nothing to divide by.
double ratio(int32_t over, int32_t under) {
  return under == 0 ? 0 : HelperFunctions::truncateFloat(double(over) / double(under), 1);
}

// Adding 0.5 before the floor sends halves upwards: 3.5 gives "4" and -2.5 gives "-2".
std::string nearest(double x) { return rt::numberToString(std::floor(x + 0.5)); }

std::string difficultyName() {
  return rt::toUpperCase(CoolUtil::difficultyFromInt(songSetup().storyDifficulty).value_or(""));
}

std::string resultsSongName() {
  const std::optional<std::string>& song = songSetup().chart().song;
  return song ? *song : std::string("null");
}

rt::Ref<rt::Record> tweenOptions(const char* ease) {
  rt::Ref<rt::Record> options = rt::newRecord();
  // Without an ease name the record stays empty, ready for the caller to add its own options.
  if (ease) options->set("ease", rt::Value(gx::GxEase::byName(ease)));
  return options;
}

void slide(const rt::Ref<gx::GxBasic>& target, const char* property, double to, const char* ease,
           rt::Ref<rt::Record> options = nullptr) {
  rt::Ref<rt::Record> values = rt::newRecord();
  values->set(property, rt::Value(to));
  // Options passed in replace the ease altogether; the ease name is used only to build them when
  // there are none.
  if (!options) options = tweenOptions(ease);
  gx::GxTween::tween(rt::Value(target), rt::Value(values), RESULTS_SLIDE_SECONDS, options);
}

}  // namespace

void ResultsScreen::construct(gx::GxColor BGColor) {
  frames = 0;
  gx::GxSubState::construct(BGColor);
}

// songScore is ignored after a story week, where the campaign total takes its place. The letter
// rank is worked out from the full accuracy, while the text shows it to two decimals.
std::string ResultsScreen::comboLines(double accuracyPercent, int32_t songScore) {
  const SongTallies& tallies = songTallies();
  // After a story week the judgement counters hold the whole week, and so
  // do the combo breaks, the highest combo and the score beside them.
  const bool week = songSetup().isStoryMode;
  const int32_t breaks = week ? tallies.campaignMisses : tallies.misses;
  const int32_t highest = week ? tallies.campaignHighestCombo : tallies.highestCombo;
  const int32_t score = week ? tallies.campaignScore : songScore;
  return "Judgements:\nSicks - " + rt::intToString(tallies.sicks) + "\nGoods - " + rt::intToString(tallies.goods) +
         "\nBads - " + rt::intToString(tallies.bads) + "\n\nCombo Breaks: " + rt::intToString(breaks) +
         "\nHighest Combo: " + rt::intToString(highest + 1) + "\n\nScore: " + rt::intToString(score) +
         "\nAccuracy: " + rt::numberToString(HelperFunctions::truncateFloat(accuracyPercent, 2)) + "%\n\n" +
         Ratings::GenerateLetterRank(accuracyPercent) + "\n\nF1 - View replay\nF2 - Replay song\r\n        ";
}

std::string ResultsScreen::settingsLine(double mean) {
  const SongTallies& tallies = songTallies();
  // With 7 sicks and 2 goods the ratio is 3.5, shown as "4:1". With no goods it is 0, shown as
  // "0:1".
  return "SF: " + valueText(recordField("sf")) + " | Ratio (SA/GA): " + nearest(ratio(tallies.sicks, tallies.goods)) +
         ":1 " + nearest(ratio(tallies.goods, tallies.bads)) +
         ":1 | Mean: " + rt::numberToString(mean) + "ms | Played on " + resultsSongName() + " " + difficultyName();
}

// One pass does two jobs: it averages the recorded offsets and, when a graph is given, plots them.
// A null target gives the mean alone.
double ResultsScreen::meanOffset(HitGraph* target) {
  const rt::Array* notes = recordList("songNotes");
  const rt::Array* judgements = recordList("songJudgements");
  const int32_t n = notes ? notes->length() : 0;
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    const rt::Array* entry = notes->get(i).as<rt::Array>();
    // Element 3 is the offset averaged and plotted; element 0 goes to the graph as the hit's
    // position. Offsets of 10, -4 and 0 give 6 / 3 = 2.
    const double offset = element(entry, 3);
    sum += offset;
    // An entry whose second element is -1 is kept off the graph, yet its offset has already joined
    // the sum and it still counts in n. An entry too short to have that element, or with something
    // other than a number there, is plotted.
    const bool drawn = !(entry && entry->length() >= 2 && entry->get(1).isNumber() && entry->get(1).asNumber() == -1);
    // Judgements are matched to notes by index, so the two lists must stay in step.
    if (target && drawn)
      target->addToHistory(offset, valueText(judgements ? judgements->get(i) : rt::Value()), element(entry, 0));
  }
  // No entries: nothing to average, so the mean is 0 rather than 0 / 0.
  return n == 0 ? 0 : HelperFunctions::truncateFloat(sum / n, 2);
}

void ResultsScreen::create() {
  const double width = gx::GxG::width, height = gx::GxG::height;
  background = rt::New<gx::GxSprite>(0, 0);
  background->makeGraphic(int32_t(width), int32_t(height), RESULTS_BLACK);
  background->scrollFactor->set(0, 0);
  add(background);
  startTune();
  // Hidden until slideIn raises it. The same goes for the panel and graph below, while the texts
  // start beyond the top or bottom edge instead.
  background->set_alpha(0);

  text = addText(20, -55, 34, "Song Cleared!", 4);
  if (songSetup().isStoryMode) text->set_text("Week Cleared!");
  PlayState* play = PlayState::instance.get();
  // With no play state, accuracy and score are shown as 0.
  const double played = play ? play->score().accuracy() : 0;
  comboText = addText(20, -75, 28, comboLines(played, play ? play->score().songScore() : 0), 4);
  contText = addText(width - 475, height + 50, 28,
                     std::string("Press ") + (KeyBinds::gamepad ? "A" : "ENTER") + " to continue.", 4);

  anotherBackground = rt::New<gx::GxSprite>(width - 500, 45);
  anotherBackground->makeGraphic(450, 240, RESULTS_BLACK);
  anotherBackground->scrollFactor->set(0, 0);
  anotherBackground->set_alpha(0);
  add(anotherBackground);

  graph = rt::New<HitGraph>(int32_t(width - 500), 45, 495, 240);
  graph->set_alpha(0);
  // The sprite displays the graph object itself, so the graph stays reachable through its own
  // field for adding hits, updating and fading.
  graphSprite = rt::New<OFLSprite>(width - 510, 45, int32_t(GRAPH_WIDTH), int32_t(GRAPH_HEIGHT),
                                   rt::Ref<platform::Sprite>(graph.get()));
  graphSprite->scrollFactor->set(0, 0);
  graphSprite->set_alpha(0);
  add(graphSprite);

  // Must come before the graph's update, because meanOffset is what adds the hits to it. The
  // settings line needs the mean as well.
  const double mean = meanOffset(graph.get());
  graph->update();
  settingsText = addText(20, height + 50, 16, settingsLine(mean), 2);

  // Comes after everything has been created, since it starts a tween on each of the pieces.
  slideIn();
  useLastCamera();
  gx::GxSubState::create();
}

void ResultsScreen::startTune() {
  music = rt::New<gx::GxSound>();
  music->loadEmbedded(rt::Value(checkedMusic("breakfast")), true, true);
  music->set_volume(0);
  const int32_t half = int32_t(music->get_length() * 0.5);
  // Begins somewhere in the first half, or at 0 when there is no random source. The volume is 0 at
  // this point, so the jump in is silent.
  music->play(false, gx::GxG::random ? double(gx::GxG::random->int_(0, half)) : 0);
}

// Adds the line to the screen before returning it, so a caller must not add it again. The order of
// the calls therefore sets the order in which lines are drawn.
rt::Ref<gx::GxText> ResultsScreen::addText(double x, double y, int32_t size, const std::string& content,
                                           double border) {
  rt::Ref<gx::GxText> line = rt::New<gx::GxText>(x, y, 0, content);
  line->set_size(size);
  line->setBorderStyle(gx::GxTextBorderStyle::OUTLINE, RESULTS_BLACK, border, 1);
  line->set_color(RESULTS_WHITE);
  line->scrollFactor->set(0, 0);
  add(line);
  return line;
}

void ResultsScreen::slideIn() {
  const double height = gx::GxG::height;
  // Stops at half alpha, so what lies behind the screen stays visible through it.
  slide(background, "alpha", 0.5, nullptr);
  slide(text, "y", 20, "expoInOut");
  slide(comboText, "y", 145, "expoInOut");
  slide(contText, "y", height - 45, "expoInOut");
  slide(settingsText, "y", height - 35, "expoInOut");
  // The graph and the sprite showing it fade in with their panel.
  rt::Ref<HitGraph> shown = graph;
  // The callback keeps its own references, so both objects last as long as the tween can call it,
  // even if the screen has let go of its fields.
  rt::Ref<OFLSprite> sprite = graphSprite;
  rt::Ref<rt::Record> options = tweenOptions(nullptr);
  options->set("onUpdate", rt::Value(rt::fn([shown, sprite](rt::Args args) -> rt::Value {
                 auto* tween = args.size() > 0 ? args[0].as<gx::GxTween>() : nullptr;
                 // Called without a tween, it takes the fade as finished and shows both at full
                 // alpha.
                 const double percent = tween ? tween->get_percent() : 1;
                 shown->set_alpha(percent);
                 sprite->set_alpha(percent);
                 return {};
               })));
  // The panel stops at 0.6 while the callback carries the graph on to 1, so the plot ends up
  // stronger than its backing. The ease is null because the options already given would override
  // it.
  slide(anotherBackground, "alpha", 0.6, nullptr, options);
}

void ResultsScreen::useLastCamera() {
  // With no camera to choose, the screen keeps the one it has.
  if (!gx::GxG::cameras || gx::GxG::cameras->list.empty()) return;
  set_cameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(gx::GxG::cameras->list.back())}));
}

void ResultsScreen::update(double elapsed) {
  if (music && music->get_volume() < RESULTS_TUNE_TARGET) music->set_volume(music->get_volume() + RESULTS_TUNE_RISE * elapsed);
  // One exit a frame: accept drops the replay that F1 would read.
  Controls* c = resultsControls();
  if (c && c->get_ACCEPT()) goOn();
  else if (justPressed(gx::GxKey::F1)) viewReplay();
  else if (justPressed(gx::GxKey::F2)) replaySong();
  // Runs after the exit checks, so a press is acted on before the members advance.
  gx::GxSubState::update(elapsed);
}

// Clears the replay and its flag so the next song starts as normal play. A story week returns to
// the main menu with the menu music restarted; a single song goes back to freeplay.
void ResultsScreen::goOn() {
  if (music) music->fadeOut(TUNE_FADE);
  songSetup().loadRep = false;
  songSetup().rep = nullptr;
  if (songSetup().isStoryMode) {
    if (gx::GxG::sound) gx::GxG::sound->playMusic(rt::Value(checkedMusic("freakyMenu")), 1, true);
    gx::GxG::switchState(rt::New<MainMenuState>());
  } else {
    gx::GxG::switchState(rt::New<FreeplayState>());
  }
}

void ResultsScreen::viewReplay() {
  const std::string path = songSetup().rep ? songSetup().rep->path() : std::string();
  GX_TRACE(path);
  // Loads the replay again from its file rather than reusing the object in memory. Song and
  // difficulty are then taken from that copy, not from the current setup.
  rt::Ref<Replay> again = Replay::LoadReplay(path);
  const int32_t difficulty = replayDifficulty(again->replay());
  rt::Ref<rt::Record> chart = loadSongChart(replaySongName(again->replay()), difficulty);
  // Nothing has been changed yet, so when the chart cannot be loaded the results simply stay up
  // and the other keys still work.
  if (!chart) return;
  // Both are set before playSingleSong, so the song it starts finds the replay in place.
  songSetup().rep = again;
  songSetup().loadRep = true;
  if (music) music->fadeOut(TUNE_FADE);
  playSingleSong(chart, difficulty, 0);
}

void ResultsScreen::replaySong() {
  rt::Ref<rt::Record> chart = loadSongChart(resultsSongName(), songSetup().storyDifficulty);
  // The same rule as for the replay: the setup is touched only once there is a chart to play.
  if (!chart) return;
  songSetup().rep = nullptr;
  songSetup().loadRep = false;
  if (music) music->fadeOut(TUNE_FADE);
  playSingleSong(chart, songSetup().storyDifficulty, 0);
}

void ResultsScreen::destroy() {
  if (music) {
    // The fade holds the tune only weakly: it ends with the tune.
    if (music->fadeTween) music->fadeTween->cancel();
    music->stop();
    music->destroy();
    // Cleared so that the null checks in update and the exits hold, and a second destroy skips
    // this block.
    music = nullptr;
  }
  if (graph) graph->destroy();
  gx::GxSubState::destroy();
}

// The default of 0 lets the screen be created by name without a colour.
GX_DEFINE_CLASS(ResultsScreen, "game.screens.ResultsScreen") {
  c.field("background", &ResultsScreen::background)
      .field("text", &ResultsScreen::text)
      .field("anotherBackground", &ResultsScreen::anotherBackground)
      .field("graph", &ResultsScreen::graph)
      .field("graphSprite", &ResultsScreen::graphSprite)
      .field("comboText", &ResultsScreen::comboText)
      .field("contText", &ResultsScreen::contText)
      .field("settingsText", &ResultsScreen::settingsText)
      .field("music", &ResultsScreen::music)
      .field("graphData", &ResultsScreen::graphData)
      .field("ranking", &ResultsScreen::ranking)
      .field("accuracy", &ResultsScreen::accuracy)
      .field("frames", &ResultsScreen::frames)
      .method("create", &ResultsScreen::create)
      .method("update", &ResultsScreen::update)
      .method("destroy", &ResultsScreen::destroy)
      .constructor<gx::GxColor>({rt::Value(0)});
}

}  // namespace game
