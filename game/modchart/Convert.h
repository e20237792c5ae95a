#pragma once
// The value bridge between the runtime's values and a Lua stack, both ways.
// Lua to host: nil null, booleans, numbers as numbers, strings with their
// bytes (NULs kept), tables as arrays or records; functions, userdata and
// threads are null after one line. Host to Lua: null nil, booleans,
// integers, numbers, text, arrays and records as tables; anything else nil
// after one line.
//
// Bounded: one conversion stops at DEPTH_LIMIT levels, after VALUE_LIMIT
// values and, from Lua, after TEXT_LIMIT bytes of text (the rest null or nil,
// one line for the call): Lua shares one string among any number of table
// slots, the host copies each. A table or container met again on its own path
// converts as null (nil).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lua/LuaState.h"
#include "runtime/Value.h"

namespace game {

class Convert {
 public:
  static constexpr int DEPTH_LIMIT = 64;
  static constexpr int32_t VALUE_LIMIT = 100000;
  static constexpr size_t TEXT_LIMIT = size_t(16) << 20;
  // Whole-number keys make an array up to this largest key.
  static constexpr double ARRAY_KEY_LIMIT = 1000000;

  // One conversion's budget; several values converted for one call share it.
  class Budget {
   public:
    bool spend();
    // Text copied into the host; past the limit nothing more is spent.
    bool spendText(size_t bytes);
    bool exhausted() const { return values_ >= VALUE_LIMIT; }
    bool enter(const void* container);
    void leave();
    void report(const char* what);

   private:
    int32_t values_ = 0;
    size_t text_ = 0;
    std::vector<const void*> path_;
    bool reported_ = false;
  };

  static rt::Value fromLua(platform::LuaState& l, int index);
  static rt::Value fromLua(platform::LuaState& l, int index, Budget& budget);
  static rt::Value fromLuaTable(platform::LuaState& l, int index, Budget& budget);
  // Pushes exactly one value.
  static void toLua(platform::LuaState& l, const rt::Value& value);
  static void toLua(platform::LuaState& l, const rt::Value& value, Budget& budget);
  static void arrayToLua(platform::LuaState& l, const rt::Value& array, Budget& budget);
  static void objectToLua(platform::LuaState& l, const rt::Value& record, Budget& budget);

 private:
  static std::string keyText(platform::LuaState& l, int index, Budget& budget);
};

}  // namespace game
