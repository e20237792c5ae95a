/*
 * Holds the settings a transition reads, filling each absent argument with a default and dropping
 * the references on destroy. The object and its tweenOptions record are shared by the effects that
 * use it, so a value written there is seen by all of them.
 */
#include "engine/addons/transition/TransitionData.h"

#include "engine/core/GxG.h"

namespace gx {

void TransitionData::construct(std::optional<std::string> t, std::optional<GxColor> c, std::optional<double> d,
                               rt::Ref<GxPoint> dir, rt::Ref<rt::Record> tiles, rt::Ref<GxRect> r) {
  type = t ? *t : "fade";
  tileData = std::move(tiles);
  color = c ? *c : GxColor(GxColor::WHITE);
  // The test is for presence, not value: a duration of 0 stays 0, and only an absent one becomes
  // 1.
  duration = d ? *d : 1.0;
  direction = dir ? std::move(dir) : rt::New<GxPoint>(0.0, 0.0);
  tweenOptions = rt::newRecord();
  // Reserves the slot that TransitionFade overwrites with its own hook at each start.
  tweenOptions->set("onComplete", rt::Value());
  region = r ? std::move(r) : rt::New<GxRect>(0.0, 0.0, double(GxG::width), double(GxG::height));
}

void TransitionData::destroy() {
  tileData = nullptr;
  direction = nullptr;
  // A second destroy finds null and skips this. The hooks are cleared, not just the reference,
  // because other holders may keep the record and, through onComplete, an effect.
  if (tweenOptions) {
    tweenOptions->set("onComplete", rt::Value());
    tweenOptions->set("ease", rt::Value());
  }
  tweenOptions = nullptr;
  region = nullptr;
}

GX_DEFINE_CLASS(TransitionData, "gx.addons.transition.TransitionData") {
  using T = TransitionData;
  rt::Value no;
  c.implements<IGxDestroyable>()
      .field("type", &T::type)
      .field("tileData", &T::tileData)
      .field("color", &T::color)
      .field("duration", &T::duration)
      .field("direction", &T::direction)
      .field("tweenOptions", &T::tweenOptions)
      .field("region", &T::region)
      .method("destroy", &T::destroy)
      .constructor<std::optional<std::string>, std::optional<GxColor>, std::optional<double>, rt::Ref<GxPoint>,
                   rt::Ref<rt::Record>, rt::Ref<GxRect>>({no, no, no, no, no, no});
}

}  // namespace gx
