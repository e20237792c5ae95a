/*
 * Runs Lua patterns for find, match, gmatch and gsub with a backtracking matcher. Each library
 * function fills a Match and tries the pattern at successive places of the text; match() and its
 * helpers call each other for whatever remains of the pattern, return the end of the match or
 * null, and undo their captures on failure. A stop check is polled along the way: once it says
 * stop, everything unwinds with null and the library function raises. The text is bounded by its
 * length, while a pattern ends at its first NUL.
 */
#include "platform/lua/LuaPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

// The match may raise a Lua error (a malformed pattern) from any depth:
// nothing here owns anything that needs a destructor.
namespace platform::luapatterns {

namespace {

constexpr char ESC = '%';
// A pattern with none of these can only match itself, which lets find use a plain search.
constexpr const char* SPECIALS = "^$*+?.([%-";
constexpr int MAX_CAPTURES = 32;
// Both marks are negative, so they can't be mistaken for a real capture length.
constexpr ptrdiff_t CAP_UNFINISHED = -1;
constexpr ptrdiff_t CAP_POSITION = -2;

// The <cctype> functions need 0 to 255; a plain char may be negative.
int uchar(char c) { return static_cast<unsigned char>(c); }

// State of one library call. The capture pointers lead into the text, so the Lua string must stay
// on the stack or in an upvalue while this is in use.
struct Match {
  const char* srcInit;
  const char* srcEnd;  // a Lua string has a NUL here
  lua_State* L;
  const StopCheck* check;
  // Captures begun so far, closed or not; entries at or above it are stale.
  int level;
  int depth;
  int steps;
  bool stopped;
  struct {
    const char* init;
    ptrdiff_t len;
  } capture[MAX_CAPTURES];
};

void start(Match& ms, lua_State* L, const char* s, size_t len, const StopCheck* check) {
  ms.srcInit = s;
  ms.srcEnd = s + len;
  ms.L = L;
  ms.check = check;
  ms.level = 0;
  ms.depth = 0;
  ms.steps = 0;
  ms.stopped = false;
}

const StopCheck* checkOf(lua_State* L, int upvalue) {
  return static_cast<const StopCheck*>(lua_touserdata(L, lua_upvalueindex(upvalue)));
}

// True once the stop check said so; asked every CHECK_STEPS steps.
bool tick(Match* ms) {
  if (ms->stopped) return true;
  // The count carries over from one start position to the next, so many short attempts reach the
  // check as well as one long one.
  if (++ms->steps >= CHECK_STEPS) {
    ms->steps = 0;
    ms->stopped = ms->check->stop(ms->L);
  }
  return ms->stopped;
}

// Turns the digit of a back reference into an index: '1' gives 0. "%0" gives -1 and is refused, as
// is a capture still open, such as "(%1)".
int checkCapture(Match* ms, int l) {
  l -= '1';
  if (l < 0 || l >= ms->level || ms->capture[l].len == CAP_UNFINISHED)
    return luaL_error(ms->L, "invalid capture index");
  return l;
}

// The innermost open capture closes first: in "(a(b))" the first ")" closes index 1, the second
// index 0.
int captureToClose(Match* ms) {
  for (int level = ms->level - 1; level >= 0; level--)
    if (ms->capture[level].len == CAP_UNFINISHED) return level;
  return luaL_error(ms->L, "invalid pattern capture");
}

// Gives the position just after one item, where its suffix would stand. Malformed items raise
// here, so the set functions can rely on a closing "]" at ep - 1.
const char* classEnd(Match* ms, const char* p) {
  switch (*p++) {
    case ESC:
      if (*p == '\0') luaL_error(ms->L, "malformed pattern (ends with '%%')");
      return p + 1;
    case '[':
      if (*p == '^') p++;
      do {  // the first character of a set may be a ']'
        if (*p == '\0') luaL_error(ms->L, "malformed pattern (missing ']')");
        // Skips the escaped character too, so the "]" in "[%]]" doesn't end the set.
        if (*(p++) == ESC && *p != '\0') p++;
      } while (*p != ']');
      return p + 1;
    default: return p;
  }
}

bool matchClass(int c, int cl) {
  bool res;
  switch (std::tolower(cl)) {
    case 'a': res = std::isalpha(c); break;
    case 'c': res = std::iscntrl(c); break;
    case 'd': res = std::isdigit(c); break;
    case 'l': res = std::islower(c); break;
    case 'p': res = std::ispunct(c); break;
    case 's': res = std::isspace(c); break;
    case 'u': res = std::isupper(c); break;
    case 'w': res = std::isalnum(c); break;
    case 'x': res = std::isxdigit(c); break;
    case 'z': res = c == 0; break;
    // Not a class letter: the escaped character stands for itself, as "%." does for a dot.
    default: return cl == c;
  }
  // An upper-case letter is the complement: "%D" takes whatever "%d" refuses.
  return std::isupper(cl) ? !res : res;
}

// p is the set's "[", ec its "]".
bool matchBracketClass(int c, const char* p, const char* ec) {
  // The answer for a character found in the set; a leading "^" flips it, so "[^0-9]" refuses '5'
  // and takes 'x'.
  bool sig = true;
  if (*(p + 1) == '^') {
    sig = false;
    p++;
  }
  while (++p < ec) {
    if (*p == ESC) {
      p++;
      if (matchClass(c, uchar(*p))) return sig;
    } else if (*(p + 1) == '-' && p + 2 < ec) {
      p += 2;
      if (uchar(*(p - 2)) <= c && c <= uchar(*p)) return sig;
    } else if (uchar(*p) == c) {
      return sig;
    }
  }
  return !sig;
}

// Tests one character against the item from p up to ep. Callers first check that the text has a
// character left.
bool singleMatch(int c, const char* p, const char* ep) {
  switch (*p) {
    case '.': return true;
    case ESC: return matchClass(c, uchar(*(p + 1)));
    case '[': return matchBracketClass(c, p, ep - 1);
    default: return uchar(*p) == c;
  }
}

const char* match(Match* ms, const char* s, const char* p);

// Counts nesting until it returns to zero: "%b()" on "(a(b)c)d" goes 1, 2, 1, 0 and ends after
// "(a(b)c)".
const char* matchBalance(Match* ms, const char* s, const char* p) {
  if (*p == '\0' || *(p + 1) == '\0') luaL_error(ms->L, "unbalanced pattern");
  if (s >= ms->srcEnd || *s != *p) return nullptr;
  const char b = *p, e = *(p + 1);
  int open = 1;
  while (++s < ms->srcEnd) {
    if (tick(ms)) return nullptr;
    // Tested before the opening character, so with equal delimiters, as in "%b||", the next one
    // closes.
    if (*s == e) {
      if (--open == 0) return s + 1;
    } else if (*s == b) {
      open++;
    }
  }
  return nullptr;
}

// Greedy repetition: takes all it can, then gives back one at a time. "a*ab" on "aaab" first takes
// three, fails on the rest, and succeeds with two.
const char* maxExpand(Match* ms, const char* s, const char* p, const char* ep) {
  ptrdiff_t i = 0;
  while (s + i < ms->srcEnd && singleMatch(uchar(*(s + i)), p, ep)) {
    if (tick(ms)) return nullptr;
    i++;
  }
  // Keeps as many repetitions as still let the rest match.
  for (; i >= 0; i--) {
    if (const char* res = match(ms, s + i, ep + 1)) return res;
    // Null may mean stopped rather than failed; without this the shorter repetitions would still
    // be tried.
    if (ms->stopped) return nullptr;
  }
  return nullptr;
}

// Tries the rest of the pattern before taking each further character, so "<(.-)>" on "<a><b>"
// captures just "a".
const char* minExpand(Match* ms, const char* s, const char* p, const char* ep) {
  for (;;) {
    if (const char* res = match(ms, s, ep + 1)) return res;
    if (ms->stopped) return nullptr;
    if (s < ms->srcEnd && singleMatch(uchar(*s), p, ep))
      s++;
    else
      return nullptr;
  }
}

// Opens a capture and matches the rest inside this call, so that a failure can drop it again
// before the caller tries another way.
const char* startCapture(Match* ms, const char* s, const char* p, ptrdiff_t what) {
  const int level = ms->level;
  if (level >= MAX_CAPTURES) luaL_error(ms->L, "too many captures");
  ms->capture[level].init = s;
  ms->capture[level].len = what;
  ms->level = level + 1;
  const char* res = match(ms, s, p);
  if (!res) ms->level--;
  return res;
}

const char* endCapture(Match* ms, const char* s, const char* p) {
  const int l = captureToClose(ms);
  ms->capture[l].len = s - ms->capture[l].init;
  const char* res = match(ms, s, p);
  // Reopened, since an earlier choice may be retried and close the capture at another place.
  if (!res) ms->capture[l].len = CAP_UNFINISHED;
  return res;
}

const char* matchCapture(Match* ms, const char* s, int l) {
  l = checkCapture(ms, l);
  // A position capture's negative mark becomes a huge size here, so a back reference to one never
  // matches.
  const size_t len = size_t(ms->capture[l].len);
  if (size_t(ms->srcEnd - s) >= len && std::memcmp(ms->capture[l].init, s, len) == 0) return s + len;
  return nullptr;
}

// One single-character item (a class, a set or a character) with its
// optional suffix; gives the match's end, or sets *next to go on with.
const char* matchItem(Match* ms, const char* s, const char* p, const char** nextS, const char** nextP) {
  const char* ep = classEnd(ms, p);
  const bool m = s < ms->srcEnd && singleMatch(uchar(*s), p, ep);
  switch (*ep) {
    case '?':
      if (m) {
        // Tries with the character first; if that fails, the caller's loop goes on without it.
        if (const char* res = match(ms, s + 1, ep + 1)) return res;
        if (ms->stopped) return nullptr;
      }
      *nextS = s;
      *nextP = ep + 1;
      return nullptr;
    case '*': return maxExpand(ms, s, p, ep);
    // The first repetition is already matched by m, so the expansion starts one character later
    // and may take none.
    case '+': return m ? maxExpand(ms, s + 1, p, ep) : nullptr;
    case '-': return minExpand(ms, s, p, ep);
    default:
      if (!m) return nullptr;
      *nextS = s + 1;
      *nextP = ep;
      return nullptr;
  }
}

// Matches from s to the end of the pattern. Plain items, back references, "%b" and "%f" advance in
// this loop, so a long pattern of them doesn't deepen the recursion; captures and repetitions call
// match() again.
const char* doMatch(Match* ms, const char* s, const char* p) {
  for (;;) {
    if (tick(ms)) return nullptr;
    switch (*p) {
      case '(':
        if (*(p + 1) == ')') return startCapture(ms, s, p + 2, CAP_POSITION);
        return startCapture(ms, s, p + 1, CAP_UNFINISHED);
      case ')': return endCapture(ms, s, p + 1);
      case '\0': return s;
      case '$':
        // Elsewhere than at the pattern's end, "$" is an ordinary character.
        if (*(p + 1) == '\0') return s == ms->srcEnd ? s : nullptr;
        break;
      case ESC:
        if (*(p + 1) == 'b') {
          s = matchBalance(ms, s, p + 2);
          if (!s) return nullptr;
          // Skips "%b" and its two delimiters.
          p += 4;
          continue;
        }
        if (*(p + 1) == 'f') {
          p += 2;
          if (*p != '[') luaL_error(ms->L, "missing '[' after '%%f' in pattern");
          const char* ep = classEnd(ms, p);
          // Both ends of the text count as NUL, so "%f[%w]" can match before a first letter and
          // "%f[%W]" after a last one.
          const char previous = s == ms->srcInit ? '\0' : *(s - 1);
          const char current = s < ms->srcEnd ? *s : '\0';
          if (matchBracketClass(uchar(previous), p, ep - 1) || !matchBracketClass(uchar(current), p, ep - 1))
            return nullptr;
          p = ep;
          continue;
        }
        if (std::isdigit(uchar(*(p + 1)))) {
          s = matchCapture(ms, s, uchar(*(p + 1)));
          if (!s) return nullptr;
          p += 2;
          continue;
        }
        break;
      default: break;
    }
    const char* nextS = nullptr;
    const char* nextP = nullptr;
    if (const char* res = matchItem(ms, s, p, &nextS, &nextP)) return res;
    // No end and no place to go on: the item failed, or the match was stopped.
    if (!nextP) return nullptr;
    s = nextS;
    p = nextP;
  }
}

const char* match(Match* ms, const char* s, const char* p) {
  // Each nested item recurses: refused before the C stack runs out.
  if (++ms->depth > MAX_MATCH_DEPTH) luaL_error(ms->L, "pattern too complex");
  const char* res = doMatch(ms, s, p);
  ms->depth--;
  return res;
}

// Without captures, index 0 means the whole match, so "%1" in a replacement works for a pattern
// that has none. A pattern that ends inside a capture, such as "(a", raises here.
void pushOneCapture(Match* ms, int i, const char* s, const char* e) {
  if (i >= ms->level) {
    if (i != 0) luaL_error(ms->L, "invalid capture index");
    lua_pushlstring(ms->L, s, size_t(e - s));  // the whole match
    return;
  }
  const ptrdiff_t l = ms->capture[i].len;
  if (l == CAP_UNFINISHED) luaL_error(ms->L, "unfinished capture");
  // Positions count from 1: "()ll()" on "hello" gives 3 and 5.
  if (l == CAP_POSITION)
    lua_pushinteger(ms->L, lua_Integer(ms->capture[i].init - ms->srcInit + 1));
  else
    lua_pushlstring(ms->L, ms->capture[i].init, size_t(l));
}

// A null s means that the whole match isn't wanted when there are no captures; find passes it
// because it has already pushed the bounds.
int pushCaptures(Match* ms, const char* s, const char* e) {
  const int levels = ms->level == 0 && s ? 1 : ms->level;
  luaL_checkstack(ms->L, levels, "too many captures");
  for (int i = 0; i < levels; i++) pushOneCapture(ms, i, s, e);
  return levels;
}

// Turns Lua's 1-based start into an offset from 0 to len. For a length of 5, -3 gives 2, 0 gives 0
// and 9 gives 5.
ptrdiff_t startOffset(lua_State* L, int arg, size_t len) {
  lua_Integer init = luaL_optinteger(L, arg, 1);
  if (init < 0) init += lua_Integer(len) + 1;
  init = init > 0 ? init - 1 : 0;
  return init > lua_Integer(len) ? ptrdiff_t(len) : ptrdiff_t(init);
}

int findOrMatch(lua_State* L, bool find) {
  size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const ptrdiff_t init = startOffset(L, 3, ls);
  const StopCheck* check = checkOf(L, 1);
  if (find && (lua_toboolean(L, 4) || std::strpbrk(p, SPECIALS) == nullptr)) {
    // A plain search: glibc's memmem is linear in the text and the pattern.
    const void* at = lp == 0 ? s + init : memmem(s + init, ls - size_t(init), p, lp);
    if (!at) {
      lua_pushnil(L);
      // An empty pattern is found at the start itself: on "abc" the results are 1 and 0, an end
      // just before the start.
      return 1;
    }
    const ptrdiff_t from = static_cast<const char*>(at) - s;
    lua_pushinteger(L, lua_Integer(from + 1));
    lua_pushinteger(L, lua_Integer(from + ptrdiff_t(lp)));
    return 2;
  }
  Match ms;
  start(ms, L, s, ls, check);
  const bool anchor = *p == '^';
  if (anchor) p++;
  const char* s1 = s + init;
  do {
    ms.level = 0;
    ms.depth = 0;
    const char* e = match(&ms, s1, p);
    // Asked before e, because a stopped match also returns null and would otherwise pass for no
    // match.
    if (ms.stopped) return check->raise(L);
    if (e) {
      if (!find) return pushCaptures(&ms, s1, e);
      lua_pushinteger(L, lua_Integer(s1 - s + 1));
      // The exclusive offset equals the 1-based inclusive end: "l+" in "hello" gives 3 and 4.
      lua_pushinteger(L, lua_Integer(e - s));
      return pushCaptures(&ms, nullptr, nullptr) + 2;
    }
  } while (s1++ < ms.srcEnd && !anchor);
  lua_pushnil(L);
  return 1;
}

int find(lua_State* L) { return findOrMatch(L, true); }
int matchFirst(lua_State* L) { return findOrMatch(L, false); }

// Upvalues: the text, the pattern, the next start, the stop check.
int gmatchStep(lua_State* L) {
  size_t ls = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tostring(L, lua_upvalueindex(2));
  const StopCheck* check = checkOf(L, 4);
  Match ms;
  start(ms, L, s, ls, check);
  // A leading "^" isn't taken off here, so it is matched as a plain character. After an empty
  // match at the text's end the stored start lies past srcEnd, and the loop doesn't run.
  for (const char* src = s + size_t(lua_tointeger(L, lua_upvalueindex(3))); src <= ms.srcEnd; src++) {
    ms.level = 0;
    ms.depth = 0;
    const char* e = match(&ms, src, p);
    if (ms.stopped) return check->raise(L);
    if (e) {
      // An empty match moves on by one, so the walk always ends.
      lua_pushinteger(L, lua_Integer(e - s) + (e == src ? 1 : 0));
      lua_replace(L, lua_upvalueindex(3));
      return pushCaptures(&ms, src, e);
    }
  }
  return 0;
}

int gmatch(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Drops further arguments, so that the four values on the stack are exactly the upvalues
  // gmatchStep expects, in its order.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushcclosure(L, gmatchStep, 4);
  return 1;
}

// Expands the replacement text: "%0" is the whole match, "%1" to "%9" are captures, and "%" before
// another character gives that character.
void addString(Match* ms, luaL_Buffer* b, const char* s, const char* e) {
  size_t l = 0;
  const char* news = lua_tolstring(ms->L, 3, &l);
  for (size_t i = 0; i < l; i++) {
    if (news[i] != ESC) {
      luaL_addchar(b, news[i]);
      continue;
    }
    i++;  // a "%" at the very end adds the string's closing NUL, as the reference does
    if (!std::isdigit(uchar(news[i]))) {
      luaL_addchar(b, news[i]);
    } else if (news[i] == '0') {
      luaL_addlstring(b, s, size_t(e - s));
    } else {
      pushOneCapture(ms, news[i] - '1', s, e);
      luaL_addvalue(b);
    }
  }
}

// A function gets all the captures, a table is indexed by the first one (or the whole match).
// Either way one result is left on top, which luaL_addvalue takes off.
void addValue(Match* ms, luaL_Buffer* b, const char* s, const char* e) {
  lua_State* L = ms->L;
  switch (lua_type(L, 3)) {
    case LUA_TNUMBER:
    case LUA_TSTRING: addString(ms, b, s, e); return;
    case LUA_TFUNCTION: {
      lua_pushvalue(L, 3);
      const int n = pushCaptures(ms, s, e);
      lua_call(L, n, 1);
      break;
    }
    default:  // a table
      pushOneCapture(ms, 0, s, e);
      lua_gettable(L, 3);
      break;
  }
  if (!lua_toboolean(L, -1)) {  // nil or false: the match stays
    lua_pop(L, 1);
    lua_pushlstring(L, s, size_t(e - s));
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(b);
}

int gsub(lua_State* L) {
  size_t srcl = 0;
  const char* src = luaL_checklstring(L, 1, &srcl);
  const char* p = luaL_checkstring(L, 2);
  const int tr = lua_type(L, 3);
  // The default limit allows a match at each character and one at the end: an empty pattern with
  // "-" turns "abc" into "-a-b-c-" with 4 matches.
  const lua_Integer maxN = luaL_optinteger(L, 4, lua_Integer(srcl) + 1);
  luaL_argcheck(L, tr == LUA_TNUMBER || tr == LUA_TSTRING || tr == LUA_TFUNCTION || tr == LUA_TTABLE, 3,
                "string/function/table expected");
  const StopCheck* check = checkOf(L, 1);
  const bool anchor = *p == '^';
  if (anchor) p++;
  luaL_Buffer b;
  luaL_buffinit(L, &b);
  Match ms;
  start(ms, L, src, srcl, check);
  lua_Integer n = 0;
  while (n < maxN) {
    // A successful match leaves its captures counted, so they are dropped before the next try.
    ms.level = 0;
    ms.depth = 0;
    const char* e = match(&ms, src, p);
    if (ms.stopped) return check->raise(L);
    if (e) {
      n++;
      addValue(&ms, &b, src, e);
    }
    // A non-empty match is jumped over. After an empty one or none, a character is copied, so each
    // round moves forward or ends the loop.
    if (e && e > src)
      src = e;
    else if (src < ms.srcEnd)
      luaL_addchar(&b, *src++);
    else
      break;
    if (anchor) break;
  }
  // Copies what remains when the limit or an anchor ended the loop early.
  luaL_addlstring(&b, src, size_t(ms.srcEnd - src));
  luaL_pushresult(&b);
  lua_pushinteger(L, n);
  return 2;
}

}  // namespace

// Expects the table to fill on top of the stack and leaves it there. Just the pointer to check is
// stored, so check must outlive the functions.
void install(lua_State* L, const StopCheck* check) {
  const luaL_Reg functions[] = {{"find", find}, {"match", matchFirst}, {"gmatch", gmatch}, {"gsub", gsub}};
  for (const luaL_Reg& f : functions) {
    lua_pushlightuserdata(L, const_cast<StopCheck*>(check));
    lua_pushcclosure(L, f.func, 1);
    lua_setfield(L, -2, f.name);
  }
}

}  // namespace platform::luapatterns
