/*
 * Reads the same text first as mod metadata and then, if that shows no problem, as a version. Both
 * halves look for contradictions in what was read, then write the value out and read it again. The
 * metadata half counts calls to Modkit's global error handler, which has to be cleared on the
 * normal and on the throwing path.
 */
#include "fuzz/ModMetaCheck.h"

#include "mods/Modkit.h"
#include "runtime/Error.h"
#include "tests/mods/access/ModMetadataAccess.h"
#include "tests/mods/util/access/SemanticVersionAccess.h"

using gxtest::ModMetadataAccess;
using gxtest::SemanticVersionAccess;

namespace gxfuzz {

namespace {

// Text that is no version is a normal outcome, so an rt::Error ends the check without a problem.
// Other exceptions go up to checkModMeta.
std::string checkVersion(const std::string& text) {
  rt::Ref<mods::SemanticVersion> v;
  try {
    v = mods::SemanticVersion::fromString(text);
  } catch (const rt::Error&) {
    return "";
  }
  if (SemanticVersionAccess::original(*v) != text) return "the version lost its original text";
  const int32_t patch = SemanticVersionAccess::patch(*v);
  // A part of -1 is a wildcard, and one in major has to reach minor and patch: -1, 2, 0 is
  // reported.
  if (v->major == -1 && (v->minor != -1 || patch != -1)) return "a wildcard major did not spread";
  if ((v->major == -1 || v->minor == -1 || patch == -1) && !SemanticVersionAccess::preRelease(*v).empty())
    return "a wildcard version kept a pre-release";
  // Only a version without wildcards is read back from its canonical text, and it must compare
  // equal as well as give the same text.
  if (v->major != -1 && v->minor != -1 && SemanticVersionAccess::patch(*v) != -1) {
    auto again = mods::SemanticVersion::fromString(SemanticVersionAccess::effective(*v));
    if (SemanticVersionAccess::effective(*again) != SemanticVersionAccess::effective(*v) || again->compare(*v) != 0)
      return "the canonical text " + SemanticVersionAccess::effective(*v) + " does not read back";
  }
  return "";
}

std::string checkMeta(const std::string& text) {
  int reports = 0;
  // The handler holds a reference to the local counter, so it must not stay installed once this
  // function is left.
  mods::Modkit::onError() = [&](const mods::ModkitError&) { ++reports; };
  rt::Ref<mods::ModMetadata> meta = mods::ModMetadata::fromJsonStr(text);
  std::string problem;
  if (!meta && reports == 0) problem = "a rejected file was not reported";
  if (meta && (!meta->apiVersion || !meta->modVersion)) problem = "metadata without its versions";
  auto exact = [](const rt::Ref<mods::SemanticVersion>& v) {
    return v->major != -1 && v->minor != -1 && SemanticVersionAccess::patch(*v) != -1;
  };
  // Wildcards are written as -1, which reads back as no version at all.
  if (meta && problem.empty() && exact(meta->apiVersion) && exact(meta->modVersion)) {
    rt::Ref<mods::ModMetadata> again = mods::ModMetadata::fromJsonStr(meta->toJsonStr());
    if (!again || ModMetadataAccess::title(*again) != ModMetadataAccess::title(*meta) ||
        ModMetadataAccess::metaData(*again) != ModMetadataAccess::metaData(*meta) ||
        ModMetadataAccess::license(*again) != ModMetadataAccess::license(*meta))
      problem = "what toJsonStr wrote does not read back";
  }
  mods::Modkit::onError() = nullptr;
  return problem;
}

}  // namespace

std::string checkModMeta(std::string_view input) {
  const std::string text(input);
  try {
    std::string problem = checkMeta(text);
    if (problem.empty()) problem = checkVersion(text);
    return problem;
  } catch (const std::exception& e) {
    // An exception skips the reset in checkMeta, which would leave a handler pointing at a counter
    // that is gone.
    mods::Modkit::onError() = nullptr;
    return std::string("an error escaped: ") + e.what();
  }
}

}  // namespace gxfuzz
