#pragma once

#include <functional>
#include <string>

namespace kovalt::bench {

/// Our figure and the one it is held against, in seconds unless the job's name says otherwise.
struct Measurement {
    double ours;
    double yardstick;
};

/// One row of the table. A job registers itself, and runs in a process and an empty folder of its own.
struct Job {
    Job(std::string name, std::string yardstick, double limit, std::function<Measurement()> measure);

    std::string name;
    std::string yardstick;
    /// The highest acceptable ratio.
    double limit;
    std::function<Measurement()> measure;
};

/// The shortest of several runs, in seconds.
double seconds(const std::function<void()>& work, int runs = 3);

/// The most memory that this process has held so far.
double peak_megabytes();
double file_megabytes(const std::string& path);

/// Keeps the compiler from discarding the computation of a value.
template <class T>
void keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace kovalt::bench
