#pragma once

// Running the built programs as a user would, in a scratch directory (POSIX
// only: a fork, its limits and its resource use).

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/scratch.h"

namespace testsupport {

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
