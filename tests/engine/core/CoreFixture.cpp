/*
 * Boots the engine modules and resets their statics around each core test, and implements the
 * member that logs its calls to a shared list, as in u:a for an update of a.
 */
#include "CoreFixture.h"

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"

namespace gxtest {

void CoreTest::SetUp() {
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::resetFacade();
  gx::resetRender();
}

void CoreTest::TearDown() {
  gx::resetFacade();
  gx::resetRender();
}

void Member::update(double) {
  if (log) log->push_back("u:" + name);
  // Runs after logging, so entries the action adds follow this one.
  if (onUpdate) onUpdate(*this);
}

void Member::draw() {
  if (log) log->push_back("d:" + name);
  if (onDraw) onDraw(*this);
}

void Member::destroy() {
  ++destroyed;
  if (log) log->push_back("x:" + name);
  gx::GxBasic::destroy();
}

rt::Ref<Member> member(std::string name, std::vector<std::string>* log, double y) {
  return rt::New<Member>(std::move(name), log, y);
}

GX_DEFINE_CLASS(Member, "fx.Member") { c.field("name", &Member::name).field("y", &Member::y); }
GX_DEFINE_CLASS(OtherMember, "fx.OtherMember") {}

}  // namespace gxtest
