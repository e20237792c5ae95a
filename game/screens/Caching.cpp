#include "game/screens/Caching.h"

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxRect.h"
#include "game/data/HelperFunctions.h"
#include "game/data/Paths.h"
#include "game/screens/CachingWorker.h"
#include "game/screens/TitleState.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "runtime/Diagnostics.h"

namespace game {

void Caching::construct() {
  MusicBeatState::construct();
  worker_ = std::make_shared<Worker>();
}

void Caching::create() {
  gx::GxG::mouse->set_visible(false);
  gx::GxG::worldBounds->set(0, 0, 0, 0);
  layOut();
  add(tolvaLogo);
  add(text);
  GX_TRACE("starting caching..");
  // The worker holds the record, not the state: it may still be between two
  // items when the state goes.
  thread_ = std::thread([worker = worker_] { cacheAssets(worker->handOver, worker->stop); });
  MusicBeatState::create();
}

// The logo centred a little above the middle, the caption below it; both
// start transparent and fade in with the progress.
void Caching::layOut() {
  const double w = gx::GxG::width, h = gx::GxG::height;
  text = rt::New<gx::GxText>(w / 2, h / 2 + 300, 0, std::string("Loading..."));
  text->set_size(34);
  text->set_alignment(std::string("center"));
  text->set_alpha(0);
  tolvaLogo = rt::New<gx::GxSprite>(w / 2, h / 2);
  tolvaLogo->loadGraphic(rt::Value(Paths::image("TolvaEngineLogo")));
  const double logoWidth = tolvaLogo->get_width(), logoHeight = tolvaLogo->get_height();
  tolvaLogo->x -= logoWidth / 2;
  tolvaLogo->y -= logoHeight / 2 + 100;
  text->y -= logoHeight / 2 - 125;
  text->x -= 170;
  if (logoWidth > 0) tolvaLogo->setGraphicSize(logoWidth * 0.6);
  tolvaLogo->set_alpha(0);
}

void Caching::update(double elapsed) {
  CachingHandOver::Batch batch = worker_->handOver.take(itemsPerUpdate());
  if (batch.total) toBeDone = *batch.total;
  for (CachedItem& item : batch.items) takeOver(item);
  if (toBeDone != 0 && done != toBeDone) showProgress();
  if (batch.allTaken && !switchRequested_) {
    switchRequested_ = true;
    gx::GxG::switchState(rt::New<TitleState>());
  }
  MusicBeatState::update(elapsed);
}

// A song's tracks become sound objects here, on the main thread, pinned so
// that every later load of their ids finds them.
void Caching::takeOver(CachedItem& item) {
  for (CachedItem::Track& track : item.tracks) {
    auto sound = rt::New<platform::Sound>();
    sound->setPcm(std::move(track.pcm));
    platform::Assets::pinSound(track.id, sound);
  }
  ++done;
}

void Caching::showProgress() {
  const double progress = HelperFunctions::truncateFloat(double(done) / toBeDone * 100, 2) / 100;
  tolvaLogo->set_alpha(progress);
  text->set_alpha(progress);
  text->set_text("Loading... (" + std::to_string(done) + "/" + std::to_string(toBeDone) + ")");
}

void Caching::stopWorker() {
  if (!thread_.joinable()) return;
  worker_->stop = true;
  thread_.join();
}

void Caching::destroy() {
  stopWorker();
  MusicBeatState::destroy();
}

GX_DEFINE_CLASS(Caching, "Caching") { c.constructor<>(); }

}  // namespace game
