/*
 * Compares printing a matrix through the two kinds of log with formatting the same cells into
 * memory. One template serves both jobs: the log type and the print call vary, the matrix and the
 * yardstick do not.
 */
#include "printing.h"

#include <random>

#include "harness.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"

namespace kovalt::bench {

void format_all(const tsmat& m) {
    fmt::memory_buffer text;
    for (int i = 1; i <= m.nr(); ++i) {
        // Clearing keeps the buffer's storage, so later rows need no new allocation.
        text.clear();
        for (const double x : m.row(i)) {
            if (is_missing(x)) {
                // Nine characters, as wide as a number in the format below.
                text.append(std::string_view("       NA"));
            } else {
                fmt::format_to(std::back_inserter(text), "{:9.3f}", x);
            }
        }
        keep(text);
    }
}

namespace {

tsmat random_values(int n) {
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(-100, 100);
    tsmat m(n, n);
    for (float& cell : m.cells()) cell = value(random);
    return m;
}

template <class LogStyle, class Print>
Measurement printing(Print print) {
    settings.ScratchPath = ".";
    const tsmat m = random_values(1000);
    const auto into_log = [&] {
        LogStyle log("Benchmark");
        print(log, m);
        // Closing the log is part of the timed work.
        log.closelog();
    };
    return {seconds(into_log), seconds([&] { format_all(m); })};
}

const Job older("print 1,000 x 1,000, older log", "bare formatting loop", 2,
                [] { return printing<logfile>([](Log& log, const tsmat& m) { DisplayMatrix(log, m); }); });

const Job newer("print 1,000 x 1,000, newer log", "bare formatting loop", 2,
                [] { return printing<tlogfile>([](Log& log, const tsmat& m) { displayasmatrix(log, m); }); });

}  // namespace
}  // namespace kovalt::bench
