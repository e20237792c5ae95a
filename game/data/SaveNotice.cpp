/*
 * Runs the shared notice clock, then joins the texts still standing into one sprite that is made
 * on first need and reused after that. The clock goes first, so what is drawn is the list as it
 * stands after this frame's time. On each update with a notice, the sprite's text, camera and
 * place among the screen's members are compared with what is wanted and changed only where they
 * differ.
 */
#include "game/data/SaveNotice.h"

#include "engine/core/GxG.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/math/GxColor.h"
#include "engine/render/GxTextBorderStyle.h"

namespace game {

namespace {

constexpr const char* NOTICE_FONT = "VCR OSD Mono";
constexpr int32_t NOTICE_SIZE = 20;
constexpr double NOTICE_TOP = 8;

}  // namespace

void SaveNotice::update(gx::GxState& screen, double elapsed) {
  PlayerNotice::advance(elapsed);
  const std::vector<PlayerNotice::Shown>& shown = PlayerNotice::shown();
  if (shown.empty()) {
    if (text_ && text_->visible) text_->set_visible(false);
    return;
  }
  std::string lines;
  // A line break goes between notices only: "A" and "B" give "A\nB".
  for (const PlayerNotice::Shown& s : shown) lines += (lines.empty() ? "" : "\n") + s.text;
  if (!text_) {
    // Starting at 20 and 40 narrower than the screen, the text keeps a margin of 20 on both sides.
    text_ = rt::New<gx::GxText>(20, NOTICE_TOP, gx::GxG::width - 40, std::string(), NOTICE_SIZE);
    text_->setFormat(std::string(NOTICE_FONT), NOTICE_SIZE, gx::GxColor::WHITE, std::string("center"),
                     gx::GxTextBorderStyle::OUTLINE, gx::GxColor::BLACK);
    text_->scrollFactor->set(0, 0);
    screen.add(text_);
  }
  if (text_->text != lines) text_->set_text(lines);
  if (!text_->visible) text_->set_visible(true);
  // Above the whole screen: on its top camera (the song screen's world
  // camera zooms, and its stage and heads-up display drew over the text),
  // after every member added since.
  const std::vector<rt::Ref<gx::GxCamera>>& cameras = gx::GxG::cameras->list;
  if (!cameras.empty() && cameras.back().get() != camera_) {
    camera_ = cameras.back().get();
    text_->set_cameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(cameras.back())}));
  }
  if (screen.members && !screen.members->empty() && screen.members->back().get() != text_.get()) {
    screen.remove(text_, true);
    screen.add(text_);
  }
}

}  // namespace game
