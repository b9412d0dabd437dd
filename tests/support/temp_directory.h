#pragma once
// A fixture for tests of the real file system: each test works in a fresh
// directory of its own, made the current one, and removed afterwards.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace abacora::testing {

struct InTempDirectory : ::testing::Test {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::path directory;

    void SetUp() override {
        std::string path =
            (std::filesystem::temp_directory_path() / "abacora-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(path.data()), nullptr);
        directory = std::filesystem::canonical(path);
        std::filesystem::current_path(directory);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(directory);
    }

    static void put(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string contents(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The names in a directory, the test's own by default.
    std::set<std::string> names(const std::filesystem::path& of = {}) const {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(of.empty() ? directory : of))
            found.insert(entry.path().filename().string());
        return found;
    }
};

}  // namespace abacora::testing
