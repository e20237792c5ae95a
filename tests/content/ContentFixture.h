#pragma once
// The game's content as the checker sees it: content/inventory.json, the
// eleven manifests and the tree, with every manifest entry registered in the
// kit's asset registry under its library-qualified id (the program's asset
// catalogue does this at start-up; until it lands the checker does it).
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace gxtest::content {

using Json = nlohmann::json;

struct Content {
  Json inventory;
  std::map<std::string, Json> manifests;  // by library
};

// Read and registered once per test program.
const Content& content();

// "library:path", or the bare path for the default library.
std::string qualifiedId(const std::string& library, const std::string& path);

// The decoded length in milliseconds of a registered sound or music, or
// nothing when it does not decode.
std::optional<double> soundLength(const std::string& id);

// The inventory entries of these kinds.
std::vector<Json> entriesOf(std::initializer_list<const char*> kinds);

// Text of a file of the tree.
std::string readFile(const std::string& path);

// Registers every manifest entry in the kit's asset registry (for other
// tests that play the shipped content).
void registerContent();

// Boots the engine and registers every manifest entry in the kit's asset
// registry under its library-qualified id (the test boot clears the registry).
class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override;
};

}  // namespace gxtest::content
