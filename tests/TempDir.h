#pragma once
// One private directory per test process, made with mkdtemp and removed at exit: links and
// files the tests make live there, never at a fixed, guessable path in /tmp.

#include <cstdlib>
#include <filesystem>
#include <string>

class TestTempDirectory {
public:
    TestTempDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-test.XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        path_ = pattern;
    }
    ~TestTempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TestTempDirectory(const TestTempDirectory&) = delete;
    TestTempDirectory& operator=(const TestTempDirectory&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline const std::filesystem::path& TestTempDir() {
    static const TestTempDirectory dir;
    return dir.Path();
}

// A path inside that directory.
inline std::string TestTempPath(const std::string& name) {
    return (TestTempDir() / name).string();
}
