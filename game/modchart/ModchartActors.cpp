// Actors by name, the script's sprites and the singer swaps.
#include <algorithm>
#include <span>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "game/modchart/HostCatalogue.h"
#include "game/modchart/ModchartState.h"
#include "game/modchart/ScriptLines.h"
#include "game/modchart/ScriptPath.h"
#include "game/play/Boyfriend.h"
#include "game/play/HealthIcon.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayStage.h"
#include "game/play/PlayState.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace game {

namespace {

// Callers take this reference first, so outside a song they raise before they load or change
// anything.
PlayState& playing() {
  if (!PlayState::instance) throw rt::Error("no song is being played");
  return *PlayState::instance;
}

// The script image's path below the song's data folder, checked.
std::filesystem::path imagePath(const std::string& image, const char* extension) {
  // The folder is empty when no song is set or when its name was refused, so both cases raise here
  // instead of building a path from nothing.
  const std::string folder = ModchartState::songFolderName();
  if (folder.empty()) throw rt::Error("the song has no data folder for images");
  if (!isSafeScriptName(image)) throw rt::Error("the image name is refused: " + image);
  std::string why;
  const auto path = checkedScriptPath("assets/data/" + folder + "/" + image + extension, &why);
  if (!path) throw rt::Error(why);
  return *path;
}

rt::Ref<platform::BitmapData> loadImage(const std::string& image) {
  // Read here (by the path itself, wide on Windows), decoded from memory.
  const auto bytes = readScriptFile(imagePath(image, ".png"));
  if (!bytes) throw rt::Error("cannot open the image " + image + ".png");
  std::string why;
  rt::Ref<platform::BitmapData> bitmap = platform::BitmapData::decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), &why);
  // An empty picture is refused along with an unreadable one, since makeLuaSprite divides by the
  // width and height.
  if (!bitmap || bitmap->get_width() <= 0 || bitmap->get_height() <= 0)
    throw rt::Error("cannot read the image " + image + ".png: " + why);
  return bitmap;
}

// A missing property and one that holds plain data both answer false, so callers can raise an
// error that names the actor before they call.
bool hasMethod(const rt::Value& object, const char* name) { return rt::getProperty(object, name).isFunction(); }

}  // namespace

// The order of the lookups settles name clashes: the three singers, then the script's own sprites,
// then lane numbers, then the play state's properties. A script sprite named "dad" is therefore
// not reachable by name, while one named "3" hides lane 3.
rt::Value ModchartState::getActorByName(std::string id) {
  if (id == "boyfriend") return rt::Value(PlayStage::boyfriend);
  if (id == "dad") return rt::Value(PlayStage::dad);
  if (id == "girlfriend") return rt::Value(PlayStage::gf);
  if (luaSprites) {
    if (const rt::Value* sprite = luaSprites->find(id)) return *sprite;
  }
  // An id that parses as a number ends the search here: with 8 strums "7" gives the last arrow and
  // "8" gives null, without a try at the play state.
  if (const auto lane = rt::parseInt(id)) {
    const rt::Ref<NoteLanes::SpriteGroup>& strums = NoteLanes::strumLineNotes;
    if (strums && *lane >= 0 && *lane < strums->length) return rt::Value(strums->memberAt(*lane));
    return {};
  }
  if (!PlayState::instance) return {};
  return rt::getProperty(rt::Value(PlayState::instance), id);
}

// Looks at the play state alone; singers, script sprites and lanes are not searched, and outside a
// song the answer is null.
rt::Value ModchartState::getPropertyByName(std::string id) {
  if (!PlayState::instance) return {};
  return rt::field(rt::Value(PlayState::instance), id);
}

// Checks the song and loads the picture before it touches the stage, so a bad image name raises
// with no sprite stored or added.
std::string ModchartState::makeLuaSprite(std::string image, std::string name, bool behind) {
  PlayState& play = playing();
  rt::Ref<platform::BitmapData> picture = loadImage(image);
  const double w = picture->get_width(), h = picture->get_height();
  // Shrinks a picture to fit the game and does not enlarge one. In a 1280x720 game a 2560x1080
  // picture gets min(0.5, 0.667, 1) = 0.5 and becomes 1280x540; a 400x300 one keeps its size.
  const double scale = std::min({double(gx::GxG::width) / w, double(gx::GxG::height) / h, 1.0});
  rt::Ref<gx::GxSprite> sprite = rt::New<gx::GxSprite>(0, 0);
  sprite->makeGraphic(rt::toInt32Field(w * scale), rt::toInt32Field(h * scale), gx::GxColor::TRANSPARENT);
  // The scaled picture is drawn into a clone, which set_pixels then puts in place, so the bitmap
  // makeGraphic supplied is not drawn on.
  rt::Ref<platform::BitmapData> canvas = sprite->get_pixels()->clone();
  canvas->fillRect(canvas->get_rect(), gx::GxColor::TRANSPARENT);
  canvas->draw(picture, rt::New<platform::Matrix>(scale, 0, 0, scale, 0, 0), nullptr, platform::BlendMode::NORMAL,
               nullptr, true);
  sprite->set_pixels(canvas);
  // From here getActorByName finds the sprite under this name, so later calls can move, scale or
  // tween it.
  luaSprites->set(name, rt::Value(sprite));
  // The singers come out before the sprite goes in and return after it, which places the sprite
  // below them. Adding gf first keeps her below the other two.
  if (behind) {
    play.removeObject(PlayStage::gf);
    play.removeObject(PlayStage::boyfriend);
    play.removeObject(PlayStage::dad);
  }
  play.addObject(sprite);
  if (behind) {
    play.addObject(PlayStage::gf);
    play.addObject(PlayStage::boyfriend);
    play.addObject(PlayStage::dad);
  }
  return name;
}

// Needs image.png and image.xml side by side in the song's folder. Both are read and parsed before
// the sprite is stored, so a failure in either leaves the stage as it was.
std::string ModchartState::makeAnimatedLuaSprite(std::string image, rt::Ref<rt::Array> animations,
                                                 rt::Ref<rt::Array> prefixes, std::string first, std::string name) {
  PlayState& play = playing();
  rt::Ref<platform::BitmapData> picture = loadImage(image);
  const auto xml = readScriptFile(imagePath(image, ".xml"));
  if (!xml) throw rt::Error("cannot read the frame list of " + image);
  rt::Ref<gx::GxSprite> sprite = rt::New<gx::GxSprite>(0, 0);
  rt::Ref<gx::GxAtlasFrames> frames =
      gx::GxAtlasFrames::fromSparrow(rt::Value(gx::GxGraphic::fromBitmapData(picture)), rt::Value(*xml));
  if (!frames) throw rt::Error("the frame list of " + image + " does not read");
  sprite->setFrames(frames);
  GX_SCRIPT_LINE("sprite frames", std::to_string(frames->frames.size()) + " frames");
  // The animations list sets the count, and entry i takes its frame prefix from entry i of
  // prefixes. Each runs at 24 frames per second without looping.
  const int32_t n = animations ? animations->length() : 0;
  for (int32_t i = 0; i < n; ++i) {
    const std::string prefix = prefixes ? prefixes->get(i).toString() : std::string();
    sprite->animation->addByPrefix(animations->get(i).toString(), prefix, 24, false);
  }
  luaSprites->set(name, rt::Value(sprite));
  play.addObject(sprite);
  sprite->animation->play(first);
  return name;
}

// The new singer takes over the old one's x and y, or 0, 0 when there was none. PlayStage::dad is
// replaced as well, so the actor name "dad" means the new singer from then on.
void ModchartState::changeDadCharacter(std::string id) {
  PlayState& play = playing();
  rt::Ref<Character> old = PlayStage::dad;
  const double x = old ? old->x : 0, y = old ? old->y : 0;
  if (old) play.removeObject(old);
  PlayStage::dad = rt::New<Character>(x, y, id, false);
  play.addObject(PlayStage::dad);
  // The icon's animations are chosen by character id, the same id that built the singer.
  if (const rt::Ref<HealthIcon>& icon = play.hud().iconP2()) icon->animation->play(id);
}

// Works as changeDadCharacter does, but builds a Boyfriend and updates the first player's icon.
void ModchartState::changeBoyfriendCharacter(std::string id) {
  PlayState& play = playing();
  rt::Ref<Boyfriend> old = PlayStage::boyfriend;
  const double x = old ? old->x : 0, y = old ? old->y : 0;
  if (old) play.removeObject(old);
  PlayStage::boyfriend = rt::New<Boyfriend>(x, y, id);
  play.addObject(PlayStage::boyfriend);
  if (const rt::Ref<HealthIcon>& icon = play.hud().iconP1()) icon->animation->play(id);
}

namespace modchart {

// Also refuses a name that leads to a play state property holding a number or text, so the helpers
// below can count on an object.
rt::Value actor(ModchartState& host, const std::string& id) {
  rt::Value found = host.getActorByName(id);
  if (!found.isObject()) throw rt::Error("there is no actor named " + id);
  return found;
}

rt::Value actorProperty(ModchartState& host, const std::string& id, const char* property) {
  const rt::Value value = rt::getProperty(actor(host, id), property);
  if (value.isNull()) throw rt::Error("the actor " + id + " has no " + property);
  // A number goes back as a float even when the property holds a whole number, so 100 is returned
  // as 100.0.
  return value.isNumber() ? rt::Value::rawFloat(value.asNumber()) : value;
}

// Reads the property first because null is the sign that the actor lacks it; a property that
// exists but is null at the moment is refused too.
void setActorProperty(ModchartState& host, const std::string& id, const char* property, const rt::Value& value) {
  const rt::Value target = actor(host, id);
  if (rt::getProperty(target, property).isNull()) throw rt::Error("the actor " + id + " has no " + property);
  rt::setProperty(target, property, value);
}

// Writes one axis on the point object the actor holds, so the other axis keeps its value and the
// point itself is not replaced.
void setActorPoint(ModchartState& host, const std::string& id, const char* point, const char* axis, double value) {
  const rt::Value target = rt::getProperty(actor(host, id), point);
  if (!target.isObject()) throw rt::Error("the actor " + id + " has no " + point);
  rt::setProperty(target, axis, rt::Value(value));
}

// The factors multiply the width and height the actor has at the time of the call, cut to whole
// pixels: width 150 with 1.5 asks for 225.
void scaleActor(ModchartState& host, const std::string& id, double scaleX, double scaleY, bool both) {
  const rt::Value target = actor(host, id);
  if (!hasMethod(target, "setGraphicSize")) throw rt::Error("the actor " + id + " cannot be sized");
  const double width = rt::getProperty(target, "width").asNumber();
  const double height = rt::getProperty(target, "height").asNumber();
  const rt::Value w(rt::toInt32Field(width * scaleX));
  const rt::Value args[] = {w, rt::Value(rt::toInt32Field(height * scaleY))};
  // Without both, just the width is passed, and the height is left to setGraphicSize.
  rt::callMethod(target, "setGraphicSize", rt::Args(args, both ? 2 : 1));
}

// playAnim is looked up by name, so any actor with such a method will do; a plain sprite without
// one raises.
void playActorAnimation(ModchartState& host, const std::string& id, const std::string& anim, bool force,
                        bool reverse) {
  const rt::Value target = actor(host, id);
  if (!hasMethod(target, "playAnim")) throw rt::Error("the actor " + id + " has no playAnim");
  const rt::Value args[] = {rt::Value(anim), rt::Value(force), rt::Value(reverse)};
  rt::callMethod(target, "playAnim", rt::Args(args));
}

}  // namespace modchart

}  // namespace game
