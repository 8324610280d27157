/*
 * Marks the nodes whose value on one attribute stands in a chosen relation to a second argument,
 * and saves the marks as a one-column dataset of ones and zeros. The second argument is tried
 * first as a list of numbers and, failing that, as a reference to a line of a dataset. Both forms
 * are turned into a list of comparison values per node, so one loop does the selecting. run()
 * dereferences the parsed operator and therefore depends on validate() having accepted it.
 */
#include <fmt/format.h>

#include "base/comparison.h"
#include "base/number_text.h"
#include "base/parser.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/dissimilarities/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The defaults fill in whatever the text leaves out, so a dataset name alone refers to its first
// column.
struct AttributeReference {
    std::string dataset;
    std::string dimension = "Column";
    int k = 1;
};

/// Dataset, dimension word and number. Throws Error for a number that is no whole number.
AttributeReference split_reference(const std::string& text) {
    parser words(text);
    words.uppercase = false;
    AttributeReference reference{.dataset = words.nexttoken()};
    if (const std::string dimension = words.nexttoken(); !dimension.empty()) reference.dimension = dimension;
    if (const std::string number = words.nexttoken(); !number.empty()) {
        const std::optional<int> k = parse_integer(number);
        if (!k) throw Error("Not a valid integer: " + number);
        reference.k = *k;
    }
    return reference;
}

tsvec load_attribute(const AttributeReference& reference) {
    return load_line<float>(reference.dataset, line_from(reference.dimension), reference.k, Generation::older);
}

/// Values, when the text holds numbers and words for missing alone.
std::optional<std::vector<double>> listed_values(const std::string& text) {
    // One word that is neither a number nor a word for missing disqualifies the whole text. "52.5
    // 60" gives two values, while "7 COL 1" stops at COL and is left to be read as a dataset
    // reference. A text made up of numbers alone is thus always taken as values.
    parser words(text);
    std::vector<double> values;
    for (std::string word = words.nexttoken(); !word.empty(); word = words.nexttoken()) {
        const std::optional<double> value = parse_real_or_missing(word);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // An empty text is no list either, so the caller goes on to treat it as a reference.
    if (values.empty()) return std::nullopt;
    return values;
}

// Only the first two letters count: the first picks the relation and a T in second place makes it
// strict. "GT" is greater, whereas "GE" and a bare "G" are both greater or equal.
std::optional<Comparison> comparison_of(std::string_view op) {
    const char first = initial_of(op);
    const bool strict = op.size() > 1 && upper_case(op[1]) == 'T';
    switch (first) {
        case 'E': return Comparison::equal;
        case 'N': return Comparison::not_equal;
        case 'G': return strict ? Comparison::greater : Comparison::greater_or_equal;
        case 'L': return strict ? Comparison::less : Comparison::less_or_equal;
        default: return std::nullopt;
    }
}

class TSelectDlg final : public ui::Dialog {
public:
    TSelectDlg() : Dialog("Create Node Sets", 1230) {
        add(Argument1.hint("Enter <dataset> <dimension> <number>"), SMethod,
            Argument2.hint("Either enter <dataset> <dimension> <number> or enter a value (e.g., 52.5)"),
            OutputFn.hint("Enter name of file to contain set of actors that satisfy the criteria."));
        for (ui::InputDataset* argument : {&Argument1, &Argument2}) {
            // The quoted name followed by COL 1 supplies the three parts that split_reference()
            // takes apart. The pointer is captured by value because the loop variable is gone by
            // the time the user browses.
            argument->on_browse([argument] { argument->set_text(QuoteStr(argument->text()) + " COL 1"); });
        }
        OutputFn.notes_saved("Set of selected actors saved as dataset ");
        ask_again_after_error();
    }

private:
    void validate() override {
        if (!comparison_of(SMethod.text())) throw Error("ERROR: " + SMethod.text() + " is no relational operator.");
    }

    void run() override {
        const std::string op = UpperCaseStr(SMethod.text());
        const Comparison comparison = *comparison_of(op);
        logfile log("Create Node Sets");
        log.putstr("Criterion:", Argument1.text() + " " + op + " " + Argument2.text());
        ui::echo(log, OutputFn);
        log.lf();

        const AttributeReference criterion = split_reference(Argument1.text());
        const tsvec v = load_attribute(criterion);
        const int n = v.n();
        // Either the same values for every node, or each node's value of a second attribute.
        std::vector<std::vector<double>> against(n + 1);
        if (const std::optional<std::vector<double>> values = listed_values(Argument2.text())) {
            for (int j = 1; j <= n; ++j) against[j] = *values;
        } else {
            const AttributeReference second = split_reference(Argument2.text());
            const tsvec w = load_attribute(second);
            // A longer second vector is accepted and its surplus ignored. A shorter one would
            // leave the last nodes with nothing to be compared with, and the loop below would read
            // past its end.
            if (w.n() < n) throw Error("ERROR: " + second.dataset + " has fewer values than the criterion vector.");
            for (int j = 1; j <= n; ++j) against[j] = {w[j]};
        }

        tbmat selected(n, 1);
        if (criterion.dimension == "COL" || criterion.dimension == "ROW") {
            const tsmat header = load_header(criterion.dataset);
            selected.rdvn = criterion.dimension == "COL" ? header.rdvn : header.cdvn;
        }
        selected.cdvn = tstrvec({"Selected"});
        selected.title =
            left_chars(fmt::format("If \"{}\" {} \"{}\" then 1 else 0", Argument1.text(), op, Argument2.text()), 255);
        for (int j = 1; j <= n; ++j) {
            // A node with a missing value is never selected, whatever the operator.
            if (is_missing(v[j])) continue;
            for (const double c : against[j]) {
                // One satisfied comparison is enough, as no later value resets the mark. With GT
                // and the list "10 20", a node with value 15 is selected because it exceeds 10.
                // Missing entries in the list are passed over.
                if (!is_missing(c) && satisfies(v[j], comparison, c)) selected(j, 1) = 1;
            }
        }
        save_dataset(OutputFn.text(), selected, datatype::bytedt);
        display(log, selected, {.w = 9, .d = 0});
        OutputFn.saved(log);

        log.browse();
    }

    ui::InputDataset Argument1{"Argument1", "Variable 1:"};
    ui::EditableComboBox SMethod{"SMethod", "Relational operator:", {"LT", "LE", "EQ", "NEQ", "GE", "GT"}, "LT"};
    ui::InputDataset Argument2{"Argument2", "Variable 2:", "0"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "SELECTED"};
};

}  // namespace

void RunCreateNodeSets() {
    // The remembered dataset name is cleared once show() returns, whether or not a node set was
    // made.
    ui::show<TSelectDlg>();
    settings.LastDataset.clear();
}

}  // namespace kovalt
