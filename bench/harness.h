#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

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
/// The memory that this process holds now, and the most it has held since the last call: what a step costs beyond
/// what came before it.
double resident_megabytes();
double peak_megabytes_since_resident();
double file_megabytes(const std::string& path);

/// Reads a whole file into memory that it allocates, as any program would.
void read_plainly(const std::string& path);
/// Writes that many bytes to a file of its own.
void write_plainly(std::uintmax_t size);
/// Waits until the file's bytes are on the disk, as a save waits for its own before it replaces a dataset.
void sync_plainly(const std::string& path);
/// The bytes of the header and data files of the datasets.
std::uintmax_t bytes_of(std::initializer_list<std::string_view> datasets);

/// Lays out and paints whole, on their screen, the visible windows whose captions start with `caption`.
void paint_windows(std::string_view caption);

/// Keeps the compiler from discarding the computation of a value.
template <class T>
void keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

}  // namespace kovalt::bench
