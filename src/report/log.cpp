#include "report/log.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "base/startup.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/scratch_names.h"
#include "platform/user.h"
#include "report/log_files.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

constexpr int older_log_cycle = 100;

/// Log numbers come round again, so the file to append to may be a newer log. In two encodings it would be unreadable.
void convert_to_utf8(const std::string& path) {
    const std::string bytes = read_file(path);
    if (detect_encoding(bytes) != Encoding::utf16le) return;
    write_file(path, std::string(byte_order_mark(Encoding::utf8)) + decode_detected(bytes));
}

/// Turns the number wanted into the one taken (take_log_number) and returns the log's path. The scratch folder may
/// have been removed since the start; without it every command would fail.
std::string path_for_new_log(int& number) {
    // If it cannot be made, opening the log says why.
    [[maybe_unused]] const bool there = create_folders(folder_of(log_path(number)));
    number = take_log_number(number);
    return log_path(number);
}

/// A log of this program whose first write failed is still the empty file that came with its number
/// (take_log_number). That is no log, and it goes, so that neither the list of logs nor Copy Log File takes it for one.
void remove_if_never_written(const std::string& path) {
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (!failure && size == 0 && took_scratch_file(path)) remove_file(path);
}

}  // namespace

Log::Log(Style style, int number, OutputMode mode, std::string footer)
    : TextWriter(path_for_new_log(number), {.encoding = style == Style::older ? Encoding::utf8 : Encoding::utf16le,
                                            .byte_order_mark = true,
                                            .mode = mode,
                                            .keep_written = true}),
      footer(std::move(footer)),
      style_(style),
      number_(number),
      mode_(mode) {
    if (mode == OutputMode::append) convert_to_utf8(path());
    log_counter = number;
    if (style_ == Style::older) user().set_busy(true);
    // A line of its own, after an empty one.
    in_progress_.emplace([this](std::string_view line) {
        if (!text().empty() && !text().ends_with('\n')) lf();
        if (!text().empty() && !text().ends_with("\n\n")) lf();
        put(line);
    });
}

Log::~Log() {
    try {
        closelog();
    } catch (const std::exception&) {
        // Nobody will read this log, and the failure that left it unshown may be on its way to the user.
    }
}

void Log::title(std::string_view text) {
    put(UpperCaseStr(text));
    put(DashLine(80));
    lf();
}

void Log::putstr(std::string_view label, std::string_view value) {
    if (style_ == Style::older) {
        const bool fills_column = text_width(label) == pwidth;
        println("{}{}", PadRight(label, pwidth + fills_column), value);
    } else if (value.empty()) {
        put(label);
    } else {
        const bool needs_colon = !label.empty() && !label.ends_with(':');
        println("{}{}", PadRight(std::string(label) + (needs_colon ? ":" : ""), pwidth), value);
    }
}

void Log::putstr(std::string_view label, double value, int decimals) {
    putstr(label, FloatToStrPad(value, 0, decimals));
}

void Log::putlist(std::string_view label, const std::vector<std::string>& values) {
    if (values.empty()) putstr(label, "");
    for (const std::string& value : values) putstr(std::exchange(label, {}), value);
}

void Log::putfloat(std::string_view label, double value, int w, int d) {
    if (!label.empty()) write(PadRight(label, pwidth));
    put(FloatToStrPad(value, w, d));
}

void Log::putfn(std::string_view label, std::string_view name) {
    const std::string stem = dataset_stem(name), path = absolute_path(stem);
    if (style_ == Style::newer && label.find_first_not_of(' ') == label.npos) {
        println("{}{}", label, path);
    } else {
        putstr(label, fmt::format("{} ({})", file_name_of(stem), path));
    }
}

void Log::saved(std::string_view note, std::string_view name, SavedAs as) {
    if (note.empty()) return;
    switch (as) {
        case SavedAs::note_and_name: println("{}{}", note, name); break;
        case SavedAs::name_column: putstr(note, name); break;
        case SavedAs::path_column: putfn(note, name); break;
    }
}

void Log::writespaced(std::string_view text) { println("\n{}\n", text); }

void Log::note(std::string_view text) { writespaced(fmt::format("Note: {}", text)); }

bool Log::report(const std::function<void()>& body, AfterFailure after_failure) {
    bool completed = false;
    try {
        body();
        completed = true;
    } catch (const Refusal& refusal) {
        put(refusal.what());
    } catch (const FileError& error) {
        ErrorMessage(error.what());
    } catch (const Stopped&) {
        throw;
    } catch (const std::exception&) {
        if (after_failure == AfterFailure::show) browse();
        throw;
    }
    browse();
    return completed;
}

void Log::report_despite_error(const std::function<void()>& body) {
    try {
        body();
    } catch (const Error& error) {
        ErrorMessage(error.what());
    }
    browse();
}

void Log::browse() {
    take_held_warnings();
    closelog();
    user().show_log(path());
}

void Log::take_held_warnings() {
    if (in_progress_) in_progress_->take_held_warnings();
}

void Log::closelog() {
    if (std::exchange(closed_, true)) return;
    in_progress_.reset();
    if (style_ == Style::older) user().set_busy(false);
    try {
        if (addclosing) put_closing_block();
        close();
        keep_log(number_, path(), take_written());
    } catch (const FileError&) {
        remove_if_never_written(path());
        throw;
    }
}

void Log::put_closing_block() {
    const std::string elapsed = duration_text(std::max(stopwatch_.seconds(), 1.0));
    const std::string now = timestamp_text();
    if (style_ == Style::older) {
        println("\n{}\nRunning time:  {}\nOutput generated:  {}", DashLine(40), elapsed, now);
    } else {
        println("\n{}\nRunning time: {} seconds.\nOutput generated: {}", DashLine(41), elapsed, now);
    }
    if (!footer.empty()) put(footer);
    if (mode_ == OutputMode::append) put(DashLine(40));
    if (style_ == Style::older) lf();
}

logfile::logfile(std::string_view title, std::string_view footer)
    : Log(Style::older, log_counter < older_log_cycle ? log_counter + 1 : 1, settings.output_mode,
          footer.empty() || EqualNoCase(footer, standard_footer) ? DefaultLogFooter() : std::string(footer)) {
    this->title(title);
}

tlogfile::tlogfile(std::string_view title, std::string_view footer)
    : Log(Style::newer, log_counter + 1, OutputMode::overwrite,
          footer == standard_footer ? DefaultLogFooter() : std::string(footer)) {
    this->title(title);
}

AlgebraLog::AlgebraLog(std::string footer) : Log(Style::older, 1, OutputMode::overwrite, std::move(footer)) {}

std::vector<std::string> AlgebraLog::algebra_browse() {
    take_held_warnings();
    closelog();
    try {
        return read_lines(path());
    } catch (const FileError&) {
        return {"Unable to load text from " + path()};
    }
}

}  // namespace kovalt
