/*
 * Decides whether a text is a number list or a reference to a line of a dataset, and gets the
 * values accordingly. LeadingTokens looks at the first three tokens for that decision; number
 * lists are then parsed again from the whole text. References go through load_reference, which
 * completes the short form, and load_named_line, which loads. For selections, selection_from
 * finally tells masks from positions.
 */
#include "dataset/selection_texts.h"

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/parser.h"
#include "base/strings.h"
#include "dataset/vector_datasets.h"
#include "platform/error.h"
#include "storage/dataset_files.h"

namespace kovalt {
namespace {

// Tokens that the text lacks stay empty, which the callers test for.
struct LeadingTokens {
    explicit LeadingTokens(std::string_view text) {
        parser tokens{std::string(text)};
        tokens.standalone = "|";  // A slash is part of a path.
        for (std::string* token : {&first, &second, &third}) *token = tokens.nexttoken();
    }

    std::string first, second, third;
};

/// "2-5" and "2024/net" do so only if no dataset has that name.
bool starts_number_list(const std::string& token) {
    const std::string start = StripSwitch(token);
    const bool is_item = MatchKeywords(start, "@all|@first|@last|@none") || parse_integer(start);
    // A plain 7 or ALL is a list without any look at the files; they are consulted only for a
    // token with a switch or a hyphen.
    if (is_item && start == token) return true;
    return (is_item || is_hyphen_range(start)) && !files_to_read(token);
}

/// The form "name word k".
template <class T>
tvec<T> load_named_line(const LeadingTokens& tokens, Generation generation) {
    const std::optional<int> k = parse_integer(tokens.third);
    if (!k) throw Error(fmt::format("Expected ROW, COLUMN or DIAGONAL and a number after \"{}\".", tokens.first));
    return load_line<T>(tokens.first, line_from(tokens.second), *k, generation);
}

/// That, or "name k": a row to the older generation and a column to the newer, which takes a k below 1 for 1.
template <class T>
tvec<T> load_reference(LeadingTokens tokens, Generation generation) {
    if (parse_integer(tokens.second)) {
        // The number moves to third place and the implied word takes its old one: "net 3" becomes
        // net ROW 3 or net COLUMN 3.
        tokens.third = std::exchange(tokens.second, generation == Generation::older ? "ROW" : "COLUMN");
    }
    // A third token that is no number defaults to 1 here, so it is left alone and load_named_line
    // rejects it.
    if (generation == Generation::newer && StrToIntDefault(tokens.third, 1) < 1) tokens.third = "1";
    return load_named_line<T>(tokens, generation);
}

template <class Predicate>
tdsl positions_where(const tivec& values, Predicate holds) {
    tivec positions = one2n(values.n());
    delete_if(positions, [&](int j) { return !holds(values[j]); });
    return positions;
}

tdsl selection_from(const tivec& values) {
    // The values 0 1 1 0 are a mask and select 2 and 3, while 3 1 2 are kept as positions in that
    // order. All ones select everything instead of position 1 over and over.
    const bool is_mask = values.contains(0) || std::ranges::count(values, 1) == values.n();
    return is_mask ? positions_where(values, is_tie<int>) : tdsl(values);
}

}  // namespace

tdsl ParseSelectionList(std::string_view text, int n) {
    const LeadingTokens tokens(text);
    if (starts_number_list(tokens.first)) return ParseNumberList(text, 1, n);
    return selection_from(load_reference<int>(tokens, Generation::older));
}

tivec ParseSelectionWithin(std::string_view text, int n, std::string_view plural) {
    tivec listed = ParseSelectionList(text, n);
    require_within(listed, n, plural);
    return listed;
}

tdsl ParseSelectionListTdsl(std::string_view text, int n) {
    const LeadingTokens tokens(text);
    if (starts_number_list(tokens.first)) return ParseNumberListTivec(text, 1, n);
    return selection_from(load_reference<int>(tokens, Generation::newer));
}

template <class T>
tvec<T> ParseValueList(std::string_view text, int n) {
    const LeadingTokens tokens(text);
    // The number grammar takes IDENTITY, like other words it does not know, for the whole of 1..n.
    if (tokens.first == "IDENTITY" || starts_number_list(tokens.first)) return ParseNumberList<T>(text, 1, n);
    return load_reference<T>(tokens, Generation::older);
}

template <class T>
tvec<T> ParseDatasetVector(std::string_view text) {
    const LeadingTokens tokens(text);
    // The short form "name k" is not completed here: with two tokens there is no third to read as
    // a number, and load_named_line throws.
    if (tokens.second.empty()) return load_line<T>(tokens.first, Line::column, 1, Generation::older);
    return load_named_line<T>(tokens, Generation::older);
}

#define KOVALT_INSTANTIATE(T)                               \
    template tvec<T> ParseValueList(std::string_view, int); \
    template tvec<T> ParseDatasetVector(std::string_view);
KOVALT_INSTANTIATE(int)
KOVALT_INSTANTIATE(float)
KOVALT_INSTANTIATE(double)

tivec ParseIntegerVector(std::string_view text) {
    const LeadingTokens tokens(text);
    if (parse_integer(tokens.first)) return ParseIntegerList(text);
    // Only "name k" with k of 0 or more is completed, so "net 0" reads column 1. In "net COL 0"
    // the 0 is passed on as it is.
    if (StrToIntDefault(tokens.second, -1) >= 0) return load_reference<int>(tokens, Generation::newer);
    return load_named_line<int>(tokens, Generation::newer);
}

DatasetReference SplitDatasetReference(std::string_view text) {
    const LeadingTokens tokens(text);
    // The lower-case default lets a caller tell an absent word from a typed COLUMN.
    return {tokens.first, tokens.second.empty() ? 'c' : tokens.second.front(), StrToIntDefault(tokens.third, 1)};
}

tdsl SelectionFromFlags(const tivec& flags) {
    // Only an exact 1 counts: the flags 1 0 2 1 select 1 and 4.
    return positions_where(flags, [](int flag) { return flag == 1; });
}

void require_within(const tivec& positions, int size, std::string_view plural) {
    for (const int position : positions) {
        if (position < 1 || position > size)
            throw Error(
                fmt::format("ERROR: The list of {0} names {1}, but there are {2} {0}.", plural, position, size));
    }
}

}  // namespace kovalt
