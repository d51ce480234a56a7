#pragma once
// A folder of a test's own under /tmp (on Windows the user's temporary
// folder), made when the test's fixture is and removed, with all in it, when
// the fixture goes.

#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#endif

#include <filesystem>
#include <stdexcept>
#include <string>

namespace testsupport {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& prefix) {
#ifdef _WIN32
        // No mkdtemp: a name of the process's own, made only if it is new.
        static int made = 0;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int tries = 0; tries < 100; ++tries) {
            path_ = base / (prefix + "-" + std::to_string(_getpid()) + "-" + std::to_string(made++));
            std::error_code ec;
            if (std::filesystem::create_directory(path_, ec)) return;
        }
        throw std::runtime_error("cannot make a folder like " + path_.string());
#else
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder like " + pattern);
        path_ = pattern;
#endif
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
