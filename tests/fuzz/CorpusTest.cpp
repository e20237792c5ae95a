#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/UnserializerCheck.h"

namespace fs = std::filesystem;

TEST(UnserializerCorpus, EverySeedGivesAValueOrTheReadersError) {
  const fs::path dir = fs::path("tests") / "corpus" / "unserializer";  // tests run from the source root
  ASSERT_TRUE(fs::is_directory(dir)) << fs::absolute(dir);
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    EXPECT_EQ(gxfuzz::checkUnserializer(content.str()), "") << entry.path().filename();
    ++files;
  }
  EXPECT_GE(files, 20u);
}

#include "engine/util/SharedObject.h"
#include "engine/util/Unserializer.h"
#include "runtime/Record.h"

TEST(UnserializerCorpus, TheRealisticSaveReadsAsTheStoreReadsIt) {
  std::ifstream in("tests/corpus/unserializer/realistic-save", std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  gx::Unserializer reader(content.str());
  reader.setResolver(&gx::SharedObject::saveResolver());
  rt::Value v = reader.unserialize();
  auto* data = v.as<rt::Record>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->size(), 7u);
  EXPECT_GT(data->get("autosave").asString().size(), size_t(1000000));
  EXPECT_EQ(reader.pos, reader.length);
}
