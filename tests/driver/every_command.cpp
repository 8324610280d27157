/*
 * Supplies what a test needs to run commands on odd datasets: the datasets themselves, their files
 * in the current folder, and the scripts that name them. scripts_for first has fields_of open the
 * command's form, while an event filter on the application notes the dataset fields as the dialog
 * is shown, and then writes scripts around those fields. The scripts name the datasets "odd" and
 * "sound", which AwkwardDataset::write and write_sound put on disk. Both event filters work just
 * as long as the object that owns them lives.
 */
#include "driver/every_command.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include <fmt/format.h>

#include "platform/paths.h"
#include "support/sandbox.h"
#include "support/stored_bytes.h"
#include "ui/widgets.h"

namespace kovalt::test {
namespace {

const Rows five_nodes{{0, 1, 2, 0, 0}, {1, 0, 1, 0, 0}, {0, 1, 0, 3, 0}, {0, 0, 1, 0, 1}, {1, 0, 0, 1, 0}};
const Labelled five_names{{"Ada", "Bo", "Cy", "Di", "Eli"}};
const Rows extremes{{0, -1, 3e36, 0.5}, {NAN, 9, 1e-30, 0}, {INFINITY, 0, 0, -3e36}, {1, -INFINITY, 7e9, 0}};

/// The five-node network with each of its ties at `value`.
Rows ties_at(double value) {
    // Cells of 0 stay 0, so the pattern of ties is kept: at 5e7 the first row becomes 0, 5e7, 5e7,
    // 0, 0.
    Rows rows = five_nodes;
    for (auto& row : rows)
        std::ranges::replace_if(
            row, [](double x) { return x != 0; }, value);
    return rows;
}

/// Ties at the ends of what a 16-bit cell holds.
const Rows short_limits{{0, 32767, -32768, 0, 0},
                        {32767, 0, 32767, 0, 0},
                        {0, -32768, 0, 32767, 0},
                        {0, 0, 32767, 0, -32768},
                        {32767, 0, 0, -32768, 0}};

/// The five-node network in double cells beyond the single range, one of them of 1E300, the rest at the ends of
/// what a double holds.
const Rows beyond_singles = [] {
    constexpr double largest = std::numeric_limits<double>::max();
    // This runs while the constants of the file are being initialised, in the order of their
    // definitions, so five_nodes has to stay above it.
    Rows rows = ties_at(largest);
    rows[1][0] = rows[3][4] = -largest;
    rows[2][3] = 1e300;
    return rows;
}();

std::string caption_of(const QWidget& field, const QObject& form) {
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() == &field) return ui::from_qt(label->text());
    }
    return {};
}

/// Finds the dataset fields of the forms shown while it lives.
class FieldWatcher final : public QObject {
public:
    FieldWatcher() { qApp->installEventFilter(this); }

    FormFields fields;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !qobject_cast<QDialog*>(watched)) return false;
        for (const QWidget* field : watched->findChildren<QWidget*>()) {
            // isHidden is true just for a widget that is hidden itself, so a field on a tab behind
            // the front one still counts, which isVisible would leave out.
            if (field->isHidden() || !field->isEnabled()) continue;
            const std::string name = ui::from_qt(field->objectName());
            const auto* edit = qobject_cast<const QLineEdit*>(field);
            if (field->property(ui::names_input_dataset).toBool())
                fields.inputs.push_back({name, caption_of(*field, *watched), !edit});
            // An output that the form has already given a name is not recorded, and the scripts
            // then leave that name as it is.
            if (field->property(ui::names_output_dataset).toBool() && edit->text().isEmpty())
                fields.unnamed_outputs.push_back(name);
        }
        return false;
    }
};

}  // namespace

void AwkwardDataset::write() const {
    if (stored_as != datatype::nodt) {
        // Saved as cells of 0, whose bytes then give way to cells that no save would write.
        const Rows& cells = matrices.at(0);
        // This save comes first because it also lays down the rest of the dataset; the write below
        // then replaces the cells in "odd.##d", row after row, with as many values of the type
        // announced here.
        write_dataset("odd", tsmat(static_cast<int>(cells.size()), static_cast<int>(cells.at(0).size())), labels,
                      stored_as);
        std::vector<double> row_after_row;
        for (const auto& row : cells) row_after_row.insert(row_after_row.end(), row.begin(), row.end());
        if (stored_as == datatype::doubledt) return write_bytes("odd.##d", stored(row_after_row));
        return write_bytes("odd.##d", stored(std::vector<float>(row_after_row.begin(), row_after_row.end())));
    }
    std::vector<tsmat> stack;
    for (const Rows& cells : matrices) {
        stack.push_back(matrix_of(cells));
        // A matrix without rows cannot tell how many columns it has, so the count comes from the
        // member: "NoRows" becomes 0 by 5.
        if (cells.empty()) stack.back().allocsize(0, columns);
    }
    if (!stack.empty()) write_matrices("odd", stack, labels);
    // Cutting has to follow the save, since resize_file throws if the file does not exist.
    // "Absent" has no matrices and no file to cut, so nothing is written for it.
    if (cut_file) std::filesystem::resize_file(cut_file, 30);
}

bool AwkwardDataset::has_nan() const { return holds_nan(matrices); }

void PrintTo(const AwkwardDataset& dataset, std::ostream* out) { *out << dataset.name; }

const std::vector<AwkwardDataset>& awkward_datasets() {
    // Built at the first call and kept until the program ends, so references to its elements stay
    // valid. An entry that needs a late member, such as stored_as, has to fill the ones before it
    // with their defaults, nullptr and 0.
    static const std::vector<AwkwardDataset> datasets{
        {"Absent"},
        {"TruncatedHeader", {five_nodes}, five_names, "odd.##h"},
        {"TruncatedData", {five_nodes}, five_names, "odd.##d"},
        {"OneNode", {Rows{{0}}}, {{"Ada"}}},
        {"TwoNodes", {Rows{{0, 1}, {1, 0}}}, {{"Ada", "Bo"}}},
        {"NoTies", {Rows(5, {0, 0, 0, 0, 0})}, five_names},
        {"AllMissing", {Rows(5, {NA, NA, NA, NA, NA})}, five_names},
        {"Wide", {Rows{five_nodes[0], five_nodes[1]}}},
        {"Tall", {Rows(5, {1, 2})}},
        {"SeveralMatrices", {five_nodes, Rows(5, {1, 1, 0, 1, 1}), five_nodes}, five_names},
        {"Unlabelled", {five_nodes}},
        {"NonLatinLabels", {five_nodes}, {{"Ζωή", "Юрий", "美咲", "نور", "𠮷田"}}},
        {"ExtremeValues", {extremes}, {}, nullptr, 0, datatype::singledt},
        {"NoRowsNoColumns", {Rows{}}},
        {"NoRows", {Rows{}}, {.columns = five_names.rows}, nullptr, 5},
        {"NoColumns", {Rows(5)}, five_names},
        {"OneRowNoColumns", {Rows(1)}, {{"Ada"}}},
        {"OneColumnNoRows", {Rows{}}, {}, nullptr, 1},
        {"ThreeRowsNoColumns", {Rows(3)}},
        {"ThreeEmptyMatrices", {Rows{}, Rows{}, Rows{}}},
        {"TwoMatricesNoRows", {Rows{}, Rows{}}, {.matrices = {"Work", "Play"}}, nullptr, 5},
        // One node, where every division by n - 1 has nothing to divide by: with a tie to itself, and as a stack.
        {"OneNodeSelfTie", {Rows{{1}}}, {{"Ada"}}},
        {"OneNodeStack", {Rows{{0}}, Rows{{1}}, Rows{{2}}}, {.rows = {"Ada"}, .matrices = {"None", "Self", "Double"}}},
        // Ties beyond what a count of ints may add up, and beyond and at what 32-bit and 16-bit cells hold.
        {"TiesOf5e7", {ties_at(5e7)}, five_names},
        {"TiesOf2e9", {ties_at(2e9)}, five_names},
        {"TiesOf3e9", {ties_at(3e9)}, five_names},
        {"SixteenBitLimits", {short_limits}, five_names},
        // Ties whose products, sums of squares or powers leave the single range, or that lie below its normal numbers,
        // and double cells that no single holds, which load as missing.
        {"TiesOf1e30", {ties_at(1e30)}, five_names},
        {"TiesOfMinus1e30", {ties_at(-1e30)}, five_names},
        {"TiesOf3e36", {ties_at(3e36)}, five_names},
        {"TiesOfMinus3e36", {ties_at(-3e36)}, five_names},
        {"TiesOfMinus3e38", {ties_at(-3e38)}, five_names},
        {"TiesOf1eMinus40", {ties_at(1e-40)}, five_names},
        {"DoubleCellsBeyondSingles", {beyond_singles}, five_names, nullptr, 0, datatype::doubledt},
    };
    return datasets;
}

void write_sound() { write_dataset("sound", five_nodes, five_names); }

bool may_run(const ListedCommand& row) {
    // Rows without an action have nothing to run. Exit is told by its icon, so it is left out
    // wherever it stands in the menus.
    return row.command->action && !row.path.starts_with("File >") && row.command->icon != Icon::exit;
}

Files files_here() {
    Files files;
    // Whole contents are kept, so comparing two of these maps shows files that were added, removed
    // or altered in between.
    for (const std::string& name : files_in(".")) files[name] = read_bytes(name);
    return files;
}

class FormCounter::Filter final : public QObject {
public:
    Filter() { qApp->installEventFilter(this); }
    int shown = 0;

private:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QDialog*>(watched)) ++shown;
        return false;
    }
};

FormCounter::FormCounter() : filter_(std::make_unique<Filter>()) {}
// Defined here because unique_ptr needs the complete Filter to delete it, and the header just
// declares that class.
FormCounter::~FormCounter() = default;
int FormCounter::shown() const { return filter_->shown; }

FormFields EveryCommandTest::fields_of(std::string_view handler, std::string_view opening) {
    // The watcher has to exist before the script plays, or it would miss the form being shown. The
    // opening is joined directly to the word "command", so unless empty it has to end with a line
    // break.
    FieldWatcher form;
    play(fmt::format("{}command {}\n", opening, handler));
    return form.fields;
}

Texts EveryCommandTest::scripts_for(std::string_view handler, std::string_view opening) {
    const FormFields form = fields_of(handler, opening);
    const std::string command = fmt::format("{}command {}\n", opening, handler);
    const int count = std::ssize(form.inputs);
    Texts scripts;
    // The extra round, in which all inputs are odd, is added from two inputs on, as with one it
    // would repeat the first script. No inputs give no scripts, one gives one, three give four.
    for (int awkward = 0; awkward < count + (count > 1); ++awkward) {
        std::string script = command;
        for (const std::string& output : form.unnamed_outputs) script += fmt::format("set {0} = {0}\n", output);
        for (int i = 0; const auto& [input, caption, is_list] : form.inputs) {
            // For a single input a and a list b, the rounds give a = odd with b = sound|sound,
            // then a = sound with b = odd|sound, then a = odd with b = odd|sound.
            const bool odd = i++ == awkward || awkward == count;
            script += fmt::format("set {} = {}{}\n", input, odd ? "odd" : "sound", is_list ? "|sound" : "");
        }
        scripts.push_back(script + "ok\n");
    }
    return scripts;
}

}  // namespace kovalt::test
