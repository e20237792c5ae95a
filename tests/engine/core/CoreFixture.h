#pragma once
// Shared set-up of the engine core tests: the modules booted, the facade's
// statics fresh for every test, and a member class that logs what it is
// asked to do and can act while it is updated or drawn.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GxBasic.h"

namespace gxtest {

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A member with a name, a y for sorting, a shared log and optional actions
// run from update and draw.
class Member : public gx::GxBasic {
  GX_CLASS(Member, gx::GxBasic)
 public:
  std::string name;
  double y = 0;
  std::vector<std::string>* log = nullptr;
  std::function<void(Member&)> onUpdate;
  std::function<void(Member&)> onDraw;
  int destroyed = 0;

  void construct(std::string n = "", std::vector<std::string>* l = nullptr, double y0 = 0) {
    gx::GxBasic::construct();
    name = std::move(n);
    log = l;
    y = y0;
  }
  void update(double) override;
  void draw() override;
  void destroy() override;
};

// A subclass, for the class tests of recycling.
class OtherMember : public Member {
  GX_CLASS(OtherMember, Member)
 public:
};

rt::Ref<Member> member(std::string name, std::vector<std::string>* log = nullptr, double y = 0);

}  // namespace gxtest
