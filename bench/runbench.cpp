// Times fixcode and flagrow on the benchmark's data sets, each run alternating
// with the syscall floor (when one is given) on the same data.txt, and prints
// the medians as a table.
//
//   runbench --gendata PATH --fixcode PATH --flagrow PATH --dir DIR
//            [--floor PATH] [--runs N] [--sets pixels,decimals,missing,...]
//            [--rows N] [--before-fixcode PATH --before-flagrow PATH]
//
// DIR keeps the generated data.txt files between runs; --rows overrides the
// data sets' row counts (for a memory test on a large input). With the
// programs of an earlier version (--before-...), each run times those too, and
// the table gains their ratio to the floor and the median of the paired ratios
// now/before.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sample {
    double seconds = 0;
    long peakKiB = 0;
};

// Runs argv in dir with its output thrown away; wall time and peak resident set.
Sample runOnce(const std::vector<std::string>& argv, const fs::path& dir)
{
    std::fflush(stdout); // or the child's freopen would write our pending lines
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0 || freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        std::vector<char*> args;
        args.reserve(argv.size() + 1);
        for (const auto& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "runbench: %s failed in %s\n", argv[0].c_str(), dir.c_str());
        std::exit(1);
    }
    return { elapsed.count(), usage.ru_maxrss };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> options { { "--runs", "11" },
        { "--sets",
            "pixels,decimals,missing,short,wide,numpy,roundtrip,rcsv,gcrlf,spaced,table,counters,"
            "numpynan,framed" } };
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];
    for (const char* required : { "--gendata", "--fixcode", "--flagrow", "--dir" }) {
        if (!options.contains(required)) {
            std::fprintf(stderr, "runbench: %s is required\n", required);
            return 2;
        }
    }
    const int runs = std::max(1, std::atoi(options["--runs"].c_str()));
    const bool haveFloor = options.contains("--floor");
    const bool haveBefore
        = options.contains("--before-fixcode") && options.contains("--before-flagrow");
    const fs::path root = options["--dir"];

    std::printf("%-9s %9s  %-8s %9s %9s %9s %9s %7s", "data set", "input MB", "program", "median s",
        "MB/s", "peak MiB", "floor s", "ratio");
    if (haveBefore)
        std::printf(" %9s %7s %10s", "before s", "ratio", "now/before");
    std::printf("\n");
    for (const std::string& set : split(options["--sets"])) {
        for (const std::string program : { "fixcode", "flagrow" }) {
            // flagrow writes 2 KB a row: a tenth of the short rows keeps its run comparable.
            std::string rows = set == "short" && program == "flagrow" ? "200000" : "";
            if (options.contains("--rows"))
                rows = options["--rows"];
            const fs::path dir = root / (set + rows);
            if (!fs::exists(dir / "data.txt")) {
                fs::create_directories(dir);
                std::string command = options["--gendata"];
                command.append(" ").append(set).append(" ").append(rows).append(" > ");
                command.append((dir / "data.txt").string());
                if (std::system(command.c_str()) != 0)
                    return 1;
            }
            const double inputMB = static_cast<double>(fs::file_size(dir / "data.txt")) / 1e6;

            std::vector<double> times;
            std::vector<double> floorTimes;
            std::vector<double> ratios;
            std::vector<double> beforeTimes;
            std::vector<double> beforeRatios;
            std::vector<double> gains;
            long peakKiB = 0;
            runOnce({ options["--" + program] }, dir); // warm-up: file cache, page tables
            for (int run = 0; run < runs; ++run) {
                // Which of the pair goes first alternates, so that a machine
                // growing slower or faster favours neither; the earlier version
                // goes first or last every other pair of runs, for the same
                // reason.
                const bool floorFirst = haveFloor && run % 2 == 1;
                const bool beforeFirst = haveBefore && run % 4 >= 2;
                double floorSeconds = 0;
                double beforeSeconds = 0;
                if (beforeFirst)
                    beforeSeconds = runOnce({ options["--before-" + program] }, dir).seconds;
                if (floorFirst)
                    floorSeconds = runOnce({ options["--floor"], program }, dir).seconds;
                const Sample sample = runOnce({ options["--" + program] }, dir);
                if (haveFloor && !floorFirst)
                    floorSeconds = runOnce({ options["--floor"], program }, dir).seconds;
                if (haveBefore && !beforeFirst)
                    beforeSeconds = runOnce({ options["--before-" + program] }, dir).seconds;
                if (haveBefore) {
                    beforeTimes.push_back(beforeSeconds);
                    gains.push_back(sample.seconds / beforeSeconds);
                    if (haveFloor)
                        beforeRatios.push_back(beforeSeconds / floorSeconds);
                }
                times.push_back(sample.seconds);
                peakKiB = std::max(peakKiB, sample.peakKiB);
                if (haveFloor) {
                    floorTimes.push_back(floorSeconds);
                    ratios.push_back(sample.seconds / floorSeconds);
                }
            }
            const double seconds = median(times);
            std::printf("%-9s %9.1f  %-8s %9.3f %9.0f %9.1f", set.c_str(), inputMB, program.c_str(),
                seconds, inputMB / seconds, static_cast<double>(peakKiB) / 1024);
            if (haveFloor)
                std::printf(" %9.3f %7.2f", median(floorTimes), median(ratios));
            else
                std::printf(" %9s %7s", "-", "-");
            if (haveBefore)
                std::printf(" %9.3f %7.2f %10.2f", median(beforeTimes),
                    haveFloor ? median(beforeRatios) : 0.0, median(gains));
            std::printf("\n");
            std::fflush(stdout);
            fs::remove(dir / "bin.dat");
        }
    }
    return 0;
}
