#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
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
std::string repeat(std::string_view text, std::size_t times);
std::string readFile(const std::filesystem::path& file);

struct RunResult {
    int exitStatus = -1; // the exit code, or -1 when the program did not exit normally
    int signal = 0; // the signal that ended it, if one did
    bool timedOut = false;
    long peakKiB = 0; // the peak resident set
    std::string out;
    std::string err;
};

// How a program is started, where it differs from the usual.
struct RunOptions {
    // Where standard output goes instead of being collected (such as /dev/full).
    std::string standardOutput;
    // The most address space the program may take, in bytes (0: no limit).
    std::size_t addressSpaceLimit = 0;
};

// A program started without arguments in dir, stdin from /dev/null, what it
// prints collected. Killed and reaped at the end of scope if still running.
class RunningProgram {
public:
    RunningProgram(const std::string& program, const std::filesystem::path& dir,
        const RunOptions& options = {});
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // Waits for the end; a run longer than timeout is killed and reported so.
    RunResult wait(std::chrono::seconds timeout = std::chrono::seconds { 60 });
    bool running();
    void kill() const;

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = 0;
    long peakKiB_ = 0;
    ScratchDir capture_;
};

// Runs program in dir to its end (see RunningProgram).
RunResult runProgram(const std::string& program, const std::filesystem::path& dir,
    std::chrono::seconds timeout = std::chrono::seconds { 60 }, const RunOptions& options = {});

// Whether the programs run under a wrapper (BINCONV_RUN_UNDER, such as
// valgrind or an emulator), whose own needs a limit would also restrict.
bool runUnderWrapper();

// Polls check every few milliseconds until it holds or timeout passes.
bool eventually(
    const std::function<bool()>& check, std::chrono::seconds timeout = std::chrono::seconds { 30 });

} // namespace testsupport
