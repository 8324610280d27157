/*
 * Turns typed text into vectors of numbers under two grammars. The older one queues its tokens,
 * and NumberListReader consumes them from the front, putting the pieces of a hyphen range back as
 * it goes. The newer one writes hyphens and bounds out in the text first and then scans it once.
 * Both gather doubles, expand ranges through append_range and convert in list_of at the end, so
 * the limits on length and the treatment of huge values are common to them.
 */
#include "dataset/number_lists.h"

#include <deque>

#include <fmt/format.h>

#include "base/parser.h"
#include "base/quick_parser.h"
#include "base/strings.h"
#include "core/vector_edits.h"
#include "platform/error.h"

namespace kovalt {
namespace {

struct Range {
    double first;
    double last;
    double step = 1;
};

/// Appends first, first + step, ... up or down to last. `bounds` is the range that the words refer to.
void append_range(tdvec& values, const Range& range, const Range& bounds) {
    // The step is settled before it divides below: a negative one throws, and 0 adds nothing.
    if (range.step < 0) throw Error("The step of a range cannot be negative.");
    if (range.step == 0) return;
    const double distance = std::abs(range.last - range.first);
    const double most_values = std::max(1e6, bounds.last - bounds.first + 1);
    // The negated comparison also throws when the quotient is NaN, which compares false with
    // everything. The limit is a million values, or the width of the bounds if that is larger.
    if (!(distance / range.step < most_values)) {
        throw Error(
            fmt::format("The range {} TO {} has too many values.", FloatToStr(range.first), FloatToStr(range.last)));
    }
    // Looks at the length before this range is added, so with a limit of a million a list of
    // 4,000,000 numbers still takes one more range.
    if (values.n() > 4 * most_values) throw Error("The list has too many values.");
    const double direction = range.first <= range.last ? 1 : -1;
    // Multiplies afresh for each value, so rounding errors do not pile up. The step has no sign of
    // its own: 9 TO 2 BY 3 has distance 7 and direction -1 and gives 9, 6, 3, leaving out the 2
    // that no step reaches.
    for (double i = 0; i * range.step <= distance; ++i) values.append(range.first + direction * i * range.step);
}

/// A value that no int holds becomes 0, which selects nothing.
template <class T>
tvec<T> list_of(const tdvec& values) {
    tvec<T> list(values.n());
    std::ranges::transform(values, list.begin(), [](double x) {
        // The magnitude is tested before to_cell sees the value: for an integer T, 3e9 becomes 0,
        // while a floating T skips the test.
        return std::integral<T> && std::abs(x) > std::numeric_limits<int>::max() ? 0 : to_cell<T>(x);
    });
    return list;
}

// A deque, because the reader also puts tokens back at the front. Empty tokens are dropped, so an
// empty string from take() can only mean the end.
std::deque<std::string> tokens_of(std::string_view text) {
    std::deque<std::string> tokens;
    for (parser words{std::string(text)}; !words.bufferisempty();) {
        if (std::string token = words.nexttoken(); !token.empty()) tokens.push_back(std::move(token));
    }
    return tokens;
}

/// A hyphen in the first place is a sign.
std::optional<std::pair<std::string_view, std::string_view>> split_at_hyphen(std::string_view token) {
    // The search starts at the second character, so "-3--1" splits into "-3" and "-1". Both views
    // point into the caller's token, which has to outlive them.
    const std::size_t hyphen = token.find('-', 1);
    if (hyphen == std::string_view::npos) return std::nullopt;
    return std::pair(token.substr(0, hyphen), token.substr(hyphen + 1));
}

// Reads its queue once: read() takes the start of an item, and the helpers then take the words
// that belong to it, so the order of their calls is the grammar.
class NumberListReader {
public:
    NumberListReader(std::string_view text, const Range& bounds) : tokens_(tokens_of(text)), bounds_(bounds) {}

    tdvec read() {
        tdvec values;
        bool complement = false;
        while (!tokens_.empty()) {
            const std::string token = take_item_start();
            const std::optional<double> number = parse_real_or_missing(token);
            // The test for a number comes first, since NA also starts with N and would otherwise
            // count as NOT.
            if (!number && initial_of(token) == 'N') {
                complement = true;
            } else if (const std::optional<Range> range = number ? range_from(*number) : range_of_word(token)) {
                append_range(values, *range, bounds_);
            } else {
                return values;
            }
        }
        if (!complement) return values;
        // The numbers before and after NOT are all excluded, and the lower bound plays no part:
        // "NOT 2 4" with 5 as the upper bound gives 1, 3, 5. The detour through int makes the
        // result whole numbers for a floating T too.
        return to_vector<double>(ComplementList(list_of<int>(values), to_cell<int>(bounds_.last)));
    }

private:
    /// Empty at the end, which reads as the missing value.
    std::string take() {
        if (tokens_.empty()) return {};
        std::string token = std::move(tokens_.front());
        tokens_.pop_front();
        return token;
    }

    // Compares the whole word, unlike range_of_word, which goes by the initial.
    bool take_if(std::string_view word) {
        const bool found = !tokens_.empty() && tokens_.front() == word;
        if (found) tokens_.pop_front();
        return found;
    }

    /// Turns "3-7" into "3", "TO", "7".
    std::string take_item_start() {
        std::string token = take();
        const auto ends = split_at_hyphen(token);
        // A token that reads as a number in full stays whole, even with a hyphen inside it.
        if (!ends || parse_real(token)) return token;
        // Pushed in reverse, so that TO comes out before the far end. With nothing after the
        // hyphen, the next token of the text becomes the end: "3- 7" reads as 3 TO 7.
        if (!ends->second.empty()) tokens_.emplace_front(ends->second);
        tokens_.push_front("TO");
        return std::string(ends->first);
    }

    double take_number_after(std::string_view word) {
        const std::string token = take();
        if (const std::optional<double> number = parse_real_or_missing(token)) return *number;
        throw Error(fmt::format("Expected a number after {}, but found \"{}\".", word, token));
    }

    // Without BY the caller's step applies, to FIRST and LAST as well as to TO.
    double take_step() { return take_if("BY") ? take_number_after("BY") : bounds_.step; }

    Range range_from(double first) {
        // A lone number is a range from itself to itself, so append_range handles both cases.
        if (!take_if("TO") && !take_if("-")) return {first, first};
        // Braced initializers are evaluated from left to right, which is why the end is taken
        // before BY is looked for.
        return {first, take_number_after("TO"), take_step()};
    }

    /// Nothing where the list ends.
    std::optional<Range> range_of_word(std::string_view word) {
        const char initial = initial_of(word);
        if (initial == '|') return std::nullopt;
        if (initial != 'F' && initial != 'L') return bounds_;
        const std::optional<double> count = parse_real_or_missing(take());
        // A word in place of the count ends the list just as | does, and a NOT is then without
        // effect: "5 FIRST x 7" gives only 5.
        if (!count) return std::nullopt;
        // The reach is the distance between the outermost values. Over 1..10, FIRST 3 BY 2 has
        // reach 4 and gives 1, 3, 5; LAST 2 BY 4 also has reach 4 and gives 6, 10.
        const double step = take_step(), reach = (*count - 1) * step;
        if (initial == 'F') return Range{bounds_.first, bounds_.first + reach, step};
        return Range{bounds_.last - reach, bounds_.last, step};
    }

    std::deque<std::string> tokens_;
    Range bounds_;
};

}  // namespace

template <class T>
tvec<T> ParseNumberList(std::string_view text, double low, double high, double step) {
    // Has to come before the reader, which would take the N for NOT and return the whole of
    // 1..high.
    if (EqualNoCase(trimmed_view(text), "NONE")) return {};
    // A step of 0 from the caller stands for 1, whereas BY 0 in the text makes a range empty.
    return list_of<T>(NumberListReader(text, {low, high, step == 0 ? 1 : step}).read());
}

template tivec ParseNumberList(std::string_view, double, double, double);
template tsvec ParseNumberList(std::string_view, double, double, double);
template tdvec ParseNumberList(std::string_view, double, double, double);

tivec ParseNumberListTivec(std::string_view text, int first, int last) {
    const Range bounds{static_cast<double>(first), static_cast<double>(last)};
    // Hyphens are replaced before the bounds are written in, so a negative bound keeps its sign,
    // but a typed minus always turns into TO.
    const std::string spelled_out = ReplaceAllNoCase(replace_all(text, "-", " TO "), "first", std::to_string(first));
    tdvec values;
    for (Tquickparser items(ReplaceAllNoCase(spelled_out, "last", std::to_string(last))); !items.bufferisempty();) {
        const std::string item = items.nextword();
        if (const std::optional<int> number = parse_integer(item)) {
            values.append(*number);
        } else if (EqualNoCase(item, "TO")) {
            // The start of the range is already the last value in the list, or 0 if the list is
            // empty, so "-3" at the start of a text gives 1, 2, 3.
            const double previous = values.isempty() ? 0 : values[values.n()];
            const double end = parse_integer(items.nextword()).value_or(previous);
            // Starts one past the previous value to avoid repeating it: "5 TO 2" has stored 5 and
            // adds 4, 3, 2. If no integer follows TO, the end equals the previous value and
            // nothing is added.
            if (end != previous) append_range(values, {end < previous ? previous - 1 : previous + 1, end}, bounds);
        } else if (EqualNoCase(item, "ALL") && last >= first) {
            // For bounds such as 1..0 the condition above keeps ALL from reaching append_range,
            // which would count down and give 1 and 0.
            append_range(values, bounds, bounds);
        }
    }
    tivec list = list_of<int>(values);
    if (list.isempty()) list.allocate(1);
    return list;
}

// "2-5" passes, but "-5" does not, its hyphen being a sign.
bool is_hyphen_range(std::string_view token) {
    const auto ends = split_at_hyphen(token);
    return ends && parse_real(ends->first) && parse_real(ends->second);
}

// Ranges are not expanded here: "2 TO 4" gives 2, 0, 4.
tivec ParseIntegerList(std::string_view text) {
    tivec list;
    for (const std::string& token : tokens_of(text)) list.append(StrToIntDefault(token, 0));
    return list;
}

// Marks the listed numbers and then filters 1..m in one pass. Repeats do no harm, and numbers
// outside 1..m are passed over before they could index the marks: 2, 2, 9 with m = 4 leaves 1, 3,
// 4.
tivec ComplementList(const tivec& list, int m) {
    tbvec listed(m);
    for (const int value : list) {
        if (value >= 1 && value <= m) listed[value] = true;
    }
    tivec others = one2n(m);
    delete_if(others, [&](int value) { return listed[value]; });
    return others;
}

}  // namespace kovalt
