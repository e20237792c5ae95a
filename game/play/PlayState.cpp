#include "game/play/PlayState.h"

namespace game {

rt::Ref<rt::Record> PlayState::SONG;
int32_t PlayState::storyDifficulty = 1;
int32_t PlayState::shits = 0;
int32_t PlayState::bads = 0;
int32_t PlayState::goods = 0;
rt::Ref<Replay> PlayState::rep;
bool PlayState::loadRep = false;
int32_t PlayState::misses = 0;

void PlayState::resetStatics() {
  SONG = nullptr;
  storyDifficulty = 1;
  shits = 0;
  bads = 0;
  goods = 0;
  rep = nullptr;
  loadRep = false;
  misses = 0;
}

void PlayState::construct(rt::Ref<gx::TransitionData> transIn, rt::Ref<gx::TransitionData> transOut) {
  MusicBeatState::construct(std::move(transIn), std::move(transOut));
}

GX_DEFINE_CLASS(PlayState, "game.play.PlayState") {
  c.staticField("SONG", &PlayState::SONG)
      .staticField("storyDifficulty", &PlayState::storyDifficulty)
      .staticField("shits", &PlayState::shits)
      .staticField("bads", &PlayState::bads)
      .staticField("goods", &PlayState::goods)
      .staticField("rep", &PlayState::rep)
      .staticField("loadRep", &PlayState::loadRep)
      .staticField("misses", &PlayState::misses);
}

}  // namespace game
