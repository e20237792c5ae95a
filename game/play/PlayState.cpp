#include "game/play/PlayState.h"

#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/HealthIcon.h"
#include "game/play/Note.h"
#include "game/play/WiggleEffect.h"
#include "engine/math/GxMath.h"

namespace game {

bool PlayState::showCutscene = true;
rt::Ref<PlayState> PlayState::instance;
std::string PlayState::curStage;
rt::Ref<rt::Record> PlayState::SONG;
bool PlayState::isStoryMode = false;
int32_t PlayState::storyWeek = 0;
std::vector<std::string> PlayState::storyPlaylist;
int32_t PlayState::storyDifficulty = 1;
int32_t PlayState::weekSong = 0;
int32_t PlayState::weekScore = 0;
int32_t PlayState::shits = 0;
int32_t PlayState::bads = 0;
int32_t PlayState::goods = 0;
int32_t PlayState::sicks = 0;
rt::Ref<gx::GxSprite> PlayState::songPosBG;
rt::Ref<gx::GxBar> PlayState::songPosBar;
rt::Ref<Replay> PlayState::rep;
bool PlayState::loadRep = false;
std::vector<bool> PlayState::noteBools{false, false, false, false};
rt::Ref<Character> PlayState::dad;
rt::Ref<Character> PlayState::gf;
rt::Ref<Boyfriend> PlayState::boyfriend;
rt::Ref<gx::GxObject> PlayState::prevCamFollow;
rt::Ref<PlayState::SpriteGroup> PlayState::strumLineNotes;
rt::Ref<PlayState::SpriteGroup> PlayState::playerStrums;
rt::Ref<PlayState::SpriteGroup> PlayState::cpuStrums;
int32_t PlayState::misses = 0;
int32_t PlayState::campaignMisses = 0;
int32_t PlayState::campaignScore = 0;
bool PlayState::offsetTesting = false;
double PlayState::daPixelZoom = 6;
bool PlayState::theFunne = true;
int32_t PlayState::repPresses = 0;
int32_t PlayState::repReleases = 0;
double PlayState::timeCurrently = 0;
double PlayState::timeCurrentlyR = 0;
double PlayState::songOffset = 0;
int32_t PlayState::highestCombo = 0;
rt::Ref<rt::Object> PlayState::luaModchart;
double PlayState::songRate = 1.5;
rt::Ref<rt::Object> PlayState::webmHandler;

void PlayState::resetStatics() {
  showCutscene = true;
  instance = nullptr;
  curStage = "";
  SONG = nullptr;
  isStoryMode = false;
  storyWeek = 0;
  storyPlaylist = {};
  storyDifficulty = 1;
  weekSong = 0;
  weekScore = 0;
  shits = 0;
  bads = 0;
  goods = 0;
  sicks = 0;
  songPosBG = nullptr;
  songPosBar = nullptr;
  rep = nullptr;
  loadRep = false;
  noteBools = std::vector<bool>{false, false, false, false};
  dad = nullptr;
  gf = nullptr;
  boyfriend = nullptr;
  prevCamFollow = nullptr;
  strumLineNotes = nullptr;
  playerStrums = nullptr;
  cpuStrums = nullptr;
  misses = 0;
  campaignMisses = 0;
  campaignScore = 0;
  offsetTesting = false;
  daPixelZoom = 6;
  theFunne = true;
  repPresses = 0;
  repReleases = 0;
  timeCurrently = 0;
  timeCurrentlyR = 0;
  songOffset = 0;
  highestCombo = 0;
  luaModchart = nullptr;
  songRate = 1.5;
  webmHandler = nullptr;
}

void PlayState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  // The member initialisers gave every plain value; the lists and the two
  // objects are made here, new for each play state.
  unspawnNotes.clear();
  notesHitArray.clear();
  dialogue = {"dad:blah blah blah", "bf:coolswag"};
  wiggleShit = rt::New<WiggleEffect>();
  saveNotes = rt::New<rt::Array>();
  saveJudge.clear();
  replayAna = rt::New<Analysis>();
  luaWiggles.clear();
  keys = {false, false, false, false};
  hits.clear();
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

void PlayState::addObject(rt::Ref<gx::GxBasic> object) { add(std::move(object)); }

void PlayState::removeObject(rt::Ref<gx::GxBasic> object) { remove(std::move(object)); }

bool PlayState::NearlyEquals(double value1, double value2, double unimportantDifference) {
  const double difference = gx::GxMath::roundDecimal(value1, 1) - gx::GxMath::roundDecimal(value2, 1);
  return std::abs(difference) < unimportantDifference;
}

int32_t PlayState::sortByShit(rt::Ref<Note> obj1, rt::Ref<Note> obj2) {
  const double a = obj1 ? obj1->strumTime : 0;
  const double b = obj2 ? obj2->strumTime : 0;
  return a < b ? -1 : (a > b ? 1 : 0);
}

void PlayState::focusIn() {}

GX_DEFINE_CLASS(PlayState, "game.play.PlayState") {
  c.field("halloweenLevel", &PlayState::halloweenLevel);
  c.field("splst", &PlayState::splst);
  c.field("songLength", &PlayState::songLength);
  c.field("tolvaEngineWatermark", &PlayState::tolvaEngineWatermark);
  c.field("storyDifficultyText", &PlayState::storyDifficultyText);
  c.field("iconRPC", &PlayState::iconRPC);
  c.field("detailsText", &PlayState::detailsText);
  c.field("detailsPausedText", &PlayState::detailsPausedText);
  c.field("vocals", &PlayState::vocals);
  c.field("originalX", &PlayState::originalX);
  c.field("notes", &PlayState::notes);
  c.field("unspawnNotes", &PlayState::unspawnNotes);
  c.field("strumLine", &PlayState::strumLine);
  c.field("curSection", &PlayState::curSection);
  c.field("camFollow", &PlayState::camFollow);
  c.field("camZooming", &PlayState::camZooming);
  c.field("curSong", &PlayState::curSong);
  c.field("gfSpeed", &PlayState::gfSpeed);
  c.field("health", &PlayState::health);
  c.field("combo", &PlayState::combo);
  c.field("accuracy", &PlayState::accuracy);
  c.field("accuracyDefault", &PlayState::accuracyDefault);
  c.field("totalNotesHit", &PlayState::totalNotesHit);
  c.field("totalNotesHitDefault", &PlayState::totalNotesHitDefault);
  c.field("totalPlayed", &PlayState::totalPlayed);
  c.field("ss", &PlayState::ss);
  c.field("healthBarBG", &PlayState::healthBarBG);
  c.field("healthBar", &PlayState::healthBar);
  c.field("songPositionBar", &PlayState::songPositionBar);
  c.field("generatedMusic", &PlayState::generatedMusic);
  c.field("startingSong", &PlayState::startingSong);
  c.field("iconP1", &PlayState::iconP1);
  c.field("iconP2", &PlayState::iconP2);
  c.field("camHUD", &PlayState::camHUD);
  c.field("camGame", &PlayState::camGame);
  c.field("notesHitArray", &PlayState::notesHitArray);
  c.field("currentFrames", &PlayState::currentFrames);
  c.field("dialogue", &PlayState::dialogue);
  c.field("halloweenBG", &PlayState::halloweenBG);
  c.field("isHalloween", &PlayState::isHalloween);
  c.field("crazyMode", &PlayState::crazyMode);
  c.field("isDorizezoziduz", &PlayState::isDorizezoziduz);
  c.field("phillyCityLights", &PlayState::phillyCityLights);
  c.field("phillyTrain", &PlayState::phillyTrain);
  c.field("trainSound", &PlayState::trainSound);
  c.field("limo", &PlayState::limo);
  c.field("grpLimoDancers", &PlayState::grpLimoDancers);
  c.field("fastCar", &PlayState::fastCar);
  c.field("songName", &PlayState::songName);
  c.field("upperBoppers", &PlayState::upperBoppers);
  c.field("bottomBoppers", &PlayState::bottomBoppers);
  c.field("santa", &PlayState::santa);
  c.field("fc", &PlayState::fc);
  c.field("bgGirls", &PlayState::bgGirls);
  c.field("wiggleShit", &PlayState::wiggleShit);
  c.field("talking", &PlayState::talking);
  c.field("songScore", &PlayState::songScore);
  c.field("songScoreDef", &PlayState::songScoreDef);
  c.field("scoreTxt", &PlayState::scoreTxt);
  c.field("replayTxt", &PlayState::replayTxt);
  c.field("defaultCamZoom", &PlayState::defaultCamZoom);
  c.field("funneEffect", &PlayState::funneEffect);
  c.field("inCutscene", &PlayState::inCutscene);
  c.field("triggeredAlready", &PlayState::triggeredAlready);
  c.field("allowedToHeadbang", &PlayState::allowedToHeadbang);
  c.field("botPlayState", &PlayState::botPlayState);
  c.field("saveNotes", &PlayState::saveNotes);
  c.field("saveJudge", &PlayState::saveJudge);
  c.field("replayAna", &PlayState::replayAna);
  c.field("executeModchart", &PlayState::executeModchart);
  c.field("startTimer", &PlayState::startTimer);
  c.field("perfectMode", &PlayState::perfectMode);
  c.field("luaWiggles", &PlayState::luaWiggles);
  c.field("previousFrameTime", &PlayState::previousFrameTime);
  c.field("lastReportedPlayheadPosition", &PlayState::lastReportedPlayheadPosition);
  c.field("songTime", &PlayState::songTime);
  c.field("keys", &PlayState::keys);
  c.field("songStarted", &PlayState::songStarted);
  c.field("debugNum", &PlayState::debugNum);
  c.field("paused", &PlayState::paused);
  c.field("startedCountdown", &PlayState::startedCountdown);
  c.field("canPause", &PlayState::canPause);
  c.field("nps", &PlayState::nps);
  c.field("maxNPS", &PlayState::maxNPS);
  c.field("stopUpdate", &PlayState::stopUpdate);
  c.field("removedVideo", &PlayState::removedVideo);
  c.field("endingSong", &PlayState::endingSong);
  c.field("hits", &PlayState::hits);
  c.field("offsetTest", &PlayState::offsetTest);
  c.field("timeShown", &PlayState::timeShown);
  c.field("currentTimingShown", &PlayState::currentTimingShown);
  c.field("upHold", &PlayState::upHold);
  c.field("downHold", &PlayState::downHold);
  c.field("rightHold", &PlayState::rightHold);
  c.field("leftHold", &PlayState::leftHold);
  c.field("fuckingVolume", &PlayState::fuckingVolume);
  c.field("useVideo", &PlayState::useVideo);
  c.field("playingDathing", &PlayState::playingDathing);
  c.field("videoSprite", &PlayState::videoSprite);
  c.field("mashing", &PlayState::mashing);
  c.field("mashViolations", &PlayState::mashViolations);
  c.field("quillModeScore", &PlayState::quillModeScore);
  c.field("fastCarCanDrive", &PlayState::fastCarCanDrive);
  c.field("trainMoving", &PlayState::trainMoving);
  c.field("trainFrameTiming", &PlayState::trainFrameTiming);
  c.field("trainCars", &PlayState::trainCars);
  c.field("trainFinishing", &PlayState::trainFinishing);
  c.field("trainCooldown", &PlayState::trainCooldown);
  c.field("startedMoving", &PlayState::startedMoving);
  c.field("danced", &PlayState::danced);
  c.field("lightningStrikeBeat", &PlayState::lightningStrikeBeat);
  c.field("lightningOffset", &PlayState::lightningOffset);
  c.field("curLight", &PlayState::curLight);
  c.staticField("showCutscene", &PlayState::showCutscene);
  c.staticField("instance", &PlayState::instance);
  c.staticField("curStage", &PlayState::curStage);
  c.staticField("SONG", &PlayState::SONG);
  c.staticField("isStoryMode", &PlayState::isStoryMode);
  c.staticField("storyWeek", &PlayState::storyWeek);
  c.staticField("storyPlaylist", &PlayState::storyPlaylist);
  c.staticField("storyDifficulty", &PlayState::storyDifficulty);
  c.staticField("weekSong", &PlayState::weekSong);
  c.staticField("weekScore", &PlayState::weekScore);
  c.staticField("shits", &PlayState::shits);
  c.staticField("bads", &PlayState::bads);
  c.staticField("goods", &PlayState::goods);
  c.staticField("sicks", &PlayState::sicks);
  c.staticField("songPosBG", &PlayState::songPosBG);
  c.staticField("songPosBar", &PlayState::songPosBar);
  c.staticField("rep", &PlayState::rep);
  c.staticField("loadRep", &PlayState::loadRep);
  c.staticField("noteBools", &PlayState::noteBools);
  c.staticField("dad", &PlayState::dad);
  c.staticField("gf", &PlayState::gf);
  c.staticField("boyfriend", &PlayState::boyfriend);
  c.staticField("prevCamFollow", &PlayState::prevCamFollow);
  c.staticField("strumLineNotes", &PlayState::strumLineNotes);
  c.staticField("playerStrums", &PlayState::playerStrums);
  c.staticField("cpuStrums", &PlayState::cpuStrums);
  c.staticField("misses", &PlayState::misses);
  c.staticField("campaignMisses", &PlayState::campaignMisses);
  c.staticField("campaignScore", &PlayState::campaignScore);
  c.staticField("offsetTesting", &PlayState::offsetTesting);
  c.staticField("daPixelZoom", &PlayState::daPixelZoom);
  c.staticField("theFunne", &PlayState::theFunne);
  c.staticField("repPresses", &PlayState::repPresses);
  c.staticField("repReleases", &PlayState::repReleases);
  c.staticField("timeCurrently", &PlayState::timeCurrently);
  c.staticField("timeCurrentlyR", &PlayState::timeCurrentlyR);
  c.staticField("songOffset", &PlayState::songOffset);
  c.staticField("highestCombo", &PlayState::highestCombo);
  c.staticField("luaModchart", &PlayState::luaModchart);
  c.staticField("songRate", &PlayState::songRate);
  c.staticField("webmHandler", &PlayState::webmHandler);
  c.method("addObject", &PlayState::addObject)
      .method("removeObject", &PlayState::removeObject)
      .method("create", &PlayState::create)
      .method("showItBitch", &PlayState::showItBitch)
      .method("schoolIntro", &PlayState::schoolIntro)
      .method("startCountdown", &PlayState::startCountdown)
      .method("getKey", &PlayState::getKey)
      .method("releaseInput", &PlayState::releaseInput)
      .method("handleInput", &PlayState::handleInput)
      .method("startSong", &PlayState::startSong)
      .method("generateSong", &PlayState::generateSong)
      .method("sortByShit", &PlayState::sortByShit)
      .method("generateStaticArrows", &PlayState::generateStaticArrows)
      .method("tweenCamIn", &PlayState::tweenCamIn)
      .method("openSubState", &PlayState::openSubState)
      .method("closeSubState", &PlayState::closeSubState)
      .method("resyncVocals", &PlayState::resyncVocals)
      .method("update", &PlayState::update)
      .method("endSong", &PlayState::endSong)
      .method("popUpScore", &PlayState::popUpScore)
      .method("NearlyEquals", &PlayState::NearlyEquals, {rt::Value(), rt::Value(), 10})
      .method("keyShit", &PlayState::keyShit)
      .method("findByTime", &PlayState::findByTime)
      .method("findByTimeIndex", &PlayState::findByTimeIndex)
      .method("focusOut", &PlayState::focusOut)
      .method("focusIn", &PlayState::focusIn)
      .method("backgroundVideo", &PlayState::backgroundVideo)
      .method("noteMiss", &PlayState::noteMiss, {1})
      .method("updateAccuracy", &PlayState::updateAccuracy)
      .method("getKeyPresses", &PlayState::getKeyPresses)
      .method("noteCheck", &PlayState::noteCheck)
      .method("goodNoteHit", &PlayState::goodNoteHit, {rt::Value(), true})
      .method("resetFastCar", &PlayState::resetFastCar)
      .method("fastCarDrive", &PlayState::fastCarDrive)
      .method("trainStart", &PlayState::trainStart)
      .method("updateTrainPos", &PlayState::updateTrainPos)
      .method("trainReset", &PlayState::trainReset)
      .method("lightningStrikeShit", &PlayState::lightningStrikeShit)
      .method("stepHit", &PlayState::stepHit)
      .method("beatHit", &PlayState::beatHit)
      .method("destroy", &PlayState::destroy);
}

}  // namespace game
