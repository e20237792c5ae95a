/*
 * Exercises by-name access to objects, statics, classes and enumerations. Plain calls such as
 * field and setField work on storage, while getProperty and setProperty go through getters and
 * setters; many tests run both on the same member to show the difference. The fixture boots the
 * shared classes and resets their log and camera list before each test, and small classes declared
 * between the tests add shapes the shared ones lack. The TypeConv tests cover conversion between
 * Value and C++ types without that fixture.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/Runtime.h"
#include "tests/runtime/Fixtures.h"

using rt::Value;

namespace {
// Resets the setter log and the default cameras around each test. The ID counter is not reset, so
// tests that use it compare with a value read beforehand.
class Reflect : public ::testing::Test {
 protected:
  void SetUp() override {
    fx::boot();
    fx::Basic::calls.clear();
    // Only the items are replaced; the list object stays, because objects without cameras of their
    // own hand out that very list.
    fx::Basic::defaultCameras->items = {Value(rt::New<fx::Camera>("default"))};
  }
  void TearDown() override { fx::Basic::defaultCameras->items.clear(); }

  // Gives an empty string when nothing is thrown, so a comparison with an expected message fails
  // in that case. Exceptions other than rt::Error pass through.
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return e.what();
    }
    return "";
  }
};
}  // namespace

TEST_F(Reflect, AccessorOnlyPropertyInBothModes) {
  auto b = rt::New<fx::Basic>();
  Value o(b);
  // "camera" has no storage of its own, so a plain read gives null although the getter would find
  // the default camera.
  EXPECT_TRUE(rt::field(o, "camera").isNull());
  // This is a bare pointer; the default list keeps the camera alive while the test uses it.
  auto cam = rt::getProperty(o, "camera").as<fx::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->label, "default");
  EXPECT_EQ(errorOf([&] { rt::setField(o, "camera", Value()); }), "Invalid field:camera");
  auto mine = rt::New<fx::Camera>("mine");
  // The setter makes a list for this object alone, which is why the new Basic below still shows
  // the default one.
  rt::setProperty(o, "camera", Value(mine));
  EXPECT_EQ(b->get_camera(), mine);
  // The shared default list itself, not a copy.
  EXPECT_EQ(rt::getProperty(Value(rt::New<fx::Basic>()), "cameras").asObject(), fx::Basic::defaultCameras.get());
}

TEST_F(Reflect, PlainWriteSkipsSetterAccessorWriteRunsOverride) {
  auto g = rt::New<fx::Group>();
  rt::setField(Value(g), "active", Value(false));
  EXPECT_FALSE(g->active);
  // The log is empty even after construction, because construct() assigns the flags directly and
  // calls no setter.
  EXPECT_TRUE(fx::Basic::calls.empty());
  // The setter is registered on Basic, but the virtual call lands in Group's override, which logs
  // and then stores.
  Value r = rt::setProperty(Value(g), "active", Value(true));
  EXPECT_TRUE(g->active);
  EXPECT_EQ(r, Value(true));
  EXPECT_EQ(fx::Basic::calls, std::vector<std::string>{"Group.set_active"});
}

TEST_F(Reflect, WriteCoercions) {
  auto g = rt::New<fx::Group>();
  Value o(g);
  struct Row {
    Value in;
    int32_t out;
  };
  // Numbers are truncated toward zero, and those outside the int32 range or NaN become INT32_MIN.
  // Text is not parsed, so "12" gives 0, as null does.
  const Row ints[] = {{Value(2.9), 2},        {Value(-2.9), -2},         {Value(true), 1},
                      {Value("12"), 0},      {Value(), 0},              {Value(3e9), INT32_MIN},
                      {Value(std::nan("")), INT32_MIN}, {Value(-2147483648.0), INT32_MIN}};
  for (const auto& r : ints) {
    rt::setField(o, "maxSize", r.in);
    EXPECT_EQ(g->maxSize, r.out) << r.in.toString();
  }
  rt::setProperty(o, "visible", Value(0.5));
  // The number is truncated before it is tested: 0.5 becomes 0 and so false, where a direct C++
  // conversion to bool would give true.
  EXPECT_FALSE(g->visible);
  rt::setProperty(o, "visible", Value(1.5));
  EXPECT_TRUE(g->visible);
  // A value of another class written into an object-typed field stores null.
  g->_memberAdded = rt::New<fx::Signal>();
  // The field holds a Signal before this write, so the null that follows shows the old value was
  // replaced and not kept.
  rt::setField(o, "_memberAdded", Value(rt::New<fx::Camera>()));
  EXPECT_EQ(g->_memberAdded, nullptr);
  rt::setField(o, "_memberAdded", Value(rt::New<fx::Signal>()));
  EXPECT_NE(g->_memberAdded, nullptr);
  rt::setField(o, "scale", Value(7));
  EXPECT_EQ(g->scale, 7.0);
}

TEST_F(Reflect, InvalidWritesAndNullTargets) {
  auto g = rt::New<fx::Group>();
  Value o(g);
  // Three kinds of name refuse a write: one that is not registered, a method, and a property
  // without a setter. Reading an unknown name gives null instead of throwing.
  EXPECT_EQ(errorOf([&] { rt::setField(o, "nothing", Value(1)); }), "Invalid field:nothing");
  EXPECT_EQ(errorOf([&] { rt::setProperty(o, "kill", Value(1)); }), "Invalid field:kill");
  EXPECT_EQ(errorOf([&] { rt::setProperty(o, "memberAdded", Value()); }), "Invalid field:memberAdded");
  EXPECT_TRUE(rt::field(o, "nothing").isNull());
  EXPECT_TRUE(rt::field(Value(), "x").isNull());
  // A null target ignores the write, as reading from one gives null.
  EXPECT_NO_THROW(rt::setField(Value(), "x", Value(1)));
  // Read-only-to-others fields are stored in both modes.
  rt::setProperty(o, "length", Value(4));
  EXPECT_EQ(g->length, 4);
}

TEST_F(Reflect, FieldListsInDeclarationOrder) {
  std::vector<std::string> basic = {"ID", "active", "visible", "alive", "exists", "camera", "cameras", "gxType", "_cameras"};
  EXPECT_EQ(rt::fields(Value(rt::New<fx::Basic>())), basic);
  // A class's own names come first and its base's follow. Methods are not listed.
  std::vector<std::string> group = {"members", "maxSize", "length", "memberAdded", "_memberAdded", "scale"};
  group.insert(group.end(), basic.begin(), basic.end());
  EXPECT_EQ(rt::fields(Value(rt::New<fx::Group>())), group);  // the callback field is left out
  auto rec = rt::newRecord();
  rec->set("b", Value(1));
  rec->set("a", Value(2));
  // Only the count is checked for a record, not the order of its names.
  EXPECT_EQ(rt::fields(Value(rec)).size(), 2u);
}

TEST_F(Reflect, CallbackFieldsReadAndWriteByName) {
  auto g = rt::New<fx::Group>();
  auto f = rt::fn([](rt::Args) { return Value(1); });
  // The field is missing from the list of names but can still be reached by anyone who knows its
  // name.
  rt::setField(Value(g), "onOpen", Value(f));
  EXPECT_EQ(rt::field(Value(g), "onOpen"), Value(f));
}

TEST_F(Reflect, HasFieldOnlyForRecords) {
  auto g = rt::New<fx::Group>();
  // The answer is false even for a registered field, so hasField cannot serve as a guard before
  // reading a class instance.
  EXPECT_FALSE(rt::hasField(Value(g), "maxSize"));
  EXPECT_EQ(rt::field(Value(g), "maxSize").asInt(), 0);
  auto rec = rt::newRecord();
  rt::setField(Value(rec), "x", Value(1.5));
  EXPECT_TRUE(rt::hasField(Value(rec), "x"));
  EXPECT_FALSE(rt::hasField(Value(rec), "y"));
  EXPECT_EQ(rt::getProperty(Value(rec), "x"), Value(1.5));
}

TEST_F(Reflect, StaticsByName) {
  Value cls = rt::classValueOf<fx::Basic>();
  // Objects made by earlier tests have moved this counter, so the checks are relative to its
  // present value.
  int32_t before = fx::Basic::idEnumerator;
  EXPECT_EQ(rt::getStatic(cls, "idEnumerator").asInt(), before);
  rt::setStatic(cls, "idEnumerator", Value(before + 5));
  EXPECT_EQ(fx::Basic::idEnumerator, before + 5);
  EXPECT_TRUE(rt::getStatic(cls, "nothing").isNull());
  EXPECT_NO_THROW(rt::setStatic(cls, "nothing", Value(1)));
  // A static method read by name is a callable value and needs no object: overlaps(21) = 42.
  Value overlaps = rt::getStatic(rt::classValueOf<fx::Group>(), "overlaps");
  EXPECT_EQ(rt::call(overlaps, {Value(21)}).asInt(), 42);
  EXPECT_TRUE(rt::getStatic(rt::classValueOf<fx::Group>(), "idEnumerator").isNull());  // not inherited
}

namespace {
// A class with a stored static behind a setter and a static property
// without storage, as a facade declares them.
struct StaticHost : rt::Object {
  GX_CLASS(StaticHost, rt::Object)
 public:
  static int32_t rate;
  static int32_t setterCalls;
  static bool flag;
  // Stores twice what it returns, so a test can tell the setter's result from the stored value:
  // writing 7 returns 7 and leaves 14.
  static int32_t set_rate(int32_t v) {
    ++setterCalls;
    rate = v * 2;
    return v;
  }
  static bool get_flag() { return flag; }
  static bool set_flag(bool v) {
    flag = v;
    return v;
  }
  static int32_t get_answer() { return 42; }
};
int32_t StaticHost::rate = 0;
int32_t StaticHost::setterCalls = 0;
bool StaticHost::flag = false;
GX_DEFINE_CLASS(StaticHost, "fx.StaticHost") {
  // "rate" names its storage, while "flag" and "answer" give only functions. The flag variable
  // exists in C++, but plain access by name has no path to it.
  c.staticField("rate", &StaticHost::rate, &StaticHost::set_rate)
      .staticProperty("flag", &StaticHost::get_flag, &StaticHost::set_flag)
      .staticProperty("answer", &StaticHost::get_answer);
}
}  // namespace

TEST_F(Reflect, StaticsThroughAccessors) {
  Value cls = rt::classValueOf<StaticHost>();
  // The count is static and would carry over if the test ran again in the same process.
  StaticHost::setterCalls = 0;
  // Plain write stores, accessor write runs the setter and yields its result.
  rt::setStatic(cls, "rate", Value(5));
  EXPECT_EQ(StaticHost::rate, 5);
  EXPECT_EQ(StaticHost::setterCalls, 0);
  EXPECT_EQ(rt::setStaticProperty(cls, "rate", Value(7)), Value(7));
  EXPECT_EQ(StaticHost::rate, 14);
  EXPECT_EQ(StaticHost::setterCalls, 1);
  EXPECT_EQ(rt::getStaticProperty(cls, "rate"), Value(14));
  // A property without storage answers only through accessors.
  EXPECT_TRUE(rt::getStatic(cls, "answer").isNull());
  EXPECT_EQ(rt::getStaticProperty(cls, "answer"), Value(42));
  // The plain write is dropped silently, unlike setField on an instance property without storage,
  // which throws.
  rt::setStatic(cls, "flag", Value(true));
  EXPECT_FALSE(StaticHost::flag);
  EXPECT_EQ(rt::setStaticProperty(cls, "flag", Value(true)), Value(true));
  EXPECT_TRUE(StaticHost::flag);
  // Without a setter, or without such a name, the write does nothing and its result is null.
  EXPECT_TRUE(rt::setStaticProperty(cls, "answer", Value(1)).isNull());  // no setter
  EXPECT_TRUE(rt::setStaticProperty(cls, "nothing", Value(1)).isNull());
  std::vector<std::string> names = StaticHost::staticClass().staticNames();
  EXPECT_EQ(names, (std::vector<std::string>{"rate"}));  // properties without storage are not listed
}

TEST_F(Reflect, CreateInstanceAndEmptyInstance) {
  Value cls = rt::resolveClass("fx.group.Group");
  ASSERT_FALSE(cls.isNull());
  int32_t before = fx::Basic::idEnumerator;
  // Only the in-class initial values are set. construct() does not run, so the object takes no ID,
  // its flags are false and its member list is null.
  Value e = rt::createEmptyInstance(cls);
  EXPECT_EQ(fx::Basic::idEnumerator, before);  // no constructor ran
  auto* eg = e.as<fx::Group>();
  ASSERT_NE(eg, nullptr);
  EXPECT_FALSE(eg->exists);
  EXPECT_EQ(eg->members, nullptr);
  // With no arguments the constructor's default applies. Group's construct() calls Basic's once,
  // so the counter moves by one.
  Value g = rt::createInstance(cls, {});
  EXPECT_EQ(fx::Basic::idEnumerator, before + 1);
  EXPECT_EQ(g.as<fx::Group>()->gxType, 2);
  Value g5 = rt::createInstance(cls, std::vector<Value>{Value(5)});
  EXPECT_EQ(g5.as<fx::Group>()->maxSize, 5);
  // The first group took ID `before`, so this second one has `before` + 1.
  EXPECT_EQ(g5.as<fx::Group>()->ID, before + 1);  // consecutive across constructions
  EXPECT_TRUE(rt::createInstance(Value(), {}).isNull());
}

TEST_F(Reflect, ClassesByName) {
  auto g = rt::New<fx::Group>();
  EXPECT_EQ(rt::getClassName(rt::getClass(Value(g))), "fx.group.Group");
  // Null, a record and a class value have no class of their own to report, so each gives null.
  EXPECT_TRUE(rt::getClass(Value()).isNull());
  EXPECT_TRUE(rt::getClass(Value(rt::newRecord())).isNull());
  EXPECT_TRUE(rt::getClass(rt::classValueOf<fx::Group>()).isNull());
  EXPECT_TRUE(rt::resolveClass("fx.Nope").isNull());
  EXPECT_TRUE(rt::isOfType(Value(g), rt::classValueOf<fx::Basic>()));
  // An interface counts as a type of the object, even though it is Basic that implements it.
  EXPECT_TRUE(rt::isOfType(Value(g), rt::classValueOf<fx::IDestroyable>()));
  EXPECT_FALSE(rt::isOfType(Value(rt::New<fx::Basic>()), rt::classValueOf<fx::Group>()));
  EXPECT_FALSE(rt::isOfType(Value(), rt::classValueOf<fx::Basic>()));
  // Group has no toString of its own and inherits Basic's.
  EXPECT_EQ(Value(g).toString(), "(basic)");
  EXPECT_EQ(Value(rt::New<fx::Camera>()).toString(), "Camera");  // no toString: the simple name
  const rt::ClassInfo& info = fx::Group::staticClass();
  // Addresses are compared: base() must return the very ClassInfo that staticClass() gives.
  EXPECT_EQ(info.base(), &fx::Basic::staticClass());
  EXPECT_TRUE(fx::IDestroyable::staticClass().isInterface());
}

TEST_F(Reflect, MethodsByNameReachOverrides) {
  auto g = rt::New<fx::Group>();
  // The value read is already bound to the object, so the call passes only the argument. It was
  // registered as Basic's method and still reaches Group's override.
  Value setActive = rt::field(Value(g), "set_active");
  rt::call(setActive, {Value(false)});
  EXPECT_EQ(fx::Basic::calls, std::vector<std::string>{"Group.set_active"});
  EXPECT_EQ(rt::callMethod(Value(g), "add", std::vector<Value>{Value(1), Value(2)}).asInt(), 3);
}

namespace {
enum class Axes { X, Y, XY };
}
GX_DECLARE_ENUM(Axes)
GX_DEFINE_ENUM(Axes, "fx.Axes", "X", "Y", "XY")
enum class Corner { TOP, BOTTOM };
GX_DECLARE_ENUM(Corner)
GX_DEFINE_PREFIXED_CONSTANT_ENUM(Corner, "fx.Corner", "Corner.", "TOP", "BOTTOM")

TEST_F(Reflect, EnumerationsByName) {
  const rt::EnumInfo& e = rt::EnumTraits<Axes>::info();
  EXPECT_EQ(rt::resolveEnum("fx.Axes"), &e);
  // Enumerations and classes are looked up separately; a name known to one is unknown to the
  // other.
  EXPECT_TRUE(rt::resolveClass("fx.Axes").isNull());
  Value xy = rt::toValue(Axes::XY);
  // The index is the position in the declared name list, counted from 0.
  EXPECT_EQ(xy.as<rt::EnumValue>()->index(), 2);
  EXPECT_EQ(xy.toString(), "XY");
  // Converting the C++ value and looking up the name give equal values, so scripts and C++ code
  // can compare them.
  EXPECT_EQ(xy, e.find("XY"));
  EXPECT_EQ(rt::fromValue<Axes>(e.create("Y")), Axes::Y);
  EXPECT_THROW(e.create("Z"), rt::Error);
  // This kind of enumeration accepts arguments and shows them in its text; the constant kind below
  // refuses them.
  EXPECT_EQ(e.create("X", {Value(1)}).toString(), "X(1)");
}

TEST_F(Reflect, PrefixedConstantEnumerations) {
  const rt::EnumInfo& e = rt::EnumTraits<Corner>::info();
  Value bottom = rt::toValue(Corner::BOTTOM);
  EXPECT_EQ(bottom.toString(), "Corner.BOTTOM");
  EXPECT_EQ(bottom.as<rt::EnumValue>()->name(), "BOTTOM");  // the name itself has no prefix
  EXPECT_EQ(e.create("BOTTOM"), bottom);
  // A constant enumeration has no place for arguments, so passing one throws rather than being
  // ignored.
  EXPECT_THROW(e.create("BOTTOM", {Value(1)}), rt::Error);
}

TEST(TypeConv, OptionalAndTypedListsByName) {
  EXPECT_EQ(rt::fromValue<std::optional<int32_t>>(Value()), std::nullopt);
  EXPECT_EQ(rt::fromValue<std::optional<int32_t>>(Value(7)), 7);
  EXPECT_TRUE(rt::toValue(std::optional<int32_t>()).isNull());
  EXPECT_EQ(rt::toValue(std::optional<int32_t>(3)), Value(3));

  // A typed list reads as a new array holding its elements; converting back
  // takes each element by the usual rules (another class gives null).
  auto cam = rt::New<fx::Camera>("c");
  std::vector<rt::Ref<fx::Camera>> list{cam, nullptr};
  // Unlike a list field read by name, this conversion copies: the array grows to three below while
  // `list` keeps its two elements.
  Value v = rt::toValue(list);
  auto* a = v.as<rt::Array>();
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->length(), 2);
  EXPECT_EQ(a->get(0).asObject(), cam.get());
  EXPECT_TRUE(a->get(1).isNull());
  // A Signal is no Camera, so it comes back as null in its place and the count stays three.
  a->push(Value(rt::New<fx::Signal>()));
  auto back = rt::fromValue<std::vector<rt::Ref<fx::Camera>>>(v);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], cam);
  EXPECT_EQ(back[2], nullptr);
  EXPECT_EQ(list.size(), 2u);
  // A value that is not a list converts to an empty one and does not throw.
  EXPECT_TRUE(rt::fromValue<std::vector<int32_t>>(Value(5)).empty());
}

namespace {
// A class with nullable fields, as the text formats have.
class Nullables : public rt::Object {
  GX_CLASS(Nullables, rt::Object)
 public:
  // An empty optional reads as null by name, which keeps "not set" apart from 0, empty text and
  // false.
  std::optional<double> size;
  std::optional<std::string> font;
  std::optional<bool> bold;
};
}  // namespace
GX_DEFINE_CLASS(Nullables, "fx.Nullables") {
  c.field("size", &Nullables::size).field("font", &Nullables::font).field("bold", &Nullables::bold);
}

TEST_F(Reflect, NullableFieldsReadNullAndConvertValues) {
  auto n = rt::New<Nullables>();
  Value obj(n);
  EXPECT_TRUE(rt::field(obj, "size").isNull());
  EXPECT_TRUE(rt::field(obj, "font").isNull());
  rt::setField(obj, "size", Value(12.5));
  rt::setField(obj, "font", Value("Sans"));
  // The value is converted to the type inside the optional, so the number 1 is stored as true.
  rt::setField(obj, "bold", Value(1));
  EXPECT_EQ(n->size, std::optional<double>(12.5));
  EXPECT_EQ(n->font, std::optional<std::string>("Sans"));
  EXPECT_EQ(n->bold, std::optional<bool>(true));
  EXPECT_EQ(rt::field(obj, "size"), Value(12.5));
  // Null clears the field, where a plain int field would store 0.
  rt::setField(obj, "size", Value());
  EXPECT_FALSE(n->size.has_value());
}

TEST(TypeConv, RawBackPointersByName) {
  auto cam = rt::New<fx::Camera>("c");
  // The pointer is not counted; it stays valid here because `cam` holds the object.
  fx::Camera* raw = rt::fromValue<fx::Camera*>(Value(cam));
  EXPECT_EQ(raw, cam.get());
  // A wrong class and a value that is no object both give null, so a caller must test the pointer
  // before using it.
  EXPECT_EQ(rt::fromValue<fx::Camera*>(Value(rt::New<fx::Signal>())), nullptr);
  EXPECT_EQ(rt::fromValue<fx::Camera*>(Value(3)), nullptr);
  EXPECT_EQ(rt::toValue(raw).asObject(), cam.get());
  // The temporary Values made above held counts of their own and have released them by now.
  EXPECT_EQ(cam->refCount(), 1);  // converting took no reference
}

// A class whose fields live in parts it owns (by unique_ptr, by value and by
// Ref), each registered with the path to its storage.
namespace {
// Not an rt::Object: by name it can be reached only through a path registered on the class that
// holds it.
struct Counter {
  int32_t hits = 0;
  std::vector<int32_t> marks;
};
class Lane : public rt::Object {
  GX_CLASS(Lane, rt::Object)
 public:
  std::string label = "lane";
  Counter counter;  // a part inside a part
};
class PartOwner : public rt::Object {
  GX_CLASS(PartOwner, rt::Object)
 public:
  // The parts are made in the C++ constructor, so the registered paths have storage to reach from
  // the start.
  PartOwner() : owned(std::make_unique<Counter>()), lane(rt::New<Lane>()) {}
  // Stores and returns ten times the value, so a write that ran the setter shows: 5 gives 50.
  int32_t set_hits(int32_t v) {
    owned->hits = v * 10;
    return owned->hits;
  }
  std::unique_ptr<Counter> owned;
  Counter inline_;
  rt::Ref<Lane> lane;
  int32_t own = 0;
};
GX_DEFINE_CLASS(Lane, "test.Lane") { c.field("label", &Lane::label); }
GX_DEFINE_CLASS(PartOwner, "test.PartOwner") {
  // Each path lists the members to follow from the owner to the storage. "laneMarks" goes through
  // a Ref, then a part held by value, then to the list. "hits" wraps its path in FieldPath so that
  // a setter can follow it.
  c.field("own", &PartOwner::own)
      .field("hits", rt::FieldPath(&PartOwner::owned, &Counter::hits), &PartOwner::set_hits)
      .field("marks", &PartOwner::owned, &Counter::marks)
      .field("inlineHits", &PartOwner::inline_, &Counter::hits)
      .field("label", &PartOwner::lane, &Lane::label)
      .field("laneMarks", &PartOwner::lane, &Lane::counter, &Counter::marks);
}
}  // namespace

TEST_F(Reflect, PartFieldsReadAndWriteThePartsStorage) {
  auto h = rt::New<PartOwner>();
  Value o(h);
  // Stored fields of the class, in registration order and both writable.
  EXPECT_EQ(rt::fields(o), (std::vector<std::string>{"own", "hits", "marks", "inlineHits", "label", "laneMarks"}));
  for (const std::string& name : rt::fields(o)) {
    // A path must register as a true field with a store function, not as a property, or plain
    // writes would be refused.
    const rt::MemberInfo* m = PartOwner::staticClass().findMember(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->kind, rt::MemberKind::Field) << name;
    EXPECT_TRUE(m->store) << name;
  }

  rt::setField(o, "inlineHits", Value(4.7));  // the by-name write rules: truncated
  rt::setField(o, "label", Value("left"));
  EXPECT_EQ(h->inline_.hits, 4);
  EXPECT_EQ(h->lane->label, "left");
  EXPECT_EQ(rt::field(o, "label").toString(), "left");

  // A plain write stores; through accessors the class's setter runs.
  rt::setField(o, "hits", Value(3));
  // The stored value is 3 and not 30, so the setter did not run.
  EXPECT_EQ(h->owned->hits, 3);
  EXPECT_EQ(rt::setProperty(o, "hits", Value(5)), Value(50));
  EXPECT_EQ(rt::getProperty(o, "hits"), Value(50));

  // A part's list is the live view of the part's own storage, in both modes.
  Value marks = rt::field(o, "marks");
  EXPECT_EQ(marks, rt::getProperty(o, "marks"));
  // The push goes through the view into the Counter's own vector, as the check on owned->marks
  // shows.
  marks.as<rt::Array>()->push(Value(7));
  rt::field(o, "laneMarks").as<rt::Array>()->push(Value(8));
  EXPECT_EQ(h->owned->marks, std::vector<int32_t>{7});
  EXPECT_EQ(h->lane->counter.marks, std::vector<int32_t>{8});
  // The view keeps the holder (and so its parts) alive.
  rt::Value held = marks;
  // After these three lines the view is the last thing that refers to the holder. A view with only
  // a bare pointer to the vector would read freed memory in the next check.
  marks = Value();
  o = Value();
  h = nullptr;
  EXPECT_EQ(held.toString(), "[7]");
}
