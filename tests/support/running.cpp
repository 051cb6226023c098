/*
 * Starts a program in a child process, watches it and collects how it ended. The constructor
 * forks; the child redirects its descriptors, changes directory and becomes the program, while the
 * parent keeps the process id. Polling goes through running(), which reaps the child once and
 * stores its status and peak memory; wait() repeats that poll and then builds the result from the
 * stored values and the captured files.
 */
#include "support/running.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {

RunningProgram::RunningProgram(
    const std::string& program, const std::filesystem::path& dir, const RunOptions& options)
{
    // What the program prints goes to files beside dir, so dir holds only what
    // the program itself makes.
    const std::string outPath
        = options.standardOutput.empty() ? (capture_ / "stdout").string() : options.standardOutput;
    const std::string errPath = (capture_ / "stderr").string();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    // Any failure in the child ends in status 127, which the parent sees as the exit status. It
    // leaves by _exit so that buffers and exit handlers copied from the parent are not run a
    // second time.
    if (pid_ == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0
            || chdir(dir.c_str()) != 0)
            _exit(127);
        // Set after the fork, so the test process itself is not limited, and kept across execvp,
        // so a wrapper command falls under it too.
        if (options.addressSpaceLimit != 0) {
            const rlimit limit { options.addressSpaceLimit, options.addressSpaceLimit };
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(127);
        }
        // BINCONV_RUN_UNDER names a command to run the program under, such as
        // "valgrind --error-exitcode=99 --leak-check=full -q".
        std::vector<std::string> words;
        if (const char* wrapper = std::getenv("BINCONV_RUN_UNDER")) {
            std::istringstream split(wrapper);
            for (std::string word; split >> word;)
                words.push_back(word);
        }
        words.push_back(program);
        // These pointers refer to the characters held in words, which must not change from here
        // on. A wrapper "valgrind -q" gives valgrind, -q, the program and the closing null that
        // execvp needs.
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
}

RunningProgram::~RunningProgram()
{
    if (!reaped_) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool RunningProgram::running()
{
    if (reaped_)
        return false;
    rusage usage {};
    if (wait4(pid_, &status_, WNOHANG, &usage) == 0)
        return true;
    // Once reaped, the process id may be given to another process, so this flag stops later
    // signals and waits.
    reaped_ = true;
    peakKiB_ = usage.ru_maxrss;
    return false;
}

void RunningProgram::kill() const
{
    if (!reaped_)
        ::kill(pid_, SIGKILL);
}

RunResult RunningProgram::wait(std::chrono::seconds timeout)
{
    RunResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // A timeout does not leave the loop: the killed program still has to be reaped before its
    // status can be read.
    while (running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill();
            result.timedOut = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds { 2 });
    }
    if (WIFEXITED(status_))
        result.exitStatus = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_))
        result.signal = WTERMSIG(status_);
    result.peakKiB = peakKiB_;
    // There is no such file when the options send standard output elsewhere; out then stays empty.
    if (std::filesystem::exists(capture_ / "stdout"))
        result.out = readFile(capture_ / "stdout");
    result.err = readFile(capture_ / "stderr");
    return result;
}

RunResult runProgram(const std::string& program, const std::filesystem::path& dir,
    std::chrono::seconds timeout, const RunOptions& options)
{
    RunningProgram running(program, dir, options);
    return running.wait(timeout);
}

bool runUnderWrapper() { return std::getenv("BINCONV_RUN_UNDER") != nullptr; }

bool eventually(const std::function<bool()>& check, std::chrono::seconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!check()) {
        // The time is looked at only after a failed check, so check runs at least once even with a
        // timeout of zero.
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds { 2 });
    }
    return true;
}

} // namespace testsupport
