/*
 * Each class states its argument count in two places that must agree: construct passes it to
 * GxBaseSignal, and the dispatch method packs that many values for dispatchValues. The base class
 * does the rest, so a signal with more arguments needs only these two parts and a registration.
 */
#pragma once
// The concrete signals, one per listener argument count. Arguments are
// dynamic values, packed on the stack: a dispatch allocates nothing.
#include "engine/util/GxBaseSignal.h"

namespace gx {

class GxSignal0 : public GxBaseSignal {
  GX_CLASS(GxSignal0, GxBaseSignal)
 public:
  void construct() { GxBaseSignal::construct(0); }
  // With no arguments there is no array to fill, so an empty list is passed.
  void dispatch0() { dispatchValues({}); }
};

class GxSignal1 : public GxBaseSignal {
  GX_CLASS(GxSignal1, GxBaseSignal)
 public:
  void construct() { GxBaseSignal::construct(1); }
  void dispatch1(rt::Value a) {
    // The parameter is this call's own copy, so it can be moved into the array, which lives until
    // dispatchValues returns.
    const rt::Value args[] = {std::move(a)};
    dispatchValues(args);
  }
};

class GxSignal2 : public GxBaseSignal {
  GX_CLASS(GxSignal2, GxBaseSignal)
 public:
  void construct() { GxBaseSignal::construct(2); }
  void dispatch2(rt::Value a, rt::Value b) {
    const rt::Value args[] = {std::move(a), std::move(b)};
    dispatchValues(args);
  }
};

class GxSignal3 : public GxBaseSignal {
  GX_CLASS(GxSignal3, GxBaseSignal)
 public:
  void construct() { GxBaseSignal::construct(3); }
  void dispatch3(rt::Value a, rt::Value b, rt::Value c) {
    const rt::Value args[] = {std::move(a), std::move(b), std::move(c)};
    dispatchValues(args);
  }
};

class GxSignal4 : public GxBaseSignal {
  GX_CLASS(GxSignal4, GxBaseSignal)
 public:
  void construct() { GxBaseSignal::construct(4); }
  void dispatch4(rt::Value a, rt::Value b, rt::Value c, rt::Value d) {
    const rt::Value args[] = {std::move(a), std::move(b), std::move(c), std::move(d)};
    dispatchValues(args);
  }
};

}  // namespace gx
