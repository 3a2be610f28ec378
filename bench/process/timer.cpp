// Times a whole process, start to exit, as a user's shell sees it: runs a
// command a number of times and prints the median wall and CPU time of one
// run in milliseconds and the largest peak resident memory of a run in MB,
// "wall_ms cpu_ms peak_MB"; its standard output is discarded.
// Usage: morvale_process_timer RUNS COMMAND [ARGUMENTS...]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double milliseconds(const timeval& time) { return static_cast<double>(time.tv_sec) * 1e3 + time.tv_usec / 1e3; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: %s RUNS COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> wall, cpu;
    double peakKilobytes = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            // What the command prints is not what is measured.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            execvp(argv[2], argv + 2);
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "%s: the command failed\n", argv[0]);
            return 1;
        }
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime));
        peakKilobytes = std::max(peakKilobytes, static_cast<double>(usage.ru_maxrss));
    }
    constexpr double bytesPerKilobyte = 1024;  // as getrusage counts them
    constexpr double bytesPerMegabyte = 1e6;
    std::printf("%.3f %.3f %.1f\n", median(wall), median(cpu), peakKilobytes * bytesPerKilobyte / bytesPerMegabyte);
}
