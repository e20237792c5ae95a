#pragma once
// The engine's deterministic pseudo-random generator: a multiplicative
// congruential generator (multiplier 48271, modulus 2^31 - 1). The state is a
// double holding an integer from 1 to 2147483646; the largest product stays
// below 2^53, so every step is exact. A draw is one call of generate(), and
// its unit value u = state / 2147483647 is never 0 and never 1.
//
// Operations that return early (equal bounds, empty lists, a zero total
// weight, a waiting normal value) make no draw, so they never shift the
// sequence of later results.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/GxColor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace gx {

class GxRandom : public rt::Object {
  GX_CLASS(GxRandom, rt::Object)
 public:

  static constexpr double MULTIPLIER = 48271.0;
  static constexpr int32_t MODULUS = 2147483647;
  // Draws rejected by float() before it gives up on an exclusion list that
  // leaves nothing free.
  static constexpr int32_t kMaxRejectedDraws = 1000000;

  int32_t initialSeed = 1;
  bool _hasFloatNormalSpare = false;
  double _floatNormalRand1 = 0;
  double _floatNormalRand2 = 0;
  double _twoPI = 6.283185307179586;
  double _floatNormalRho = 0;
  double internalSeed = 1;

  // The last weight list that getObject picked from (scratch, shared by all
  // generators; reused, so a pick allocates nothing once it has grown).
  static std::optional<std::vector<double>> _arrayFloatHelper;

  // A uniform source in [0, 1) for fresh seeds. The default is seeded from
  // the system's entropy source; tests install a fixed one. Returns the
  // previous source.
  using UniformSource = std::function<double()>;
  static UniformSource setUniformSource(UniformSource source);

  // Without a seed the generator starts from a fresh one (resetInitialSeed).
  void construct(std::optional<int32_t> seed = std::nullopt);

  static int32_t rangeBound(int32_t value) { return value < 1 ? 1 : (value > MODULUS - 1 ? MODULUS - 1 : value); }

  double generate() { return internalSeed = std::fmod(internalSeed * MULTIPLIER, double(MODULUS)); }
  int32_t resetInitialSeed();
  int32_t set_initialSeed(int32_t seed);
  int32_t get_currentSeed() const { return rt::toInt32(internalSeed); }
  int32_t set_currentSeed(int32_t seed);

  // `int` by name: an integer from min to max inclusive (either order).
  // With excludes, draws again until the value is not excluded; raises
  // rt::Error, without drawing, when the list covers the whole range.
  int32_t int_(int32_t min = 0, int32_t max = MODULUS, const std::vector<int32_t>* excludes = nullptr);
  // `float` by name: strictly between min and max (either order). With
  // excludes, raises rt::Error after kMaxRejectedDraws rejected draws.
  double float_(double min = 0, double max = 1, const std::vector<double>* excludes = nullptr);
  double floatNormal(double mean = 0, double deviation = 1);
  // `bool` by name: float(0, 100) < chance; always one draw.
  bool bool_(double chance = 50) { return float_(0, 100) < chance; }
  int32_t sign(double chance = 50) { return bool_(chance) ? 1 : -1; }
  int32_t weightedPick(const std::vector<double>& weights);

  // One element of objects, picked by weight (all 1 when none are given)
  // among the indices start..end (clamped, either order); null for an empty
  // list. The result points into objects.
  template <class T>
  const T* getObject(const std::vector<T>& objects, const std::vector<double>* weights = nullptr, int32_t start = 0,
                     std::optional<int32_t> end = std::nullopt) {
    std::optional<size_t> i = pickIndex(objects.size(), weights, start, end);
    return i ? &objects[*i] : nullptr;
  }

  // A random colour; each channel drawn with int_ between the given bounds
  // (red, green, blue, then alpha), equal bounds taking that value without a
  // draw. Grey-scale colours draw red only.
  GxColor color(std::optional<GxColor> min = std::nullopt, std::optional<GxColor> max = std::nullopt,
                std::optional<int32_t> alpha = std::nullopt, bool greyScale = false);

 private:
  double unit() { return generate() / double(MODULUS); }
  std::optional<size_t> pickIndex(size_t count, const std::vector<double>* weights, int32_t start,
                                  std::optional<int32_t> end);
};

}  // namespace gx
