#pragma once
// The loading screen's life cycle: the minimum display time, the progress
// value of each frame, completion and tear-down. Subclasses draw the screen
// through create, update(percent) and destroy.
//
// On this platform the program is loaded from the start: construction marks
// it loaded, so the progress shown is driven by the minimum display time
// alone, and with no minimum the screen completes in its first frame.
#include <functional>

#include "engine/system/DefaultPreloader.h"
#include "platform/display/Bitmap.h"

namespace gx {

class GxBasePreloader : public DefaultPreloader {
  GX_CLASS(GxBasePreloader, DefaultPreloader)
 public:
  // Where the screens read the wall-clock time (milliseconds) and their
  // flicker (uniform in [0, 1)); tests replace them. An empty function
  // stands for the default source.
  struct Sources {
    std::function<double()> nowMs;
    std::function<double()> random;
  };
  static void setSources(Sources sources);
  static double nowMs();
  static double random();

  double minDisplayTime = 0;  // seconds; 0: no minimum
  double _percent = 0;
  int32_t _width = 0;   // buffer pixels, set by create
  int32_t _height = 0;
  bool _loaded = false;
  bool _destroyed = false;
  double _startTime = 0;  // wall-clock milliseconds at construction

  void construct(double minDisplayTime0 = 0);

  virtual void create() {}
  virtual void destroy() {}
  virtual void update(double percent) { (void)percent; }

  void onInit() override;
  void onLoaded() override;
  void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) override {
    (void)bytesLoaded;
    (void)bytesTotal;
  }

  void onEnterFrame(const rt::Value& event);
  // An instance of the class made with (0, 0), shown by a new Bitmap;
  // callback(bitmap) runs at once. Something that is not bitmap data gives a
  // Bitmap without data.
  rt::Ref<platform::Bitmap> createBitmap(const rt::Value& imageClass, const rt::Ref<rt::Function>& callback);
  // The same without the Bitmap: callback(bitmapData).
  rt::Ref<platform::BitmapData> loadBitmapData(const rt::Value& imageClass, const rt::Ref<rt::Function>& callback);

 private:
  static Sources& sources();
};

}  // namespace gx
