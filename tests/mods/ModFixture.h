#pragma once
// A temporary working folder with small mod folders, the reports captured by
// a callback, and the mod loader's and the asset registry's statics reset
// around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mods/Modkit.h"
#include "platform/assets/AssetLibrary.h"

namespace gxtest {

struct Report {
  mods::ModkitErrorType severity;
  std::string code;
  std::string message;
  std::string origin;
};

// A game library held in memory: name to (type, bytes). unload counts its
// calls and drops nothing it serves.
class MemoryLibrary : public platform::AssetLibrary {
 public:
  void put(const std::string& name, const std::string& type, const std::string& bytes);
  bool exists(const std::string& id, const std::string& type) override;
  rt::Ref<platform::ByteArray> getBytes(const std::string& id) override;
  std::optional<std::string> getPath(const std::string& id) override;
  std::vector<std::string> list(const std::string& type) override;
  void unload() override { ++unloads; }
  int unloads = 0;

 private:
  std::map<std::string, std::pair<std::string, std::string>> assets_;
};

class ModFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the working folder, making its folders.
  void write(const std::string& path, const std::string& content = "x");
  void mkdir(const std::string& path);
  // The callback that records every report.
  mods::Modkit::ErrorCallback recorder();
  // Codes of the reports so far, in order.
  std::vector<std::string> codes() const;
  int count(const std::string& code) const;
  const Report* find(const std::string& code) const;
  // Options as the title screen gives them, with the recorder and the names.
  mods::ModkitOptions options(std::vector<std::optional<std::string>> names);
  // A game library registered as "default".
  rt::Ref<MemoryLibrary> installGameLibrary();

  std::filesystem::path home_;
  std::filesystem::path dir_;
  std::vector<Report> reports_;
};

}  // namespace gxtest
