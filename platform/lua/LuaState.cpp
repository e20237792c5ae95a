#include "platform/lua/LuaState.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>

#include "platform/lua/LuaPatterns.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <luajit.h>
#include <lualib.h>
}

namespace platform {

namespace {

// The registry key under which each interpreter keeps its LuaState.
char STATE_KEY = 0;

LuaState::Clock& clockSlot() {
  static LuaState::Clock clock;
  return clock;
}

}  // namespace

// The C entry points: each finds its LuaState through the registry, so they
// work from any coroutine of the interpreter.
struct LuaEntry {
  static LuaState* of(lua_State* L) {
    lua_pushlightuserdata(L, &STATE_KEY);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* self = static_cast<LuaState*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return self;
  }

  static void hook(lua_State* L, lua_Debug*) {
    LuaState* self = of(L);
    if (!self) return;
    if (self->outOfMemory_) {
      lua_pushstring(L, LuaState::MEMORY_TEXT);
      lua_error(L);
    }
    if (self->deadline_ <= 0 || LuaState::now() <= self->deadline_) return;
    stopNow(L, self->timedOut_);
    lua_pushstring(L, LuaState::TIMEOUT_TEXT);
    lua_error(L);
  }

  // From now on every instruction stops: a script that catches the error
  // with pcall cannot go on past it.
  static void stopNow(lua_State* L, bool& flag) {
    flag = true;
    lua_sethook(L, &LuaEntry::hook, LUA_MASKCOUNT, 1);
  }

  // The counting allocator over the interpreter's own: growth past the
  // limit fails (Lua raises its memory error) and stops the script.
  static void* alloc(void* data, void* block, size_t oldSize, size_t newSize) {
    auto* self = static_cast<LuaState*>(data);
    if (newSize > oldSize && self->memoryLimit_ > 0 &&
        (self->outOfMemory_ || self->memoryUsed_ + (newSize - oldSize) > self->memoryLimit_)) {
      if (!self->outOfMemory_ && self->L_) stopNow(self->L_, self->outOfMemory_);
      self->outOfMemory_ = true;
      return nullptr;
    }
    void* result = self->baseAlloc_(self->baseAllocData_, block, oldSize, newSize);
    if (newSize == 0 || result) {
      self->memoryUsed_ -= std::min(self->memoryUsed_, oldSize);
      self->memoryUsed_ += newSize;
    }
    return result;
  }

  // The pattern functions' look at the limits inside a long match.
  static bool patternStop(lua_State* L) {
    LuaState* self = of(L);
    if (!self) return false;
    if (self->stopped()) return true;
    if (self->deadline_ <= 0 || LuaState::now() <= self->deadline_) return false;
    stopNow(L, self->timedOut_);
    return true;
  }

  static int patternRaise(lua_State* L) {
    LuaState* self = of(L);
    lua_pushstring(L, self && self->outOfMemory_ ? LuaState::MEMORY_TEXT : LuaState::TIMEOUT_TEXT);
    return lua_error(L);
  }

  static constexpr luapatterns::StopCheck STOP_CHECK{&LuaEntry::patternStop, &LuaEntry::patternRaise};

  // A library function that calls back into Lua, counted while it runs:
  // its callbacks nest on the C stack. The function is upvalue 1; it runs
  // protected so the count comes down whatever it raises, which is then
  // raised again as it was.
  static int guarded(lua_State* L) {
    LuaState* self = of(L);
    if (self && self->cDepth_ >= LuaState::MAX_C_DEPTH)
      return luaL_error(L, "C stack overflow (more than %d library calls back into Lua at once)",
                        LuaState::MAX_C_DEPTH);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    if (self) ++self->cDepth_;
    const int status = lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0);
    if (self) --self->cDepth_;
    if (status != 0) return lua_error(L);
    return lua_gettop(L);
  }

  static int guardedSort(lua_State* L) {
    if (lua_type(L, 1) == LUA_TTABLE && lua_objlen(L, 1) > size_t(LuaState::MAX_SORT_LENGTH))
      return luaL_error(L, "table.sort: a table of more than %d elements is not sorted", LuaState::MAX_SORT_LENGTH);
    return guarded(L);
  }

  // coroutine.wrap's function resumes on the C stack: it is guarded too.
  static int guardedWrap(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    lua_pushcclosure(L, &LuaEntry::guarded, 1);
    return 1;
  }

  // An xpcall handler (upvalue 1) that does not run once the script must
  // stop: the interpreter calls handlers while still inside the count hook
  // that raised the time-out, where no hook fires, so a looping handler
  // could never be stopped. The error then passes through as it is.
  static int errorHandler(lua_State* L) {
    LuaState* self = of(L);
    if (self && self->stopped()) {
      lua_settop(L, 1);
      return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
  }

  static int handlerOf(lua_State* L) {
    lua_settop(L, 1);
    lua_pushcclosure(L, &LuaEntry::errorHandler, 1);
    return 1;
  }

  static void wrapField(lua_State* L, int table, const char* name, lua_CFunction wrapper) {
    lua_getfield(L, table, name);
    lua_pushcclosure(L, wrapper, 1);
    lua_setfield(L, table, name);
  }

  // The library functions that run long or call back into Lua, replaced
  // or guarded (see guarded, errorHandler and the pattern functions).
  static void confineLibraries(lua_State* L) {
    lua_getglobal(L, LUA_STRLIBNAME);
    luapatterns::install(L, &STOP_CHECK);
    wrapField(L, lua_gettop(L), "gsub", &LuaEntry::guarded);
    wrapField(L, lua_gettop(L), "format", &LuaEntry::guarded);
    lua_pop(L, 1);
    lua_getglobal(L, LUA_TABLIBNAME);
    wrapField(L, lua_gettop(L), "sort", &LuaEntry::guardedSort);
    wrapField(L, lua_gettop(L), "foreach", &LuaEntry::guarded);
    wrapField(L, lua_gettop(L), "foreachi", &LuaEntry::guarded);
    lua_pop(L, 1);
    lua_getglobal(L, LUA_COLIBNAME);
    wrapField(L, lua_gettop(L), "resume", &LuaEntry::guarded);
    wrapField(L, lua_gettop(L), "wrap", &LuaEntry::guardedWrap);
    lua_pop(L, 1);
    wrapField(L, LUA_GLOBALSINDEX, "print", &LuaEntry::guarded);
    // xpcall stays the interpreter's own (a coroutine may yield across it);
    // only its handler is wrapped.
    static const char XPCALL[] =
        "local xpcall, handlerOf, type = ...\n"
        "return function(f, handler, ...)\n"
        "  if type(handler) == 'function' then handler = handlerOf(handler) end\n"
        "  return xpcall(f, handler, ...)\n"
        "end\n";
    if (luaL_loadbuffer(L, XPCALL, sizeof(XPCALL) - 1, "=xpcall") != 0) lua_error(L);
    lua_getglobal(L, "xpcall");
    lua_pushcfunction(L, &LuaEntry::handlerOf);
    lua_getglobal(L, "type");
    lua_call(L, 3, 1);
    lua_setglobal(L, "xpcall");
    // Interned now, so raising them later asks for no memory.
    for (const char* text : {LuaState::TIMEOUT_TEXT, LuaState::MEMORY_TEXT}) {
      lua_pushstring(L, text);
      luaL_ref(L, LUA_REGISTRYINDEX);
    }
  }

  // A host function: the handler runs on the calling thread's stack; a C++
  // exception becomes a Lua error once every C++ object here is gone.
  static int host(lua_State* L) {
    LuaState* self = of(L);
    if (!self || !self->handler_) return 0;
    size_t len = 0;
    const char* name = lua_tolstring(L, lua_upvalueindex(1), &len);
    lua_State* saved = self->S_;
    self->S_ = L;
    int results = 0;
    bool failed = false;
    try {
      results = self->handler_(*self, std::string_view(name ? name : "", len));
    } catch (const std::exception& e) {
      lua_pushstring(L, e.what());
      failed = true;
    }
    self->S_ = saved;
    if (failed) return lua_error(L);
    return results;
  }

  struct Run {
    LuaState* self;
    const std::function<void(LuaState&)>* body;
    std::string error;
  };

  static int run(lua_State* L) {
    auto* ctx = static_cast<Run*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    bool failed = false;
    try {
      (*ctx->body)(*ctx->self);
    } catch (const std::exception& e) {
      ctx->error = e.what();
      failed = true;
    }
    if (failed) {
      lua_pushlstring(L, ctx->error.data(), ctx->error.size());
      return lua_error(L);
    }
    return 0;
  }

  // collectgarbage: only the memory count; every other option is an error.
  static int gcCount(lua_State* L) {
    const char* option = luaL_optstring(L, 1, "collect");
    if (std::strcmp(option, "count") != 0) return luaL_error(L, "collectgarbage: option '%s' is not allowed", option);
    lua_pushnumber(L, lua_gc(L, LUA_GCCOUNT, 0) + lua_gc(L, LUA_GCCOUNTB, 0) / 1024.0);
    return 1;
  }

#ifdef _WIN32
  // The Windows C library aborts on an unknown strftime conversion: os.date
  // gets only the ones it knows.
  static int safeDate(lua_State* L) {
    const char* format = luaL_optstring(L, 1, "%c");
    static const char* const known = "aAbBcdHIjmMpSUwWxXyYzZ%";
    for (const char* p = format; *p; ++p) {
      if (*p != '%') continue;
      ++p;
      if (*p == '#') ++p;
      if (!*p || !std::strchr(known, *p)) return luaL_error(L, "os.date: unknown conversion in the format");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
  }
#endif

  static int openLibraries(lua_State* L) {
    const luaL_Reg libraries[] = {{"", luaopen_base},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_MATHLIBNAME, luaopen_math},
                                  {LUA_BITLIBNAME, luaopen_bit},
                                  {LUA_OSLIBNAME, luaopen_os}};
    for (const luaL_Reg& lib : libraries) {
      lua_pushcfunction(L, lib.func);
      lua_pushstring(L, lib.name);
      lua_call(L, 1, 0);
    }
    // Of os only the clock and the calendar stay.
    lua_getglobal(L, LUA_OSLIBNAME);
    const int full = lua_gettop(L);
    lua_newtable(L);
    for (const char* keep : {"time", "clock", "date"}) {
      lua_getfield(L, full, keep);
#ifdef _WIN32
      if (std::strcmp(keep, "date") == 0) lua_pushcclosure(L, &LuaEntry::safeDate, 1);
#endif
      lua_setfield(L, -2, keep);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);
    // newproxy gives userdata a finalizer, which the interpreter runs with
    // its hooks off: a looping one could not be stopped.
    for (const char* removed : {"dofile", "loadfile", "load", "loadstring", "newproxy"}) {
      lua_pushnil(L);
      lua_setglobal(L, removed);
    }
    lua_pushcfunction(L, &LuaEntry::gcCount);
    lua_setglobal(L, "collectgarbage");
    confineLibraries(L);
    return 0;
  }
};

void LuaState::construct() {
  L_ = luaL_newstate();
  if (!L_) throw rt::Error("cannot open a Lua state");
  S_ = L_;
  baseAlloc_ = lua_getallocf(L_, &baseAllocData_);
  memoryUsed_ = size_t(lua_gc(L_, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(L_, LUA_GCCOUNTB, 0));
  lua_setallocf(L_, &LuaEntry::alloc, this);
  // Compiled traces skip count hooks: the interpreter only.
  luaJIT_setmode(L_, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
  lua_pushlightuserdata(L_, &STATE_KEY);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  if (lua_cpcall(L_, &LuaEntry::openLibraries, nullptr) != 0) {
    closeState();
    L_ = S_ = nullptr;
    throw rt::Error("cannot open the Lua libraries");
  }
}

LuaState::~LuaState() {
  if (L_) closeState();
}

// The interpreter releases its own memory arena on close only when it still
// allocates through its built-in allocator; with the counting allocator left
// in place every closed state would keep its arena mapped (a song's script
// would leak its whole heap). The counting allocator passes every block to
// the base one, so handing the base back just before the close is exact.
void LuaState::closeState() {
  lua_setallocf(L_, baseAlloc_, baseAllocData_);
  lua_close(L_);
}

void LuaState::close() {
  if (!L_) return;
  if (depth_ > 0) {
    closePending_ = true;
    return;
  }
  // Finalizers may run script code while closing: they get the short limit.
  if (limit_ > 0) {
    timedOut_ = false;
    deadline_ = now() + limit_;
    lua_sethook(L_, &LuaEntry::hook, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
  }
  closeState();
  deadline_ = 0;
  L_ = S_ = nullptr;
  closePending_ = false;
}

std::string LuaState::luaVersion() { return LUA_VERSION; }
std::string LuaState::jitVersion() { return LUAJIT_VERSION; }

void LuaState::setClock(Clock clock) { clockSlot() = std::move(clock); }

double LuaState::now() {
  const Clock& clock = clockSlot();
  if (clock) return clock();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void LuaState::setTimeLimit(double seconds) { limit_ = seconds > 0 ? seconds : 0; }

void LuaState::enter() {
  if (depth_++ > 0) return;
  timedOut_ = false;
  cDepth_ = 0;
  deadline_ = limit_ > 0 ? now() + limit_ : 0;
  if (outOfMemory_)
    lua_sethook(L_, &LuaEntry::hook, LUA_MASKCOUNT, 1);
  else if (deadline_ > 0)
    lua_sethook(L_, &LuaEntry::hook, LUA_MASKCOUNT, HOOK_INSTRUCTIONS);
  else
    lua_sethook(L_, nullptr, 0, 0);
}

void LuaState::leave() {
  if (--depth_ > 0) return;
  deadline_ = 0;
  if (L_) lua_sethook(L_, nullptr, 0, 0);
  if (closePending_) close();
}

int LuaState::loadText(std::string_view text, const std::string& chunkName) {
  if (!L_) return LUA_ERRERR;
  return luaL_loadbufferx(S_, text.data(), text.size(), chunkName.c_str(), "t");
}

int LuaState::call(int nargs, int nresults) {
  if (!L_) return LUA_ERRERR;
  enter();
  const int status = lua_pcall(S_, nargs, nresults < 0 ? LUA_MULTRET : nresults, 0);
  leave();
  return status;
}

int LuaState::protectedRun(const std::function<void(LuaState&)>& body, std::string* errorText) {
  if (!L_) return LUA_ERRERR;
  LuaEntry::Run ctx{this, &body, {}};
  lua_State* saved = S_;
  S_ = L_;
  enter();
  const int status = lua_cpcall(L_, &LuaEntry::run, &ctx);
  if (status != 0) {
    if (errorText) {
      size_t len = 0;
      const char* s = lua_tolstring(L_, -1, &len);
      *errorText = s ? std::string(s, len) : std::string("(error object is not a string)");
    }
    lua_pop(L_, 1);
  }
  S_ = saved;
  leave();
  return status;
}

void LuaState::pushHostFunction(std::string_view name) {
  lua_pushlstring(S_, name.data(), name.size());
  lua_pushcclosure(S_, &LuaEntry::host, 1);
}

int LuaState::top() const { return L_ ? lua_gettop(S_) : 0; }
void LuaState::setTop(int index) { lua_settop(S_, index); }
void LuaState::pop(int n) { lua_pop(S_, n); }
int LuaState::absIndex(int index) const {
  return index > 0 || index <= LUA_REGISTRYINDEX ? index : lua_gettop(S_) + index + 1;
}
bool LuaState::checkStack(int extra) { return lua_checkstack(S_, extra) != 0; }

LuaState::Type LuaState::type(int index) const {
  switch (lua_type(S_, index)) {
    case LUA_TNIL: return Type::Nil;
    case LUA_TBOOLEAN: return Type::Boolean;
    case LUA_TLIGHTUSERDATA: return Type::LightUserdata;
    case LUA_TNUMBER: return Type::Number;
    case LUA_TSTRING: return Type::String;
    case LUA_TTABLE: return Type::Table;
    case LUA_TFUNCTION: return Type::Function;
    case LUA_TUSERDATA: return Type::Userdata;
    case LUA_TTHREAD: return Type::Thread;
    default: return Type::None;
  }
}

int LuaState::typeNumber(int index) const { return lua_type(S_, index); }

const char* LuaState::typeName(Type type) {
  switch (type) {
    case Type::Nil: return "nil";
    case Type::Boolean: return "boolean";
    case Type::LightUserdata: return "userdata";
    case Type::Number: return "number";
    case Type::String: return "string";
    case Type::Table: return "table";
    case Type::Function: return "function";
    case Type::Userdata: return "userdata";
    case Type::Thread: return "thread";
    default: return "no value";
  }
}

bool LuaState::toBoolean(int index) const { return lua_toboolean(S_, index) != 0; }
double LuaState::toNumber(int index) const { return lua_tonumber(S_, index); }

std::string_view LuaState::toText(int index) const {
  const int t = lua_type(S_, index);
  if (t != LUA_TSTRING && t != LUA_TNUMBER) return {};
  size_t len = 0;
  const char* s = lua_tolstring(S_, index, &len);
  return s ? std::string_view(s, len) : std::string_view();
}

const void* LuaState::toPointer(int index) const { return lua_topointer(S_, index); }

void LuaState::pushNil() { lua_pushnil(S_); }
void LuaState::pushBoolean(bool b) { lua_pushboolean(S_, b ? 1 : 0); }
void LuaState::pushNumber(double d) { lua_pushnumber(S_, d); }
void LuaState::pushInteger(int32_t i) { lua_pushinteger(S_, i); }
void LuaState::pushText(std::string_view text) { lua_pushlstring(S_, text.data(), text.size()); }
void LuaState::pushValue(int index) { lua_pushvalue(S_, index); }
void LuaState::newTable(int arrayHint, int recordHint) { lua_createtable(S_, arrayHint, recordHint); }
void LuaState::setTable(int index) { lua_rawset(S_, index); }
bool LuaState::next(int index) { return lua_next(S_, index) != 0; }

void LuaState::getGlobal(const std::string& name) { lua_getfield(S_, LUA_GLOBALSINDEX, name.c_str()); }
void LuaState::setGlobal(const std::string& name) { lua_setfield(S_, LUA_GLOBALSINDEX, name.c_str()); }

void LuaState::rawGetGlobal(const std::string& name) {
  lua_pushlstring(S_, name.data(), name.size());
  lua_rawget(S_, LUA_GLOBALSINDEX);
}

void LuaState::rawSetGlobal(const std::string& name) {
  lua_pushlstring(S_, name.data(), name.size());
  lua_insert(S_, -2);
  lua_rawset(S_, LUA_GLOBALSINDEX);
}

GX_DEFINE_CLASS(LuaState, "platform.LuaState") {
  c.method("isOpen", &LuaState::isOpen).method("top", &LuaState::top).method("close", &LuaState::close);
}

}  // namespace platform
