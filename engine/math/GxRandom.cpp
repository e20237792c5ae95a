/*
 * Draws random integers, floats, normally distributed values, weighted picks and colours from a
 * seeded generator, and registers them for use by name. A seed given by the caller, or made from a
 * uniform source, sets both the initial and the current seed; the draws then go through unit or
 * generate. floatNormal computes values in pairs and keeps one for the next call. The weight
 * buffer for picks is shared by all instances, so two picks must not run at the same time.
 */
#include "engine/math/GxRandom.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace gx {

// Empty until the first pick from a non-empty list, then holds the weights of the latest pick.
std::optional<std::vector<double>> GxRandom::_arrayFloatHelper;

namespace {

GxRandom::UniformSource& uniformSource() {
  // Created on first use, so it is ready even if another static object's initialisation asks for
  // it.
  static GxRandom::UniformSource source;
  return source;
}

double systemUniform() {
  // Seeded once from the system's random device, then kept, so successive calls continue one
  // sequence.
  static std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

// True when every integer of lo..hi is in the list (only possible when the
// range is no longer than the list).
bool coversRange(int64_t lo, int64_t hi, const std::vector<int32_t>& excludes) {
  // Counted in 64 bits, since the full 32-bit range has 2^32 values.
  int64_t count = hi - lo + 1;
  if (count > int64_t(excludes.size())) return false;
  std::vector<int32_t> inRange;
  for (int32_t v : excludes)
    if (v >= lo && v <= hi) inRange.push_back(v);
  std::sort(inRange.begin(), inRange.end());
  // Repeated entries must count once: for 1..3 with 1, 1, 2, 9 excluded, two distinct values
  // remain in range, so 3 is still free.
  inRange.erase(std::unique(inRange.begin(), inRange.end()), inRange.end());
  return int64_t(inRange.size()) == count;
}

}  // namespace

GxRandom::UniformSource GxRandom::setUniformSource(UniformSource source) {
  // The old source is handed back so that the caller can restore it later.
  UniformSource previous = std::move(uniformSource());
  uniformSource() = std::move(source);
  return previous;
}

void GxRandom::construct(std::optional<int32_t> seed) {
  // Tests whether a seed was given, not its value, so an explicit 0 is used as a seed.
  if (seed) set_initialSeed(*seed);
  else resetInitialSeed();
}

int32_t GxRandom::resetInitialSeed() {
  const UniformSource& source = uniformSource();
  // An installed source takes precedence over the system engine; one that returns fixed values
  // makes the seed repeatable.
  double r = source ? source() : systemUniform();
  return set_initialSeed(rangeBound(rt::toInt32(r * double(MODULUS))));
}

int32_t GxRandom::set_initialSeed(int32_t seed) {
  // Also restarts the current seed. The stored value is the bounded one, which can differ from the
  // argument.
  initialSeed = set_currentSeed(rangeBound(seed));
  return initialSeed;
}

int32_t GxRandom::set_currentSeed(int32_t seed) {
  internalSeed = double(rangeBound(seed));
  return rt::toInt32(internalSeed);
}

int32_t GxRandom::int_(int32_t min, int32_t max, const std::vector<int32_t>* excludes) {
  // The default range returns the raw draw. An exclusion list, even an empty one, leads to the
  // scaled path below.
  if (min == 0 && max == MODULUS && !excludes) return rt::toInt32(generate());
  if (min == max) return min;
  // The bounds may come in either order. 64 bits keep hi - lo + 1 from overflowing.
  int64_t lo = std::min(min, max), hi = std::max(min, max);
  double count = double(hi - lo + 1);
  // For 1..6 a unit draw of 0.5 gives 0.5 * 6 + 1 = 4. The floor matters below zero: in -3..3,
  // -2.3 must become -3, as truncating towards zero would favour 0.
  if (!excludes) return rt::toInt32(std::floor(unit() * count + double(lo)));
  // Checked beforehand because the loop below has no limit and would never end if every value were
  // excluded.
  if (coversRange(lo, hi, *excludes)) {
    throw rt::Error("GxRandom.int: every value from " + std::to_string(lo) + " to " + std::to_string(hi) +
                    " is excluded");
  }
  for (;;) {
    // Drawing again, rather than moving to a neighbour, keeps the remaining values equally likely.
    // With nine of ten values excluded this takes about ten draws on average.
    int32_t v = rt::toInt32(std::floor(unit() * count + double(lo)));
    if (std::find(excludes->begin(), excludes->end(), v) == excludes->end()) return v;
  }
}

double GxRandom::float_(double min, double max, const std::vector<double>* excludes) {
  if (min == 0 && max == 1 && !excludes) return unit();
  if (min == max) return min;
  if (min > max) std::swap(min, max);
  double range = max - min;
  if (!excludes) return unit() * range + min;
  // Unlike in int_, nothing checks beforehand whether a free value exists, so the number of tries
  // is limited. A draw is rejected only if it equals an excluded value exactly.
  for (int32_t rejected = 0; rejected < kMaxRejectedDraws; ++rejected) {
    double v = unit() * range + min;
    if (std::find(excludes->begin(), excludes->end(), v) == excludes->end()) return v;
  }
  throw rt::Error("GxRandom.float: no value between " + rt::numberToString(min) + " and " + rt::numberToString(max) +
                  " escapes the excluded values");
}

double GxRandom::floatNormal(double mean, double deviation) {
  // Returns the second value of the pair made by the previous call. It was stored unscaled, so
  // this call's own mean and deviation apply.
  if (_hasFloatNormalSpare) {
    _hasFloatNormalSpare = false;
    return deviation * _floatNormalRho * _floatNormalRand2 + mean;
  }
  _hasFloatNormalSpare = true;
  double theta = unit() * _twoPI;
  // The Box-Muller method: a random angle and this radius give two independent normal values.
  // Taking 1 - unit() turns a draw of 0 into log(1) rather than log(0), which is minus infinity.
  double rho = std::sqrt(-2 * std::log(1 - unit()));
  _floatNormalRho = rho;
  _floatNormalRand1 = std::cos(theta);
  _floatNormalRand2 = std::sin(theta);
  return deviation * rho * _floatNormalRand1 + mean;
}

int32_t GxRandom::weightedPick(const std::vector<double>& weights) {
  double total = 0;
  for (double w : weights) total += w;
  double r = float_(0, total);
  for (size_t i = 0; i < weights.size(); ++i) {
    // Each weight covers a stretch of the total. With weights 1, 3, 6 and r = 5, r drops to 4,
    // then to 1, and index 2 is returned. The strict comparison passes over a weight of 0.
    if (weights[i] > r) return int32_t(i);
    r -= weights[i];
  }
  // Reached when the list is empty or all weights are zero.
  return 0;
}

std::optional<size_t> GxRandom::pickIndex(size_t count, const std::vector<double>* weights, int32_t start,
                                          std::optional<int32_t> end) {
  if (count == 0) return std::nullopt;
  const int64_t n = int64_t(count);
  if (!_arrayFloatHelper) _arrayFloatHelper.emplace();
  std::vector<double>& helper = *_arrayFloatHelper;  // keeps its storage between calls
  helper.clear();
  int64_t weightCount = weights ? int64_t(weights->size()) : n;
  int64_t s = std::clamp<int64_t>(start, 0, n - 1);
  int64_t e = std::clamp<int64_t>(end ? *end : n - 1, 0, n - 1);
  // Start and end may be given in reverse; they are swapped after both are clamped to the list.
  if (e < s) std::swap(s, e);
  // Items beyond the end of a shorter weight list have no weight, so the range stops there.
  if (e > weightCount - 1) e = weightCount - 1;
  // Without weights each item gets 1, which makes the pick uniform.
  for (int64_t i = s; i <= e; ++i) helper.push_back(weights ? (*weights)[size_t(i)] : 1.0);
  // weightedPick counts from the start of the helper, so s is added back. For start 1 and end 3, a
  // picked 2 means item 3.
  int64_t picked = s + weightedPick(helper);
  return picked < n ? std::optional<size_t>(size_t(picked)) : std::nullopt;
}

GxColor GxRandom::color(std::optional<GxColor> min, std::optional<GxColor> max, std::optional<int32_t> alpha,
                        bool greyScale) {
  // A missing lower colour counts as 0 in every channel, a missing upper one as 255.
  auto lower = [&](int32_t (GxColor::*ch)() const) { return min ? ((*min).*ch)() : 0; };
  auto upper = [&](int32_t (GxColor::*ch)() const) { return max ? ((*max).*ch)() : 255; };
  int32_t red = int_(lower(&GxColor::get_red), upper(&GxColor::get_red));
  // Grey reuses the red draw, so the green and blue bounds are ignored and two draws fewer are
  // made.
  int32_t green = greyScale ? red : int_(lower(&GxColor::get_green), upper(&GxColor::get_green));
  int32_t blue = greyScale ? red : int_(lower(&GxColor::get_blue), upper(&GxColor::get_blue));
  // Without a given alpha the opacity is random too; pass 255 for an opaque colour.
  int32_t a = alpha ? *alpha : int_(lower(&GxColor::get_alpha), upper(&GxColor::get_alpha));
  return GxColor::fromRGB(red, green, blue, a);
}

namespace {

// By name, a missing exclusion list is null; an array (even empty) counts.
template <class T>
std::optional<std::vector<T>> listArg(const rt::Value& v) {
  if (!v.as<rt::Array>()) return std::nullopt;
  return rt::fromValue<std::vector<T>>(v);
}

rt::Value getObjectByName(GxRandom& r, rt::Args a) {
  auto* objects = rt::arg(a, 0).as<rt::Array>();
  if (!objects) return rt::Value();
  auto weights = listArg<double>(rt::arg(a, 1));
  int32_t start = rt::valueToInt(rt::arg(a, 2));
  std::optional<int32_t> end;
  // A null end stays unset instead of turning into index 0.
  if (!rt::arg(a, 3).isNull()) end = rt::valueToInt(rt::arg(a, 3));
  std::vector<rt::Value> scratch;  // a live view is read through a copy
  const rt::Value* v = r.getObject(objects->walk(scratch), weights ? &*weights : nullptr, start, end);
  // Copied out here because the pointer may lead into scratch, which ends with this function.
  return v ? *v : rt::Value();
}

}  // namespace

// The four getObject names share one function, so they behave alike.
GX_DEFINE_CLASS(GxRandom, "gx.math.GxRandom") {
  c.field("initialSeed", &GxRandom::initialSeed, &GxRandom::set_initialSeed)
      .property("currentSeed", &GxRandom::get_currentSeed, &GxRandom::set_currentSeed)
      .field("_hasFloatNormalSpare", &GxRandom::_hasFloatNormalSpare)
      .field("_floatNormalRand1", &GxRandom::_floatNormalRand1)
      .field("_floatNormalRand2", &GxRandom::_floatNormalRand2)
      .field("_twoPI", &GxRandom::_twoPI)
      .field("_floatNormalRho", &GxRandom::_floatNormalRho)
      .field("internalSeed", &GxRandom::internalSeed)
      .method("resetInitialSeed", &GxRandom::resetInitialSeed)
      .methodFn("int",
                [](GxRandom& r, rt::Args a) {
                  auto ex = listArg<int32_t>(rt::arg(a, 2));
                  // Missing and null arguments both take the defaults, so a call without arguments
                  // reaches the raw draw in int_.
                  int32_t min = a.size() > 0 && !a[0].isNull() ? rt::valueToInt(a[0]) : 0;
                  int32_t max = a.size() > 1 && !a[1].isNull() ? rt::valueToInt(a[1]) : GxRandom::MODULUS;
                  return rt::Value(r.int_(min, max, ex ? &*ex : nullptr));
                })
      .methodFn("float",
                [](GxRandom& r, rt::Args a) {
                  auto ex = listArg<double>(rt::arg(a, 2));
                  double min = a.size() > 0 && !a[0].isNull() ? rt::valueToFloat(a[0]) : 0.0;
                  double max = a.size() > 1 && !a[1].isNull() ? rt::valueToFloat(a[1]) : 1.0;
                  // The pointer keeps an absent list apart from an empty one, and ex must outlive
                  // the call.
                  return rt::Value(r.float_(min, max, ex ? &*ex : nullptr));
                })
      .method("floatNormal", &GxRandom::floatNormal, {rt::Value(0), rt::Value(1)})
      .method("bool", &GxRandom::bool_, {rt::Value(50)})
      .method("sign", &GxRandom::sign, {rt::Value(50)})
      .methodFn("weightedPick",
                [](GxRandom& r, rt::Args a) {
                  return rt::Value(r.weightedPick(rt::fromValue<std::vector<double>>(rt::arg(a, 0))));
                })
      .methodFn("getObject", &getObjectByName)
      .methodFn("getObject_Array_String", &getObjectByName)
      .methodFn("getObject_gx_group_GxTypedGroup_T", &getObjectByName)
      .methodFn("getObject_gx_system_GxSound", &getObjectByName)
      .method("color", &GxRandom::color, {rt::Value(), rt::Value(), rt::Value(), rt::Value(false)})
      .method("generate", &GxRandom::generate)
      .method("set_initialSeed", &GxRandom::set_initialSeed)
      .method("get_currentSeed", &GxRandom::get_currentSeed)
      .method("set_currentSeed", &GxRandom::set_currentSeed)
      .staticMethod("rangeBound", &GxRandom::rangeBound)
      .staticGetter("_arrayFloatHelper",
                    [] { return GxRandom::_arrayFloatHelper ? rt::toValue(*GxRandom::_arrayFloatHelper) : rt::Value(); })
      .staticGetter("MULTIPLIER", [] { return GxRandom::MULTIPLIER; })
      .staticGetter("MODULUS", [] { return GxRandom::MODULUS; })
      .constructor<std::optional<int32_t>>();
}

}  // namespace gx
