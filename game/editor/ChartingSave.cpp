// The chart editor's file save through the platform dialog, the autosave in
// the save slot, the reloads and the song's audio tracks.
#include <filesystem>
#include <system_error>

#include "engine/core/GxG.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "game/data/SongFolder.h"
#include "game/editor/ChartingState.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/SongLoadError.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/json/JsonWriter.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"

namespace game {

namespace {


// Turns the edited chart into JSON text and stores it in a chosen file, the storage folder or the
// save slot, and brings charts back by switching to a new editor. saveLevel() only opens the
// dialog; pollSaveDialog() has to be called until an answer arrives and then picks the ending,
// which passes through finishSave(). The reloads read the chart before they switch, so one that
// throws leaves the current editor as it was. loadSong() replaces both audio tracks and ties their
// rewinding to the end of the instrumental.
std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r\n\f\v");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n\f\v") - b + 1);
}

// "name.json", then "name (2).json" and on: never over a file.
std::filesystem::path freeName(const std::filesystem::path& folder, const std::string& name) {
  std::filesystem::path stem = std::filesystem::path(name).stem(), ext = std::filesystem::path(name).extension();
  std::filesystem::path candidate = folder / name;
  std::error_code ec;
  // The number goes between stem and extension, so a second "test.json" becomes "test (2).json".
  // With the error_code form a failed lookup counts as "does not exist" and ends the loop instead
  // of throwing.
  for (int n = 2; std::filesystem::exists(candidate, ec); ++n)
    candidate = folder / (stem.string() + " (" + std::to_string(n) + ")" + ext.string());
  return candidate;
}

}  // namespace

// The wrapper is built around the live _song on each call, so the text shows the chart as it is at
// that moment. File save and autosave share this format.
std::string ChartingState::chartText() const {
  auto root = rt::newRecord();
  root->setEntries({{"song", rt::Value(_song)}});
  return platform::JsonWriter::writeChart(rt::Value(root));
}

void ChartingState::saveLevel() {
  const std::string text = chartText();
  if (text.empty()) return;
  _file = rt::New<platform::SaveDialog>();
  // The text is fixed before the dialog opens, so edits made while it is open are not in the saved
  // file.
  pendingText_ = trimmed(text);
  // The name keeps its spaces: Night Drive is offered as "night drive.json".
  pendingName_ = rt::toLowerCase(_song->get("song").toString()) + ".json";
  _file->open(pendingName_);
}

void ChartingState::pollSaveDialog() {
  if (!_file) return;
  // An empty answer means that the dialog is still open, and the next call asks again.
  std::optional<platform::SaveDialogResult> answer = _file->poll();
  if (!answer) return;
  switch (answer->kind) {
    case platform::SaveDialogResult::Kind::Chosen: writeChosenFile(answer->path, pendingText_); break;
    case platform::SaveDialogResult::Kind::Cancelled: onSaveCancel(rt::Value("cancel")); break;
    case platform::SaveDialogResult::Kind::Failed: keepInStorage(pendingName_, pendingText_, answer->message); break;
  }
}

void ChartingState::writeChosenFile(const std::string& path, const std::string& text) {
  // From pollSaveDialog() text is a reference to pendingText_, which the handlers below empty
  // through finishSave(). The write must come first, and text must not be read after them.
  if (platform::writeFileAtomically(path, text)) {
    onSaveComplete(rt::Value("complete"));
    return;
  }
  GX_TRACE("Cannot save the chart to " + path + ": the old file is kept");
  onSaveError(rt::Value("ioError"));
}

// Without a working dialog the chart still lands somewhere, and the player is told where.
void ChartingState::keepInStorage(const std::string& name, const std::string& text, const std::string& why) {
  const std::filesystem::path folder = std::filesystem::path(platform::applicationStorageDirectory()) / "charts";
  std::error_code ec;
  // A failure here is not tested; the result of the write below decides how the save ends.
  std::filesystem::create_directories(folder, ec);
  // filename() drops any folder part, so a song called "a/b" is stored as "b.json" directly in the
  // charts folder.
  const std::filesystem::path path = freeName(folder, std::filesystem::path(name).filename().string());
  GX_TRACE("No save dialog (" + why + "): the chart goes to " + path.string());
  if (!platform::writeFileAtomically(path.string(), text)) {
    GX_TRACE("Cannot save the chart to " + path.string());
    onSaveError(rt::Value("ioError"));
    return;
  }
  rt::Ref<platform::Stage> stage = gx::GxG::get_stage();
  if (stage && stage->window) stage->window->alert("The chart was saved to " + path.string(), "Chart saved");
  onSaveComplete(rt::Value("complete"));
}

void ChartingState::finishSave() {
  // Without _file, pollSaveDialog() does nothing until the next saveLevel().
  _file = nullptr;
  pendingText_.clear();
  pendingName_.clear();
}

void ChartingState::onSaveComplete(const rt::Value&) { finishSave(); }
void ChartingState::onSaveCancel(const rt::Value&) { finishSave(); }
void ChartingState::onSaveError(const rt::Value&) { finishSave(); }

void ChartingState::autosaveSong() {
  if (!gx::GxG::save || !gx::GxG::save->data) return;
  gx::GxG::save->data->set("autosave", rt::Value(chartText()));
  // A failed flush keeps the text in the data for the next flush.
  gx::GxG::save->flush();
}

void ChartingState::reopenWith(rt::Ref<rt::Record> chart) {
  // The chart must be set before the switch, because the new editor's create() takes its copy from
  // the song set-up. If setSong() throws, the switch is not reached.
  songSetup().setSong(std::move(chart));
  gx::GxG::switchState(LoadingState::getNextState(rt::New<ChartingState>()));
}

bool ChartingState::setUpPlayTest() {
  try {
    songSetup().setSong(_song);
    return true;
  } catch (const rt::Error& e) {
    GX_TRACE(std::string(e.what()) + ": the editor keeps its chart");
    // The text object is made once and reused, so repeated refusals change its words instead of
    // stacking new texts.
    if (!playTestError_) {
      playTestError_ = makeLoadErrorText();
      playTestError_->scrollFactor->set(0, 0);
      add(playTestError_);
    }
    playTestError_->set_text(e.what());
    return false;
  }
}

void ChartingState::loadAutosave() {
  const rt::Value text = gx::GxG::save && gx::GxG::save->data ? gx::GxG::save->data->get("autosave") : rt::Value();
  // A missing save, missing data and a missing entry all end up here as a value that is not a
  // string.
  if (!text.isString()) {
    GX_TRACE("No autosave to load: the editor keeps its chart");
    return;
  }
  try {
    reopenWith(Song::parseJSONshit(text.asString()));
  } catch (const std::exception& e) {
    GX_TRACE(std::string(e.what()) + ": the editor keeps its chart");
  }
}

void ChartingState::loadJson(const std::string& song) {
  const std::string name = rt::toLowerCase(song);
  try {
    reopenWith(Song::loadFromJson(name, name));
  } catch (const std::exception& e) {
    GX_TRACE(std::string(e.what()) + ": the editor keeps its chart");
  }
}

void ChartingState::loadSong(const std::string& daSong) {
  if (auto track = music()) track->stop();
  if (vocals) vocals->stop();
  const std::string folder = songFolder(daSong);
  if (gx::GxG::sound)
    gx::GxG::sound->playMusic(rt::Value("songs:assets/songs/" + folder + "/Inst." + Paths::SOUND_EXT), 0.6);
  vocals = rt::New<gx::GxSound>();
  vocals->loadEmbedded(rt::Value("songs:assets/songs/" + folder + "/Voices." + Paths::SOUND_EXT));
  if (gx::GxG::sound) gx::GxG::sound->list->add(vocals);
  // Both tracks are paused after loading, so the song waits for the editor to start it.
  if (auto track = music()) track->pause();
  vocals->pause();
  if (auto track = music())
    track->onComplete = rt::fn([this](rt::Args) {
      // At the end of the song both tracks go back to 0 and changeSection() shows section 0 by its
      // default argument. The callback holds a bare this, which is why destroy() has to clear it.
      if (vocals) vocals->pause(), vocals->set_time(0);
      if (auto m = music()) m->pause(), m->set_time(0);
      changeSection();
      return rt::Value();
    });
}

void ChartingState::loadLevel() { GX_TRACE(_song->get("notes").toString()); }

}  // namespace game
