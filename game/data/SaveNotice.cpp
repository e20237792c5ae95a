#include "game/data/SaveNotice.h"

#include "engine/core/GxG.h"
#include "engine/math/GxColor.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/util/SharedObject.h"

namespace game {

namespace {

constexpr const char* NOTICE_FONT = "VCR OSD Mono";
constexpr int32_t NOTICE_SIZE = 20;
constexpr double NOTICE_TOP = 8;

}  // namespace

std::string SaveNotice::noticeText(const std::string& reason) {
  return "Your changes could not be saved (" + reason + "). They are kept and saved at the next change or at exit.";
}

void SaveNotice::update(gx::GxState& screen, double elapsed) {
  const int32_t failures = gx::SharedObject::writeFailures();
  // Failures before this screen was up were told where they happened.
  if (seen_ < 0) seen_ = failures;
  if (failures != seen_) {
    seen_ = failures;
    if (!text_) {
      text_ = rt::New<gx::GxText>(20, NOTICE_TOP, gx::GxG::width - 40, std::string(), NOTICE_SIZE);
      text_->setFormat(std::string(NOTICE_FONT), NOTICE_SIZE, gx::GxColor::WHITE, std::string("center"),
                       gx::GxTextBorderStyle::OUTLINE, gx::GxColor::BLACK);
      text_->scrollFactor->set(0, 0);
      screen.add(text_);
    }
    text_->set_text(noticeText(gx::SharedObject::lastWriteFailure()));
    text_->set_visible(true);
    left_ = NOTICE_SECONDS;
  }
  if (text_ && left_ > 0) {
    left_ -= elapsed;
    if (left_ <= 0) text_->set_visible(false);
  }
}

}  // namespace game
