#pragma once
// The by-name surface of registered classes as a text table: one block per
// class ("class <name> : <base>"), then its own members one a line. The
// engine's classes and the game's each have a table; a test compares the
// registrations with it both ways, and GX_UPDATE_SURFACE=1 writes it anew.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runtime/ClassInfo.h"

namespace gxtest {

using SurfaceLines = std::vector<std::string>;

// "base <name>", then "field rw x", "method kill", ... in registration order.
SurfaceLines surfaceOf(const rt::ClassInfo& cls);

std::map<std::string, SurfaceLines> readSurfaceTable(const std::string& path);

// The registered classes that `tabled` takes, in registration order.
std::vector<const rt::ClassInfo*> surfaceClasses(const std::function<bool(const std::string&)>& tabled);

void writeSurfaceTable(const std::string& path, const std::string& heading,
                       const std::vector<const rt::ClassInfo*>& classes);

// Compares every class with the table (GX_UPDATE_SURFACE=1 rewrites it
// first): a class or member on one side only is a test failure.
void expectSurfaceMatches(const std::string& path, const std::string& heading,
                          const std::vector<const rt::ClassInfo*>& classes);

}  // namespace gxtest
