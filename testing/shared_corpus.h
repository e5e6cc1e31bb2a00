// shared_corpus.h - the real-world sample files beside the checkout, for the tests that read them.
//
// The corpus (TGA and SMD files written by many other programs) is not part of the repository:
// it sits in ../shared/corpus beside a checkout (or where VX_SHARED_CORPUS points), and the build
// passes its path to every test as SHARED_CORPUS. Both games' tests use this one header.
// A clone without it must still pass its tests, so a test that reads the corpus takes its fixture
// from SharedCorpusTest, which reports the test skipped, with the reason, when the folder is
// absent.
// The body then never runs: no test reads, let alone indexes into, a file that is not there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The corpus's subfolder `kind` ("tga", "smd"), with a trailing slash.
inline std::string SharedCorpusDir(const std::string& kind) {
  return std::string(SHARED_CORPUS) + "/" + kind + "/";
}

// A test fixture (over `Base`, for parameterised tests) that skips when the corpus is absent.
template <class Base = ::testing::Test>
class SharedCorpusTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    if (!std::filesystem::is_directory(SHARED_CORPUS)) {
      GTEST_SKIP() << "the real-world corpus " << SHARED_CORPUS
                   << " is absent (it sits in ../shared/corpus beside the checkout, or configure"
                   << " with -DVX_SHARED_CORPUS=PATH)";
    }
  }
};
