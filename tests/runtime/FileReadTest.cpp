// Whole-file reads of outside input: only regular files within the size of
// their kind, refused before reading (a named pipe must not block).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/FileRead.h"

namespace {

namespace fs = std::filesystem;

class FileReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/gx-fileread-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string write(const std::string& name, const std::string& content) {
    const std::string path = (dir / name).string();
    // The temporary stream closes at the end of this statement, so the content is in the file
    // before the path is returned and read.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  fs::path dir;
};

TEST_F(FileReadTest, OnlyRegularFilesWithinTheirKindAreRead) {
  // The limit is inclusive: eight bytes are read, nine are refused, and an empty file is a success
  // with no bytes.
  const rt::FileKind small{"test file", 8};
  const std::string fits = write("fits.txt", "12345678");
  rt::FileBytes read = rt::readBoundedFile(fits, small);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(std::string(read.bytes.begin(), read.bytes.end()), "12345678");
  EXPECT_TRUE(rt::readBoundedFile(write("empty.txt", ""), small).ok());

  // Nothing opens this pipe for writing, so a blocking open for reading would hang the test here.
  const std::string fifo = (dir / "pipe.txt").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A sparse file of 3 GB takes no disk space.
  const std::string huge = (dir / "huge.txt").string();
  std::ofstream(huge).close();
  // The cast comes before the shift because 3 << 30 = 3221225472 does not fit a 32-bit int.
  fs::resize_file(huge, uintmax_t(3) << 30);
  struct Row {
    std::string path;
    rt::FileKind kind;
    std::string error;
  };
  const Row rows[] = {
      {write("past.txt", "123456789"), small, "is 9 bytes, past the 8 a test file may have"},
      {fifo, small, "is not a regular file (a pipe, device or socket)"},
      {"/dev/zero", small, "is not a regular file (a pipe, device or socket)"},
      {dir.string(), small, "is a folder"},
      {(dir / "missing.txt").string(), small, "cannot be opened (No such file or directory)"},
      {huge, rt::fileKindOf(huge), "is 3221225472 bytes, past the 4194304 a text list may have"},
  };
  // Both calls must give the same text, so a caller can check a file first and report what the
  // read itself would have said.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(rt::readBoundedFile(r.path, r.kind).error, r.error);
    EXPECT_EQ(rt::checkBoundedFile(r.path, r.kind), r.error);
  }
}

TEST(FileKinds, TheExtensionOrTheMergeFolderNamesTheKind) {
  struct Row {
    const char* path;
    const char* kind;
  };
  // Folder and full name win over the extension: x.json under _merge is a merge file and
  // _modkit_meta.json a metadata file. Case is ignored (.TXT), and a name without an extension
  // gets the general kind.
  for (const Row& r : {Row{"assets/data/bopeebo/bopeebo.json", "JSON file"}, Row{"mods/m/data/introText.TXT", "text list"},
                       Row{"mods/m/_modkit_meta.json", "metadata file"}, Row{"mods/m/_merge/data/x.json", "merge file"},
                       Row{"mods/m/_append/data/x.txt", "merge file"}, Row{"a/b.png", "image"},
                       Row{"a/b.ogg", "sound"}, Row{"a/b.webm", "video"}, Row{"a/modchart.lua", "script"},
                       Row{"a/b.xml", "XML file"}, Row{"a/b", "file"}})
    EXPECT_STREQ(rt::fileKindOf(r.path).name, r.kind) << r.path;
}

}  // namespace
