// Overlap tests of a tilemap: groups are walked member by member (nested
// groups too), objects and other tilemaps go to the concrete tilemap's
// overlapsWithCallback, points to the tile under them.
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxBaseTilemap.h"
#include "engine/render/GxCamera.h"

namespace gx {

namespace {

// Tells whether the kind tag marks something overlapsWithCallback can take. Groups and the
// remaining kinds answer false, so callers can tell an object from something to walk or ignore.
bool objectKind(const GxBasic& basic) {
  return basic.gxType == GxBasic::KIND_OBJECT || basic.gxType == GxBasic::KIND_TILEMAP;
}

// test(member) for each member of the group until one answers true.
template <class F>
bool anyGroupMember(GxGroup& group, F&& test) {
  // The length is read again on each pass and the member is held by a reference during its test.
  // Empty slots are skipped.
  for (int32_t i = 0; i < group.length; ++i) {
    rt::Ref<GxBasic> member(group.memberAt(i));
    if (member && test(member)) return true;
  }
  return false;
}

}  // namespace

// For a group, this and tilemapOverlapsCallback call each other until a plain object or tilemap is
// reached. The screen-space flag and the camera are only handed down that recursion; the object
// test itself does not use them.
bool GxBaseTilemap::overlaps(const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup))
    return anyGroupMember(*group, [&](const rt::Ref<GxBasic>& member) {
      return tilemapOverlapsCallback(member, 0, 0, inScreenSpace, camera);
    });
  // Any other kind overlaps nothing here.
  if (!objectKind(*objectOrGroup)) return false;
  // The kind tag alone does not prove the type, so a failed cast counts as no overlap.
  rt::Ref<GxObject> object(dynamic_cast<GxObject*>(objectOrGroup.get()));
  return object && overlapsWithCallback(object, rt::Value(), false, nullptr);
}

// The two unnamed numbers keep the parameter list in line with tilemapOverlapsAtCallback; overlaps
// passes 0 for both. A member that is no object goes back to overlaps, which opens a nested group
// or answers false.
bool GxBaseTilemap::tilemapOverlapsCallback(const rt::Ref<GxBasic>& objectOrGroup, double, double,
                                            bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  if (objectKind(*objectOrGroup)) {
    rt::Ref<GxObject> object(dynamic_cast<GxObject*>(objectOrGroup.get()));
    return object && overlapsWithCallback(object, rt::Value(), false, nullptr);
  }
  return overlaps(objectOrGroup, inScreenSpace, std::move(camera));
}

// Takes the same route as overlaps, but carries the position x0, y0 down through nested groups to
// overlapsObjectAtPosition.
bool GxBaseTilemap::overlapsAt(double x0, double y0, const rt::Ref<GxBasic>& objectOrGroup, bool inScreenSpace,
                               rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup))
    return anyGroupMember(*group, [&](const rt::Ref<GxBasic>& member) {
      return tilemapOverlapsAtCallback(member, x0, y0, inScreenSpace, camera);
    });
  if (!objectKind(*objectOrGroup)) return false;
  return overlapsObjectAtPosition(x0, y0, objectOrGroup);
}

bool GxBaseTilemap::tilemapOverlapsAtCallback(const rt::Ref<GxBasic>& objectOrGroup, double x0, double y0,
                                              bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!objectOrGroup) return false;
  if (objectKind(*objectOrGroup)) return overlapsObjectAtPosition(x0, y0, objectOrGroup);
  return overlapsAt(x0, y0, objectOrGroup, inScreenSpace, std::move(camera));
}

// The position travels in _point, a member that every call overwrites, so its value holds only for
// the test made right here. Without _point the answer is false.
bool GxBaseTilemap::overlapsObjectAtPosition(double x0, double y0, const rt::Ref<GxBasic>& basic) {
  rt::Ref<GxObject> object(dynamic_cast<GxObject*>(basic.get()));
  if (!object || !_point) return false;
  _point->set(x0, y0);
  return overlapsWithCallback(object, rt::Value(), false, _point);
}

// With inScreenSpace the caller's own point is changed in place, by the scroll of the given camera
// or else of GxG::camera. With no camera at all the point is used as it came.
bool GxBaseTilemap::overlapsPoint(const rt::Ref<GxPoint>& point, bool inScreenSpace, rt::Ref<GxCamera> camera) {
  if (!point) return false;
  if (inScreenSpace) {
    if (!camera) camera = GxG::camera;
    if (camera) point->subtractPoint(camera->scroll);
  }
  const bool result = tileAtPointAllowsCollisions(point);
  // Released only after the lookup, which still reads its coordinates.
  point->putWeak();
  return result;
}

bool GxBaseTilemap::tileAtPointAllowsCollisions(const rt::Ref<GxPoint>& point) {
  const int32_t index = getTileIndexByCoords(point);
  // A point off the map (a negative index) reads no cell.
  if (!inData(index)) return false;
  return tileCollisions((*_data)[size_t(index)]) > 0;
}

}  // namespace gx
