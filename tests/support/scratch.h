#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh temporary directory, removed with everything in it at the end of scope.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeFile(const std::filesystem::path& file, std::string_view bytes);
std::string readFile(const std::filesystem::path& file);

struct RunResult {
    int exitStatus = -1;  // the exit code, or -1 when the program did not exit normally
    bool timedOut = false;
    std::string out;
    std::string err;
};

// Runs program without arguments in dir, stdin from /dev/null, and collects what
// it prints. A run longer than timeout is killed and reported as timed out.
RunResult runProgram(const std::string& program, const std::filesystem::path& dir,
                     std::chrono::seconds timeout = std::chrono::seconds{60});

}  // namespace testsupport
