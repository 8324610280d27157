#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/number_text.h"
#include "base/settings.h"
#include "base/text_file.h"
#include "platform/clock.h"
#include "platform/user.h"

namespace kovalt {

/// As a log's footer, it stands for the product's own line.
inline constexpr std::string_view standard_footer = "kovalt";

/// What Log::report does with the log when its body ends in an unforeseen failure.
enum class AfterFailure { discard, show };

/// How the line that follows a save names the dataset.
enum class SavedAs {
    /// The note and then the name: "Partition saved as dataset Net-part".
    note_and_name,
    /// The note and the name in two columns, as putstr writes them.
    name_column,
    /// The note and the name in two columns, the name also as a full path, as putfn writes them.
    path_column,
};

/// The report of one command: a numbered text file in the scratch folder, with an opening and a closing block. A log
/// takes the number it wants, or the next one that no other running program has taken (take_log_number). Commands
/// create a `logfile` or a `tlogfile`; printers take either as a TextSink.
///
/// A log that is left before browse(), by a return or an exception, is closed and never shown. While it is open, the
/// warnings about data that the command gives become its lines (warn_about_data), and when it is shown, so do those
/// that its run gave before it began.
class Log : public TextWriter {
public:
    ~Log() override;

    /// The opening block: the text in upper case over a rule.
    void title(std::string_view text);

    /// A label and its value in two columns. The newer style ends the label with a colon.
    void putstr(std::string_view label, std::string_view value);
    /// A whole number; a bool reads YES or NO.
    template <std::integral T>
    void putstr(std::string_view label, T value) {
        if constexpr (std::same_as<T, bool>) {
            putstr(label, BoolToYesNo(value));
        } else {
            putstr(label, std::to_string(value));
        }
    }
    /// A real. Negative decimals: that many, and none if the value is whole.
    void putstr(std::string_view label, double value, int decimals);
    /// One line for each value, the label on the first only.
    void putlist(std::string_view label, const std::vector<std::string>& values);
    /// A real in a field of width w after a label that gets no colon. Without a label, the number alone.
    void putfloat(std::string_view label, double value, int w, int d);

    /// A dataset as its bare name and its full path.
    void putfn(std::string_view label, std::string_view name);
    void dataset(std::string_view name) { putfn("Input dataset: ", name); }
    void outfile(std::string_view label, std::string_view name) { putfn(label, name); }

    /// A line between two empty ones.
    void writespaced(std::string_view text);
    void note(std::string_view text);

    /// Saves a dataset or plain matrix and, only once that has succeeded, writes `note` and the name as `as` says.
    /// An empty note writes nothing.
    template <class Dataset>
    void save(Dataset& data, const std::string& name, std::string_view note, SavedAs as = SavedAs::note_and_name) {
        store(data, name);
        saved(note, name, as);
    }
    /// The same, ending with outfile(label, name).
    template <class Dataset>
    void save_outfile(Dataset& data, const std::string& name, std::string_view label) {
        save(data, name, label, SavedAs::path_column);
    }
    /// The line that says a dataset was saved.
    void saved(std::string_view note, std::string_view name, SavedAs as = SavedAs::note_and_name);

    /// Runs the body of a command and shows the log; true if the body reached its end. A Refusal becomes the log's
    /// last line, and a FileError a message box. Any other exception passes on to the caller.
    bool report(const std::function<void()>& body, AfterFailure after_failure = AfterFailure::discard);
    /// The way of some older commands: every Error is a message box, after which the log is shown as far as it got.
    void report_despite_error(const std::function<void()>& body);

    /// Closes the log and shows it.
    void browse();
    /// Writes the closing block and closes the file, unless that has been done.
    void closelog();

    /// The width of the label column.
    int pwidth = 40;
    /// The last line of the closing block, if any.
    std::string footer;
    bool addclosing = true;

protected:
    enum class Style { older, newer };

    /// The number is the one wanted.
    Log(Style style, int number, OutputMode mode, std::string footer);

    /// The log is about to be shown: a warning about data that its run gave before it began is its line too.
    void take_held_warnings();

private:
    template <class Dataset>
    static void store(Dataset& data, const std::string& name) {
        if constexpr (requires { data.save(name); }) {
            data.save(name);
        } else {
            save_dataset(name, data);
        }
    }

    void put_closing_block();

    Style style_;
    int number_;
    OutputMode mode_;
    Stopwatch stopwatch_;
    bool closed_ = false;
    std::optional<ReportInProgress> in_progress_;
};

/// The log of the older commands: UTF-8, numbered 1 to 100 in a cycle, appended to if the output mode says so. It has
/// the standard footer unless another is given, and shows the busy cursor while it is open.
class logfile final : public Log {
public:
    explicit logfile(std::string_view title, std::string_view footer = standard_footer);
};

/// The log of the newer commands: UTF-16, and without a footer unless one is given.
class tlogfile final : public Log {
public:
    explicit tlogfile(std::string_view title, std::string_view footer = {});
};

/// The log of one line of the command language: number 1 unless another program has it, always afresh, with no
/// opening block.
class AlgebraLog final : public Log {
public:
    /// The footer is taken as it stands.
    explicit AlgebraLog(std::string footer = {});

    /// Closes the log and returns its lines for the transcript, or one line saying that it cannot be read.
    std::vector<std::string> algebra_browse();
};

}  // namespace kovalt
