/*
 * Runs the registered benchmarks and prints a row for each, with the time or size measured, its
 * yardstick, their ratio and the limit. Job objects enter themselves in a list while the program's
 * globals are constructed; main then walks the list and runs each job whose name matches in a
 * child process of its own. The rest are the measures that jobs use: best times, memory from the
 * system, and plain file reads and writes as yardsticks.
 */
#include "harness.h"

#include <QApplication>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/sandbox.h"

namespace kovalt::bench {
namespace {

std::vector<const Job*>& jobs() {
    // Built on first use, so a job in any source file can register during static initialization,
    // whichever file comes first.
    static std::vector<const Job*> all;
    return all;
}

void print_row(const Job& job) {
    const test::ScratchFolder folder;
    const auto [ours, yardstick] = job.measure();
    const double ratio = ours / yardstick;
    // The peak is read after the measurement, so it covers the yardstick's work too. A ratio over
    // the limit is only marked, and does not make the run fail.
    fmt::print("{:<52} {:>9.4f}  {:<36} {:>9.4f} {:>6.2f} {:>6.2f} {:>8.0f}{}\n", job.name, ours, job.yardstick,
               yardstick, ratio, job.limit, peak_megabytes(), ratio > job.limit ? "  MISSED" : "");
}

// A process for each job keeps its memory peak apart from the others', and a crash ends that job
// alone.
bool run_apart(const Job& job) {
    // Text still in the buffer would be copied into the child and printed twice.
    std::fflush(stdout);
    if (fork() == 0) {
        try {
            print_row(job);
        } catch (const std::exception& e) {
            fmt::print("{:<52} failed: {}\n", job.name, e.what());
            std::fflush(stdout);
            _exit(1);
        }
        // _exit does not flush stdio, so the row has to be flushed first. It also skips the exit
        // handlers and static destructors inherited from the parent.
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    wait(&status);
    // Exit status 1 means the child has printed its own failure; a signal or another status has
    // not been reported yet.
    if (status != 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 1)) fmt::print("{:<52} failed\n", job.name);
    return status == 0;
}

}  // namespace

Job::Job(std::string name, std::string yardstick, double limit, std::function<Measurement()> measure)
    : name(std::move(name)), yardstick(std::move(yardstick)), limit(limit), measure(std::move(measure)) {
    // The list holds the address, so a Job must stay in place until main has run it, as a global
    // does.
    jobs().push_back(this);
}

double seconds(const std::function<void()>& work, int runs) {
    // The fastest run counts, as the one least disturbed; with no runs the result is infinity.
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

void paint_windows(std::string_view caption) {
    const QString start = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // update() only asks for a repaint; the event processing below carries it out before the
        // function returns.
        if (window->isVisible() && window->windowTitle().startsWith(start)) window->update();
    }
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

double peak_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

namespace {

/// A field of /proc/self/status, in MB.
double status_megabytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // stod skips the blanks after the field name and stops at the unit: "VmRSS: 20480 kB"
        // gives 20.
        if (line.starts_with(field)) return std::stod(line.substr(field.size())) / 1024;
    }
    throw std::runtime_error(fmt::format("/proc/self/status has no {}", field));
}

}  // namespace

double resident_megabytes() {
    // Sets the high-water mark back to what is resident now.
    std::ofstream("/proc/self/clear_refs") << "5";
    return status_megabytes("VmRSS:");
}

// Call resident_megabytes first; without its reset this is the peak of the process's whole life.
double peak_megabytes_since_resident() { return status_megabytes("VmHWM:"); }

double file_megabytes(const std::string& path) {
    return static_cast<double>(std::filesystem::file_size(path)) / 0x1p20;
}

void read_plainly(const std::string& path) {
    const auto size = static_cast<std::streamsize>(std::filesystem::file_size(path));
    // Memory that nothing has written yet, as a program that reads into a new buffer gets it.
    const std::unique_ptr<char[]> bytes = std::make_unique_for_overwrite<char[]>(size);
    std::ifstream(path, std::ios::binary).read(bytes.get(), size);
    keep(bytes);
}

void write_plainly(std::uintmax_t size) {
    const std::vector<char> bytes(size);
    // The stream closes with the statement, so all bytes have reached the system before the sync.
    std::ofstream("plain.bin", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
    sync_plainly("plain.bin");
}

void sync_plainly(const std::string& path) {
    // fdatasync works on the file and not on one descriptor, so a new one also covers what the
    // closed stream wrote.
    const int file = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    fdatasync(file);
    close(file);
}

std::uintmax_t bytes_of(std::initializer_list<std::string_view> datasets) {
    std::uintmax_t size = 0;
    for (const std::string_view name : datasets) {
        for (const char* extension : {".##h", ".##d"})
            size += std::filesystem::file_size(std::string(name) + extension);
    }
    return size;
}

}  // namespace kovalt::bench

int main(int argc, char** argv) {
    using namespace kovalt::bench;
    // An empty string is found in every name, so without an argument all jobs run.
    const std::string wanted = argc > 1 ? argv[1] : "";
    fmt::print("{:<52} {:>9}  {:<36} {:>9} {:>6} {:>6} {:>8}\n", "job", "seconds", "yardstick", "seconds", "ratio",
               "limit", "peak MB");
    bool all_ran = true;
    for (const Job* job : jobs()) {
        // &= still runs the job after an earlier failure.
        if (job->name.find(wanted) != std::string::npos) all_ran &= run_apart(*job);
    }
    return all_ran ? 0 : 1;
}
