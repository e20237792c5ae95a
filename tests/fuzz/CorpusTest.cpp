/*
 * Replays the unserializer seeds through checkUnserializer, then reads one large save directly,
 * with the resolver the store supplies for saves.
 */
#include "fuzz/UnserializerCheck.h"
#include "tests/fuzz/CorpusFiles.h"

TEST(UnserializerCorpus, EverySeedGivesAValueOrTheReadersError) {
  size_t files = gxtest::forEachCorpusFile("unserializer", [](const std::string& file, const std::string& content) {
    EXPECT_EQ(gxfuzz::checkUnserializer(content), "") << file;
  });
  EXPECT_GE(files, 20u);
}

#include <fstream>
#include <sstream>

#include "engine/util/SharedObject.h"
#include "engine/util/Unserializer.h"
#include "runtime/Record.h"

TEST(UnserializerCorpus, TheRealisticSaveReadsAsTheStoreReadsIt) {
  std::ifstream in("tests/corpus/unserializer/realistic-save", std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  gx::Unserializer reader(content.str());
  // Set before unserialize(), so that the whole read goes through it.
  reader.setResolver(&gx::SharedObject::saveResolver());
  rt::Value v = reader.unserialize();
  // Points at the record v holds, so v must stay in scope while data is used.
  auto* data = v.as<rt::Record>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 7u);
  EXPECT_GT(data->get("autosave").asString().size(), size_t(1000000));
  // The reader must end exactly at the last byte: a lower position would mean part of the save
  // went unread.
  EXPECT_EQ(reader.pos, reader.length);
}
