// The XML format's merge over a base <data> of <item id=...> elements, and
// the deep copy.
#include "mods/format/XMLParseFormat.h"
#include "mods/util/Util.h"
#include "tests/mods/ModFixture.h"

namespace {

struct XmlCase {
  const char* name;
  std::string base, merge, expected;
};

TEST(XmlFormat, MergesSelectedItemsExactly) {
  // The item a comes along so that a keyed merge also shows that it leaves other items untouched.
  const std::string two = "<data><item id=\"a\"/><item id=\"x\"/></data>";
  // The item's own attributes are carried over as well as its children, so color reaches the base
  // item. The merge element only selects and must not appear in the result.
  const std::string keyed = "<data><item id=\"x\" color=\"red\"><merge key=\"id\" id=\"x\"/><note/></item></data>";
  // A merge element without a key selects every item of that name. Children are added, not matched
  // up: with two notes in the base item, the new note is appended twice and the old ones stay
  // bare. In the case that rewrites the key, the first item selects x and sets its id to y; the
  // second then selects two items with id y, so both get a <b/>; the third looks for x, finds
  // none, and its <c/> is lost.
  const XmlCase cases[] = {
      {"keyed item", two, keyed, "<data><item id=\"a\"/><item id=\"x\" color=\"red\"><note/></item></data>"},
      {"key-less merge element", two, "<data><item c=\"1\"><merge/><note/></item></data>",
       "<data><item id=\"a\" c=\"1\"><note/></item><item id=\"x\" c=\"1\"><note/></item></data>"},
      {"two keyed items", "<data><item id=\"x\"/><item id=\"y\"/><item id=\"z\"/></data>",
       "<data><item><merge key=\"id\" id=\"x\"/><tag v=\"1\"/></item>"
       "<item><merge key=\"id\" id=\"y\"/><tag v=\"2\"/></item></data>",
       "<data><item id=\"x\"><tag v=\"1\"/></item><item id=\"y\"><tag v=\"2\"/></item><item id=\"z\"/></data>"},
      {"a repeated child is appended by both combinations", two,
       "<data><item><merge key=\"id\" id=\"x\"/><frame/><frame/><note/></item></data>",
       "<data><item id=\"a\"/><item id=\"x\"><frame/><frame/><note/><frame/><frame/></item></data>"},
      {"another root", two, "<other><item><merge key=\"id\" id=\"x\"/><note/></item></other>", two},
      {"no root", two, "<!-- nothing -->", two},
      {"a nested merge element is copied", two,
       "<data><item><merge key=\"id\" id=\"x\"/><box><merge/></box></item></data>",
       "<data><item id=\"a\"/><item id=\"x\"><box><merge/></box></item></data>"},
      {"two same-named base children get copies", "<data><item id=\"x\"><note/><note/></item></data>",
       "<data><item><merge key=\"id\" id=\"x\"/><note a=\"1\"/></item></data>",
       "<data><item id=\"x\"><note/><note/><note a=\"1\"/><note a=\"1\"/></item></data>"},
      {"a combination may rewrite the key later items select by", "<data><item id=\"x\"/><item id=\"y\"/><item id=\"z\"/></data>",
       "<data><item id=\"y\"><merge key=\"id\" id=\"x\"/><a/></item><item><merge key=\"id\" id=\"y\"/><b/></item>"
       "<item><merge key=\"id\" id=\"x\"/><c/></item></data>",
       "<data><item id=\"y\"><a/><b/></item><item id=\"y\"><b/></item><item id=\"z\"/></data>"},
      // White space inside the root stays; the parser drops it around the root.
      {"layout kept", "<?xml version=\"1.0\"?>\n<data>\n  <item id=\"x\"/>\n</data>\n",
       "<data><item><merge key=\"id\" id=\"x\"/><note>hi</note></item></data>",
       "<?xml version=\"1.0\"?><data>\n  <item id=\"x\"><note>hi</note></item>\n</data>"},
  };
  auto xml = rt::New<mods::XMLParseFormat>();
  // One format object runs all the cases, so a merge that left state behind would spoil the next
  // one.
  for (const XmlCase& c : cases) EXPECT_EQ(xml->merge(c.base, c.merge, "data/a.xml"), c.expected) << c.name;
}

TEST(XmlFormat, UnreadableTextsRaiseWithTheFileId) {
  auto xml = rt::New<mods::XMLParseFormat>();
  std::string nested;
  for (int i = 0; i < 600; ++i) nested += "<a>";
  for (int i = 0; i < 600; ++i) nested += "</a>";
  // The first text breaks off inside a tag; the second is well formed but nested 600 deep. Both
  // must end in the same kind of error. The format lets it escape, and it is up to the caller to
  // turn it into a report.
  for (const std::string& broken : {std::string("<data><item"), nested}) {
    try {
      xml->merge("<data/>", broken, "data/a.xml");
      // Reached only if nothing was thrown. The text is cut because the nest is 4200 characters
      // long.
      ADD_FAILURE() << "no error for " << broken.substr(0, 20);
    } catch (const std::exception& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with("Error parsing XML files during merge (data/a.xml) ")) << e.what();
    }
  }
}

TEST(XmlFormat, AppendJoinsTheContentsInOneWrapper) {
  auto xml = rt::New<mods::XMLParseFormat>();
  // The first text has no declaration, yet the result does: the header is written anew around the
  // joined contents.
  EXPECT_EQ(xml->append("<data><a/></data>", "<?xml version=\"1.0\"?><data><b/></data>", "x.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\" ?><data><a/><b/></data>");
}

TEST(XmlFormat, CopyXmlCopiesEveryKindOfNode) {
  const std::string text =
      "<?xml version=\"1.0\"?><!DOCTYPE data><data k=\"v\"><!--c--><a x=\"1\">t<![CDATA[<c>]]></a><?pi go?></data>";
  auto from = platform::XmlDocument::parse(text);
  // An empty text gives a document without nodes, so what is printed later can only come from the
  // copy.
  auto to = platform::XmlDocument::parse("");
  mods::Util::copyXml(from->root(), to->root());
  EXPECT_EQ(to->print(), text);
  // The source must print the same afterwards, which it would not if nodes had been moved instead
  // of copied.
  EXPECT_EQ(from->print(), text);
}

// Elements a nested depth deep, the base's each with a <b/> child, the merge's
// with a <c/> and selecting the base's by k="1".
std::string keyedNest(int depth, bool merging) {
  std::string open, close;
  for (int i = 0; i < depth; ++i) {
    // Depth 2 for the base gives <a k="1"><b/><a k="1"><b/></a></a>. The closing tags are alike at
    // each level, so they can be collected apart and added at the end.
    open += merging ? "<a><merge key=\"k\" k=\"1\"/><c/>" : "<a k=\"1\"><b/>";
    close += "</a>";
  }
  return open + close;
}

// Nested keyed items multiply the walk: each level revisits its children once
// per deeper signature. A short hostile text ends in the step error (its time
// is measured in the merge benchmark); a shallow one still merges.
TEST(XmlFormat, ADeepKeyedNestEndsInTheStepError) {
  auto xml = rt::New<mods::XMLParseFormat>();
  // The inner <a> of the merge is combined with the inner <a> of the base instead of being added
  // beside it; each level gains one <c/>.
  EXPECT_EQ(xml->merge(keyedNest(2, false), keyedNest(2, true), "data/a.xml"),
            "<a k=\"1\"><b/><a k=\"1\"><b/><c/></a><c/></a>");
  try {
    xml->merge(keyedNest(12, false), keyedNest(12, true), "data/a.xml");
    ADD_FAILURE() << "a twelve-deep nest merged";
  } catch (const std::exception& e) {
    // Checks a part of the message only, so that the limit can be changed without touching the
    // test.
    EXPECT_THAT(e.what(), testing::HasSubstr("the merge takes more than"));
  }
}

}  // namespace
