// A library opened on first use: the first name that opens serves the
// symbols, a library that no name opens says why and serves none, and
// threads that ask at once share the one opening.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "platform/loader/LazyLibrary.h"

using platform::LazyLibrary;

namespace {

TEST(LazyLibrary, TheFirstNameThatOpensServesItsSymbols) {
  LazyLibrary library{"libgx-no-such-library.so.1", "libm.so.6"};
  EXPECT_EQ(library.symbol("cos"), nullptr);  // nothing before it is opened
  ASSERT_TRUE(library.open());
  auto* cosine = reinterpret_cast<double (*)(double)>(library.symbol("cos"));
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.5), std::cos(0.5));
  EXPECT_EQ(library.symbol("gx_no_such_symbol"), nullptr);
  EXPECT_TRUE(library.open());  // opened once, still open
}

TEST(LazyLibrary, NoNameThatOpensGivesTheReasonForEach) {
  LazyLibrary library{"libgx-no-such-library.so.1", "libgx-nor-this.so.2"};
  EXPECT_FALSE(library.open());
  EXPECT_NE(library.error().find("libgx-no-such-library.so.1"), std::string::npos) << library.error();
  EXPECT_NE(library.error().find("libgx-nor-this.so.2"), std::string::npos) << library.error();
  EXPECT_EQ(library.symbol("cos"), nullptr);
  const std::string first = library.error();
  EXPECT_FALSE(library.open());  // not tried again
  EXPECT_EQ(library.error(), first);
}

TEST(LazyLibrary, ThreadsAskingAtOnceShareOneOpening) {
  LazyLibrary library{"libm.so.6"};
  std::vector<std::thread> threads;
  std::vector<void*> found(8, nullptr);
  for (size_t i = 0; i < found.size(); ++i)
    threads.emplace_back([&, i] { found[i] = library.open() ? library.symbol("sin") : nullptr; });
  for (std::thread& t : threads) t.join();
  for (void* f : found) EXPECT_EQ(f, found[0]);
  EXPECT_NE(found[0], nullptr);
}

}  // namespace
