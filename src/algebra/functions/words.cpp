/*
 * Holds two commands that save their result under call.output and report to the log on the way.
 * AlgCountWords cuts each line of a text file into words with split_words, tallies them and saves
 * the counts in one column, labelled by word. AlgConcentration takes one column of a dataset as
 * scores and saves the table that ConcentrationScores makes of them.
 */
#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/text_file.h"
#include "core/columns.h"
#include "numeric/clustering/concentration_scores.h"
#include "numeric/statistics/frequencies.h"
#include "report/matrix_printer.h"

namespace kovalt::algebra {
namespace {

// The comma is not listed, since it is what split_words turns these into.
constexpr std::string_view word_delimiters = ";!? \t";

/// Splits at commas, the other delimiters counting as commas. A part in double quotes is one word, without them.
std::vector<std::string> split_words(std::string line) {
    for (char& c : line) {
        if (word_delimiters.find(c) != std::string_view::npos) c = ',';
    }
    std::vector<std::string> words;
    std::size_t at = 0;
    // The comparison lets in the position just past the end, so "a," gives "a" and an empty word,
    // and an empty line gives one empty word.
    while (at <= line.size()) {
        std::string word;
        std::size_t end;
        // A quote opens a quoted word only at the start of a part; further on it is an ordinary
        // character.
        if (at < line.size() && line[at] == '"') {
            const std::size_t closing = line.find('"', at + 1);
            if (closing == std::string::npos) throw Error("parse " + line);
            word = line.substr(at + 1, closing - at - 1);
            end = line.find(',', closing + 1);
        } else {
            end = line.find(',', at);
            word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        }
        words.push_back(std::move(word));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return words;
}

}  // namespace

void AlgCountWords(Call& call) {
    TextReader file(call.required("Need the name of a text file."));
    tstringcounter counter;
    int lines = 0;
    while (const auto line = file.next_line()) {
        if (line->empty()) continue;
        ++lines;
        for (const std::string& word : split_words(std::string(*line))) {
            // Delimiters in a row leave empty parts: "a, b" becomes "a,,b", with one between the
            // two words.
            if (!word.empty()) counter.addcase(word);
        }
    }
    call.log.put(fmt::format("Number of lines read: {}", lines));
    const tfreq words = counter.sortbyfrequency();
    // This counts different words, not occurrences: "to be or to" gives 3.
    const int n = words.values().n();
    call.log.put(fmt::format("Number of words found: {}", n));
    if (n == 0) throw Refusal("ERROR: The file holds no words.");
    tsmat result(n, 1);
    for (int i = 1; i <= n; ++i) {
        result.rdvn.append(words.values()[i]);
        result(i, 1) = static_cast<float>(words.getfreq(i));
    }
    save_dataset(call.output, result);
}

void AlgConcentration(Call& call) {
    const std::string source = call.word();
    if (source.empty()) throw Refusal("ERROR: syntax is <outputmat> = CONCENT(<coreness> <column number>)");
    // Without a column number the first column is used.
    const int column = StrToIntDefault(call.word(), 1);
    const tsmat m = load_dataset(source);
    if (column < 1 || column > m.nc()) throw Error(fmt::format("{} has no column {}.", source, column));
    // A missing score is no score: it takes no part in the sums, the ranks or the core sizes.
    tdvec scores;
    for (int i = 1; i <= m.nr(); ++i) {
        const double score = m(i, column);
        call.log.put(FloatToStrPad(score, 0, 3));
        if (!is_missing(score)) scores.append(score);
    }
    call.log.put("");
    // The numbers are positions among the scores that were kept, not rows of the dataset. If row 2
    // of 4 is missing, row 3 has number 2.
    tivec order = one2n(scores.n());
    ConcentrationTable table = ConcentrationScores(scores, order);
    call.log.put("Gini coefficient: " + FloatToStrPad(table.gini, 0, 3));
    call.log.put("Heterogeneity: " + FloatToStrPad(table.heterogeneity, 0, 3));
    call.log.put("");
    display(call.log, table.scores);
    save_dataset(call.output, table.scores);
}

}  // namespace kovalt::algebra
