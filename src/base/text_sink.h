#pragma once

#include <iterator>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace kovalt {

/// Where printers write: UTF-8 with "\n" line ends. By itself it collects the text; text files and logs derive from
/// it and pass the text on, in their own encoding, as it piles up.
class TextSink {
public:
    TextSink() = default;
    virtual ~TextSink() = default;
    TextSink(const TextSink&) = delete;
    TextSink& operator=(const TextSink&) = delete;

    void write(std::string_view text) { pending_ += text; }

    template <class... Args>
    void print(fmt::format_string<Args...> format, Args&&... args) {
        fmt::format_to(std::back_inserter(pending_), format, std::forward<Args>(args)...);
    }

    /// Writes the text and ends the line.
    void put(std::string_view text) {
        write(text);
        lf();
    }

    template <class... Args>
    void println(fmt::format_string<Args...> format, Args&&... args) {
        print(format, std::forward<Args>(args)...);
        lf();
    }

    void lf(int lines = 1) {
        pending_.append(lines, '\n');
        if (pending_.size() >= drain_size) drain(pending_);
    }

    /// What has not been passed on: for a plain TextSink, everything.
    const std::string& text() const { return pending_; }

protected:
    /// Takes what it can from the text, which ends with a whole line.
    virtual void drain(std::string& /*pending*/) {}
    void drain_all() { drain(pending_); }

private:
    static constexpr std::size_t drain_size = 1 << 16;
    std::string pending_;
};

}  // namespace kovalt
