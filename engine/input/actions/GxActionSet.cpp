/*
 * Steps, edits and writes out a set's digital and analog action lists, and builds a set from
 * parsed JSON. listFor picks the list by the action's type for both add and remove, so an action
 * is sought only in the list of its present type. Update, destroy and controller attachment go
 * through the digital list before the analog one. Destroy leaves both lists null; the other
 * methods test for that and then do nothing, answer false or write an empty array.
 */
#include "engine/input/actions/GxActionSet.h"

#include <nlohmann/json.hpp>

#include "engine/input/actions/GxActionAnalog.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionInputAnalogSteam.h"
#include "engine/input/actions/GxActionInputDigitalSteam.h"
#include "engine/util/GxDestroyUtil.h"

namespace gx {

namespace {

// The parameter refers to the set's own field, so when an action's update destroys the set the
// field turns null and the test in the loop condition ends the pass. The local reference keeps the
// action alive while its update runs, even if it leaves the list meanwhile.
void updateAll(const rt::Ref<rt::Array>& list) {
  for (int32_t i = 0; list && i < list->length(); ++i)
    if (rt::Ref<GxAction> a = rt::Ref<GxAction>(list->items[size_t(i)].as<GxAction>())) a->update();
}

// Takes the field itself by reference, so the null set at the end is seen by the set. A second
// call finds null and returns.
void destroyAll(rt::Ref<rt::Array>& list) {
  if (!list) return;
  for (size_t i = 0; i < list->items.size(); ++i)
    if (rt::Ref<GxAction> a = rt::Ref<GxAction>(list->items[i].as<GxAction>())) a->destroy();
  // The array may be shared with the caller that supplied it, so it is emptied as well as let go;
  // otherwise that holder would keep destroyed actions.
  list->items.clear();
  list = nullptr;
}

// An entry that is not an action becomes a JSON null, which keeps the positions of the others. A
// null list gives an empty array, not null.
nlohmann::ordered_json actionsJson(const rt::Ref<rt::Array>& list) {
  auto out = nlohmann::ordered_json::array();
  if (!list) return out;
  for (const rt::Value& v : list->items) {
    const GxAction* a = v.as<GxAction>();
    if (!a) {
      out.push_back(nullptr);
      continue;
    }
    nlohmann::ordered_json o;
    o["steamHandle"] = a->steamHandle;
    o["name"] = a->name;
    o["type"] = int(a->type);
    out.push_back(std::move(o));
  }
  return out;
}

}  // namespace

void GxActionSet::update() {
  if (!active) return;
  updateAll(digitalActions);
  updateAll(analogActions);
}

std::string GxActionSet::toJson() const {
  nlohmann::ordered_json j;
  j["name"] = name;
  j["digitalActions"] = actionsJson(digitalActions);
  j["analogActions"] = actionsJson(analogActions);
  j["active"] = active;
  // One tab per level, with non-ASCII text left unescaped. The replace handler puts a substitute
  // character for invalid UTF-8 in a name, where the default handler would throw.
  return j.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The pointer is borrowed from the field and is null after destroy, or for a type value outside
// the enum; callers must test it.
rt::Array* GxActionSet::listFor(const GxAction& action) const {
  switch (action.type) {
    case GxInputType::DIGITAL: return digitalActions.get();
    case GxInputType::ANALOG: return analogActions.get();
  }
  return nullptr;
}

bool GxActionSet::add(const rt::Ref<GxAction>& action) {
  if (!action) return false;
  rt::Array* list = listFor(*action);
  if (!list) return false;
  // Duplicates are judged by identity, not by name, so two separate actions with the same name can
  // both be in the set.
  for (const rt::Value& v : list->items)
    if (v.asObject() == action.get()) return false;
  list->push(rt::Value(action));
  return true;
}

bool GxActionSet::remove(const rt::Ref<GxAction>& action, bool destroy) {
  if (!action) return false;
  rt::Array* list = listFor(*action);
  if (!list) return false;
  for (size_t i = 0; i < list->items.size(); ++i) {
    if (list->items[i].asObject() != action.get()) continue;
    // The entry leaves the list before destroy runs, so the set no longer holds the action by
    // then. The erase shifts the later entries, which is harmless because the loop returns here.
    list->items.erase(list->items.begin() + std::ptrdiff_t(i));
    if (destroy) action->destroy();
    return true;
  }
  return false;
}

void GxActionSet::attachSteamController(int32_t handle, bool attach) {
  attachSteamControllerSub(handle, attach, GxInputType::DIGITAL, digitalActions, nullptr);
  attachSteamControllerSub(handle, attach, GxInputType::ANALOG, nullptr, analogActions);
}

namespace {

// The action's last service input of that controller, or null.
rt::Ref<GxActionInput> steamInputOf(const GxAction& action, int32_t handle) {
  rt::Ref<GxActionInput> found;
  if (!action.inputs) return found;
  for (const rt::Ref<GxActionInput>& in : *action.inputs)
    if (in && in->device == GxInputDevice::STEAM_CONTROLLER && in->deviceID == handle) found = in;
  return found;
}

}  // namespace

void GxActionSet::attachSteamControllerSub(int32_t handle, bool attach, GxInputType type,
                                           const rt::Ref<rt::Array>& digital, const rt::Ref<rt::Array>& analog) {
  const rt::Ref<rt::Array>& list = type == GxInputType::DIGITAL ? digital : analog;
  // The count taken at the start keeps actions appended during the pass out of it, while the
  // second test in the loop stops it if the list shrinks.
  const int32_t n = list ? list->length() : 0;
  for (int32_t i = 0; i < n && i < list->length(); ++i) {
    rt::Ref<GxAction> action(list->items[size_t(i)].as<GxAction>());
    if (!action || action->steamHandle == -1) continue;
    rt::Ref<GxActionInput> existing = steamInputOf(*action, handle);
    // An input already present for this handle makes attaching a no-op, so attaching the same
    // controller twice does not double its inputs.
    if (attach && !existing) {
      // The action's class and the requested type must agree; an action of the other class in this
      // list gets no input.
      if (auto* d = dynamic_cast<GxActionDigital*>(action.get()); d && type == GxInputType::DIGITAL)
        d->add(rt::New<GxActionInputDigitalSteam>(action->steamHandle, GxInputStatus::JUST_PRESSED, handle));
      else if (auto* a = dynamic_cast<GxActionAnalog*>(action.get()); a && type == GxInputType::ANALOG)
        a->add(rt::New<GxActionInputAnalogSteam>(action->steamHandle, GxInputStatus::PRESSED,
                                                 GxAnalogAxisMode::EITHER_AXIS, handle));
    } else if (!attach && existing) {
      action->remove(existing, false);
    }
  }
}

namespace {

// The member's entries when it is an array, else none.
const rt::Array* arrayMember(const rt::Record& data, std::string_view name) {
  const rt::Value* v = data.find(name);
  return v ? v->as<rt::Array>() : nullptr;
}

std::string entryName(const rt::Value& entry) { return entry.isNull() ? std::string() : entry.toString(); }

template <class A>
rt::Ref<rt::Array> actionsFrom(const rt::Array* names, const rt::Ref<rt::Function>& callback) {
  auto out = rt::newArray();
  if (!names) return out;
  for (const rt::Value& entry : names->items) out->push(rt::Value(rt::New<A>(entryName(entry), callback)));
  return out;
}

}  // namespace

rt::Ref<GxActionSet> GxActionSet::fromJson(const rt::Value& data, rt::Ref<rt::Function> callbackDigital,
                                           rt::Ref<rt::Function> callbackAnalog) {
  const rt::Record* record = data.as<rt::Record>();
  if (!record) return nullptr;
  auto digital = actionsFrom<GxActionDigital>(arrayMember(*record, "digitalActions"), callbackDigital);
  auto analog = actionsFrom<GxActionAnalog>(arrayMember(*record, "analogActions"), callbackAnalog);
  const rt::Value* name = record->find("name");
  // Only a missing or null name is refused; an empty text is accepted as a name.
  if (!name || name->isNull()) return nullptr;
  return rt::New<GxActionSet>(name->toString(), digital, analog);
}

void GxActionSet::destroy() {
  destroyAll(digitalActions);
  destroyAll(analogActions);
}

// C++ default arguments are lost through a method pointer, so the true defaults of remove and
// attachSteamController are repeated here and must change together with the header.
GX_DEFINE_CLASS(GxActionSet, "gx.input.actions.GxActionSet") {
  c.field("name", &GxActionSet::name)
      .field("digitalActions", &GxActionSet::digitalActions)
      .field("analogActions", &GxActionSet::analogActions)
      .field("active", &GxActionSet::active)
      .method("update", &GxActionSet::update)
      .method("toJson", &GxActionSet::toJson)
      .method("add", &GxActionSet::add)
      .method("destroy", &GxActionSet::destroy)
      .method("remove", &GxActionSet::remove, {rt::Value(), true})
      .method("attachSteamController", &GxActionSet::attachSteamController, {rt::Value(), true})
      .method("attachSteamControllerSub", &GxActionSet::attachSteamControllerSub)
      .staticMethod("fromJson", &GxActionSet::fromJson, {rt::Value(), rt::Value(), rt::Value()})
      .constructor<std::string, rt::Ref<rt::Array>, rt::Ref<rt::Array>>();
}

}  // namespace gx
