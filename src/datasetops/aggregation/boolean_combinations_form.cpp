/*
 * Builds a dataset cell by cell from up to three conditions on other datasets, each comparing a
 * cell with a cutoff. The run method gathers the ticked conditions, parses the then and else
 * values, checks the sizes and goes through the matrices one at a time. For each cell the outcomes
 * are joined from left to right, and the final one picks the then value, the else value or a
 * missing cell.
 */
#include <array>
#include <optional>

#include "base/comparison.h"
#include "base/number_text.h"
#include "core/cell_conversion.h"
#include "dataset/dataset.h"
#include "datasetops/aggregation/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// A condition on a missing cell is unknown, and so is a combination that its known side does not settle.
enum class Truth { no, yes, unknown };

// In the order of the items of pBoolean1 and pBoolean2, so that their index converts directly: 0
// ignores the right side, 1 is AND, 2 is OR.
enum class Connective { none, and_, or_ };

// An unknown side matters only if the other does not decide: no AND unknown is no and yes OR
// unknown is yes, but yes AND unknown and no OR unknown stay unknown.
Truth join(Truth left, Connective connective, Truth right) {
    switch (connective) {
        case Connective::none: return left;
        case Connective::and_:
            if (left == Truth::no || right == Truth::no) return Truth::no;
            return left == Truth::yes && right == Truth::yes ? Truth::yes : Truth::unknown;
        case Connective::or_:
            if (left == Truth::yes || right == Truth::yes) return Truth::yes;
            return left == Truth::no && right == Truth::no ? Truth::no : Truth::unknown;
    }
    return left;
}

struct Condition {
    // Starts with the header only; run loads matrix k into it before calling at.
    tsmatds data;
    Comparison comparison;
    float value;
    Connective before;

    Truth at(int i, int j) const {
        const float cell = data(i, j);
        // Has to come before the comparison, which would otherwise turn the missing code into a
        // yes or a no.
        if (is_missing(cell)) return Truth::unknown;
        return satisfies(cell, comparison, value) ? Truth::yes : Truth::no;
    }
};

class Tbetweendatasetcombinationsdlg final : public ui::Form {
public:
    Tbetweendatasetcombinationsdlg() : Form("Boolean Combinations Between Datasets ") {
        add(group("If ...", Note, row(pCondition1, pRelation1, pOperator1, pValue1), pBoolean1,
                  row(pCondition2, pRelation2, poperator2, pvalue2), pBoolean2,
                  row(pCondition3, pRelation3, pOperator3, pValue3)),
            group("Then ...", row(Outputfn, Equals1, pThenValue), row(Else, Equals2, pElseValue)));
        for (const Slot& slot : slots()) {
            // The slot is captured by value. Its references lead to members of the form, so they
            // outlive the loop variable.
            slot.dataset.on_change([slot] {
                slot.ticked.set_checked(true);
                // An operator still on its heading moves to the first real one, ">", so that
                // choosing a dataset is enough to pass validate.
                if (slot.op.index() <= 0) slot.op.set_index(1);
                if (slot.value.text() == "Value") slot.value.set_text("0");
            });
            slot.dataset.on_click([slot] {
                if (slot.dataset.text() == "Dataset name") slot.dataset.set_text("");
            });
        }
    }

private:
    struct Slot {
        ui::CheckBox& ticked;
        ui::InputDataset& dataset;
        ui::ComboBox& op;
        ui::Edit& value;
        // The box that joins this condition to the ones above it; null for the first.
        const ui::ComboBox* before;
    };

    std::array<Slot, 3> slots() {
        return {Slot{pCondition1, pRelation1, pOperator1, pValue1, nullptr},
                Slot{pCondition2, pRelation2, poperator2, pvalue2, &pBoolean1},
                Slot{pCondition3, pRelation3, pOperator3, pValue3, &pBoolean2}};
    }

    void validate() override {
        for (const Slot& slot : slots()) {
            // Item 0 is the heading "Operator" and no comparison. Lines that are not ticked are
            // not checked.
            if (slot.ticked.checked() && slot.op.index() <= 0) throw Error("Unrecognized operator.");
        }
    }

    void run() override {
        logfile log("Boolean Combinations");
        const std::string output = OutputPath(Outputfn.text());
        std::vector<Condition> conditions;
        // Room for the three slots, so that adding a condition never moves the ones already
        // loaded.
        conditions.reserve(3);
        for (const Slot& slot : slots()) {
            if (!slot.ticked.checked()) continue;
            Condition& condition = conditions.emplace_back();
            condition.data.loadhdr(slot.dataset.text());
            // The heading takes index 0, so ">" at index 1 becomes the first Comparison. The items
            // must keep the order of that type.
            condition.comparison = static_cast<Comparison>(slot.op.index() - 1);
            // The first ticked condition has nothing before it to join.
            condition.before = conditions.size() == 1 || !slot.before
                                   ? Connective::none
                                   : static_cast<Connective>(std::max(slot.before->index(), 0));
        }
        if (conditions.empty()) {
            cancel();
            return;
        }
        const std::optional<double> then_value = StrToFloatChecked(pThenValue.text());
        if (!then_value) return;
        // A number or a missing value is tried first, so a dataset whose name reads as a number is
        // not reached.
        std::optional<double> else_value = parse_real_or_missing(pElseValue.text());
        tsmatds else_data;
        if (!else_value) {
            if (!HeaderFileExists(pElseValue.text()))
                throw Error(fmt::format("The else value {} is neither a number nor a dataset.", pElseValue.text()));
            else_data.load(pElseValue.text());
        }
        std::size_t c = 0;
        for (const Slot& slot : slots()) {
            if (!slot.ticked.checked()) continue;
            const std::optional<double> value = parse_real(slot.value.text());
            if (!value) throw Error("Incorrect value: " + slot.value.text());
            conditions[c++].value = cutoff_for<float>(*value);
        }
        const tsmatds& first = conditions.front().data;
        const auto same_size = [&](const tmat& m, bool matrices) {
            return m.nr() == first.nr() && m.nc() == first.nc() && (!matrices || m.nm() == first.nm());
        };
        for (const Condition& condition : conditions) {
            if (!same_size(condition.data, true)) throw Error("ERROR: datasets are not the same size.");
        }
        // Only rows and columns have to agree here, because the else dataset is loaded once and
        // its cells serve every matrix of the output.
        if (!else_value && !same_size(else_data, false)) throw Error("ERROR: datasets are not the same size.");

        tsmat out;
        out.copydef(first);
        out.allocsize(first.nr(), first.nc());
        DatasetWriter writer(output);
        for (int k = 1; k <= first.nm(); ++k) {
            checkpoint(k, first.nm());
            for (Condition& condition : conditions) condition.data.loaddat(k);
            for (int i = 1; i <= out.nr(); ++i) {
                for (int j = 1; j <= out.nc(); ++j) {
                    Truth r = Truth::no;
                    // The first condition starts the chain, and the others join it strictly in
                    // order, without precedence for AND: yes OR yes AND no is (yes OR yes) AND no,
                    // which gives no.
                    for (const Condition& condition : conditions)
                        r = &condition == &conditions.front() ? condition.at(i, j)
                                                              : join(r, condition.before, condition.at(i, j));
                    if (r == Truth::yes) {
                        out(i, j) = to_cell<float>(*then_value);
                    } else if (r == Truth::unknown) {
                        out(i, j) = missing_as<float>;
                    } else {
                        out(i, j) = else_value ? to_cell<float>(*else_value) : else_data(i, j);
                    }
                }
            }
            // The same matrix is filled again in the next round, so it is written and listed
            // before that.
            writer.append(out);
            print_unless_large(log, out, {Measured::rows_or_columns, AtLimit::is_large}, {},
                               [&] { DisplayMatrix(log, out, {.w = 0, .d = 2}); });
        }
        writer.finish(first);
        log.browse();
    }

    ui::Label Note{"Note", "Note: Expressions evaluated in the order they are given."};
    ui::CheckBox pCondition1{"pCondition1", ""};
    ui::CheckBox pCondition2{"pCondition2", ""};
    ui::CheckBox pCondition3{"pCondition3", ""};
    ui::InputDataset pRelation1{"pRelation1", "", "Dataset name"};
    ui::InputDataset pRelation2{"pRelation2", "", "Dataset name"};
    ui::InputDataset pRelation3{"pRelation3", "", "Dataset name"};
    ui::ComboBox pOperator1{"pOperator1", "", {"Operator", ">", ">=", "=", "<=", "<"}};
    ui::ComboBox poperator2{"poperator2", "", {"Operator", ">", ">=", "=", "<=", "<"}};
    ui::ComboBox pOperator3{"pOperator3", "", {"Operator", ">", ">=", "=", "<=", "<"}};
    ui::Edit pValue1{"pValue1", "", "Value"};
    ui::Edit pvalue2{"pvalue2", "", "Value"};
    ui::Edit pValue3{"pValue3", "", "Value"};
    ui::ComboBox pBoolean1{"pBoolean1", "", {"Boolean:", "AND", "OR"}, 1};
    ui::ComboBox pBoolean2{"pBoolean2", "", {"Boolean:", "AND", "OR"}, 1};
    ui::OutputDataset Outputfn{"Outputfn", "", "BooleanCombo"};
    ui::Label Equals1{"Equals1", "="};
    ui::Edit pThenValue{"pThenValue", "", "1"};
    ui::Label Else{"Else", "Else"};
    ui::Label Equals2{"Equals2", "="};
    ui::Edit pElseValue{"pElseValue", "", "0"};
};

}  // namespace

void ShowBooleanCombinations() { ui::show<Tbetweendatasetcombinationsdlg>(); }

}  // namespace kovalt
