/*
 * Reads the input into a value, writes that value to text, then reads and writes the text once
 * more and compares the two texts. Comparing texts avoids having to compare values that may be
 * cyclic. Each step has its own catch, so the message tells which one failed.
 */
#include "fuzz/UnserializerCheck.h"

#include <exception>

#include "engine/util/Serializer.h"
#include "engine/util/SharedObject.h"
#include "engine/util/Unserializer.h"
#include "runtime/Error.h"
#include "tests/engine/util/SerialFixtures.h"

namespace gxfuzz {
namespace {

// Uses the save store's own resolver, so class and enum lookups go the way they do for a real
// save.
rt::Value readAsTheStoreDoes(std::string text) {
  gx::Unserializer reader(std::move(text));
  reader.setResolver(&gx::SharedObject::saveResolver());
  return reader.unserialize();
}

}  // namespace

std::string checkUnserializer(std::string_view input) {
  rt::Value v;
  try {
    v = readAsTheStoreDoes(std::string(input));
  } catch (const rt::Error& e) {
    sfx::breakCycles(e.value());  // a value raised with "x" may hold itself
    return {};                    // the reader's own error: fine
  } catch (const std::exception& e) {
    return std::string("reader failed outside its errors: ") + e.what();
  }
  std::string problem;
  std::string text;
  try {
    text = gx::Serializer::run(v);
  } catch (const std::exception& e) {
    problem = std::string("an accepted value does not write back: ") + e.what();
  }
  if (problem.empty()) {
    try {
      rt::Value again = readAsTheStoreDoes(text);
      if (gx::Serializer::run(again) != text)
        problem = "written text does not write back the same: " + text.substr(0, 200);
      sfx::breakCycles(again);
    } catch (const std::exception& e) {
      problem = std::string("written text does not read back: ") + e.what();
    }
  }
  // Cycles are broken last, since the value has to be whole while it is written. This is reached
  // after a failed step too.
  sfx::breakCycles(v);
  return problem;
}

}  // namespace gxfuzz
