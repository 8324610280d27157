#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kovalt {

/// What a reader keeps of labels longer than any dataset holds: their first longest_held_label characters, which are
/// what it tells them apart by. So a label as long as its file is never copied or printed whole. It remembers how many
/// characters each had, for the warning of the labels that a dataset keeps cut.
class LabelsCutWhenRead {
public:
    /// What is kept of the label, as a view into it.
    std::string_view keep(std::string_view label);
    /// For a reader that cut a label itself: what it kept, and how many characters the label had.
    void note(std::string_view kept, std::int64_t characters);
    /// Those of another reading too.
    void add(const LabelsCutWhenRead& other);

    /// How many characters the label had that was kept as `kept`; nothing if it was not cut.
    std::optional<std::int64_t> characters(std::string_view kept) const;
    bool empty() const { return characters_.empty(); }

private:
    /// By what was kept. Labels that differ only beyond it are one label, and the first one met tells its length.
    std::map<std::string, std::int64_t, std::less<>> characters_;
};

}  // namespace kovalt
