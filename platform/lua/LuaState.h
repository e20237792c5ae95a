#pragma once
// One Lua interpreter (LuaJIT's C API, JIT compiler off) for code from
// outside: only the confined library set is opened, chunks load from text
// only, and every entry into the interpreter runs protected, so neither a
// Lua error nor a C++ exception crosses the other's frames.
//
// Stack indices follow Lua's rules (1 is the bottom, -1 the top). The
// calls that may run script code (protectedRun, call) apply the time limit
// set by setTimeLimit; the count hook checks it every HOOK_INSTRUCTIONS
// instructions against the replaceable steady clock.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/ClassBuilder.h"

struct lua_State;

namespace platform {

class LuaState : public rt::Object {
  GX_CLASS(LuaState, rt::Object)
 public:
  enum class Type { None, Nil, Boolean, LightUserdata, Number, String, Table, Function, Userdata, Thread };

  // The handler of every host function: it reads its arguments from the
  // stack and pushes its results, returning their count. It may raise
  // rt::Error (or any std::exception); the entry turns that into a Lua
  // error carrying the text.
  using HostHandler = std::function<int(LuaState& state, std::string_view name)>;
  // Seconds of a steady clock.
  using Clock = std::function<double()>;

  static constexpr int HOOK_INSTRUCTIONS = 1000;
  static constexpr const char* TIMEOUT_TEXT = "script timed out";
  static constexpr const char* MEMORY_TEXT = "script ran out of memory";
  // Library calls that call back into Lua (a gsub replacement function, a
  // sort comparator, print, format's tostring, a resumed coroutine) nest
  // on the C stack; past this many at once the next one is a Lua error.
  static constexpr int MAX_C_DEPTH = 64;
  // table.sort with C comparisons runs in one library call: a table
  // larger than this is refused instead of sorted past the time limit.
  static constexpr int MAX_SORT_LENGTH = 1000000;

  // Opens the interpreter with the confined libraries: base (with
  // coroutine), table, string, math, bit, and of os only time, clock and
  // date; no dofile, loadfile, load or loadstring; collectgarbage answers
  // "count" only.
  void construct();
  ~LuaState() override;

  // Closes the interpreter; inside a running call the close waits until the
  // outermost call returns. Every later call does nothing.
  void close();
  bool isOpen() const { return L_ != nullptr; }

  // Library and interpreter version texts ("Lua 5.1", "LuaJIT 2.1...").
  static std::string luaVersion();
  static std::string jitVersion();

  // The steady clock the time limits read (null: the system's).
  static void setClock(Clock clock);
  static double now();

  // Limits the next protected entries to seconds from now; 0 lifts it.
  void setTimeLimit(double seconds);
  // Whether the last protected entry stopped at the time limit.
  bool timedOut() const { return timedOut_; }

  // Bytes the interpreter may hold at once (0: no limit). An allocation
  // past it fails: the script gets Lua's memory error, and from then on
  // every instruction raises MEMORY_TEXT (as after a time-out), so the
  // host can drop the state. Freeing always works.
  void setMemoryLimit(size_t bytes) { memoryLimit_ = bytes; }
  size_t memoryUsed() const { return memoryUsed_; }
  // Whether an allocation was refused (sticky: the state is spent).
  bool outOfMemory() const { return outOfMemory_; }

  // Loads text (never bytecode) as a function on the stack; on failure the
  // error text is on the stack instead. Gives the status (0 success).
  int loadText(std::string_view text, const std::string& chunkName);
  // lua_pcall: the function and nargs arguments are replaced by nresults
  // values (-1: all) or the error value. Gives the status.
  int call(int nargs, int nresults);
  // Runs body inside a protected frame of its own (lua_cpcall): any Lua
  // error in it (a metamethod, a memory error) ends the body and gives a
  // non-zero status; a C++ exception out of body does the same. The stack
  // seen by body starts empty and is dropped after it. errorText receives
  // the error's text when given.
  int protectedRun(const std::function<void(LuaState&)>& body, std::string* errorText = nullptr);

  // The handler for every function pushed by pushHostFunction.
  void setHostHandler(HostHandler handler) { handler_ = std::move(handler); }
  // A native closure carrying name as its one upvalue.
  void pushHostFunction(std::string_view name);

  // ---- The stack ------------------------------------------------------------------
  int top() const;
  void setTop(int index);
  void pop(int n = 1);
  int absIndex(int index) const;
  bool checkStack(int extra);
  Type type(int index) const;
  static const char* typeName(Type type);
  int typeNumber(int index) const;  // Lua's own type number

  bool toBoolean(int index) const;
  double toNumber(int index) const;
  // A string's bytes (NULs kept); a number is turned into its text in place
  // (never use it on a key while walking a table). Empty for other types.
  std::string_view toText(int index) const;
  const void* toPointer(int index) const;

  void pushNil();
  void pushBoolean(bool b);
  void pushNumber(double d);
  void pushInteger(int32_t i);
  void pushText(std::string_view text);
  void pushValue(int index);
  void newTable(int arrayHint = 0, int recordHint = 0);
  // t[k] = v, with t at index and k, v the two top values (both popped).
  void setTable(int index);
  // Pops a key and pushes the next key and value of the table at index;
  // false (nothing pushed) at the end. Raw: no metamethod runs.
  bool next(int index);

  // Globals; these may run metamethods of _G, so call them inside a
  // protected entry only.
  void getGlobal(const std::string& name);
  void setGlobal(const std::string& name);  // pops the value
  // Raw global access (no metamethod).
  void rawGetGlobal(const std::string& name);
  void rawSetGlobal(const std::string& name);  // pops the value

 private:
  void closeState();
  friend struct LuaEntry;
  void enter();
  void leave();

  // Whether the script must stop: past its time or its memory.
  bool stopped() const { return timedOut_ || outOfMemory_; }

  lua_State* L_ = nullptr;  // the main thread
  lua_State* S_ = nullptr;  // the thread whose stack the calls work on
  HostHandler handler_;
  double deadline_ = 0;  // 0: none
  double limit_ = 0;
  bool timedOut_ = false;
  bool closePending_ = false;
  int depth_ = 0;
  int cDepth_ = 0;  // library calls back into Lua, nested
  // The interpreter's own allocator, which the counting one wraps.
  void* (*baseAlloc_)(void*, void*, size_t, size_t) = nullptr;
  void* baseAllocData_ = nullptr;
  size_t memoryLimit_ = 0;
  size_t memoryUsed_ = 0;
  bool outOfMemory_ = false;
};

}  // namespace platform
