/*
 * Shows what each possible cutoff would do to a matrix and saves the dichotomy the user settles
 * on. Loading fills data_, and run_table lists every distinct value with its statistics in the
 * grid; another operator recalculates the list. A click on a row copies its value into the cutoff
 * field, and an edited cutoff moves the grid to its row by way of values_. Saving recodes a copy,
 * so the loaded matrix stays as it was and further cutoffs can be tried.
 */
#include <optional>

#include "base/number_text.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "datasetops/dichotomize/commands.h"
#include "datasetops/dichotomize/cutoff_table.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/pickers.h"
#include "ui/sortable_grid.h"

namespace kovalt {
namespace {

// For a square matrix, ignore and set_to_zero both keep the diagonal out of the table. They differ
// on saving: ignore leaves those cells unchanged, set_to_zero writes 0 into them.
enum class DiagonalCells { ignore, include, set_to_zero };

/// The table's columns after the row heading.
enum Column { data_value = 1, z_score, frequency, separation, ones, density };

class TDichotomizationApp final : public ui::Form {
public:
    TDichotomizationApp() : Form(" Dichotomization App") {
        add(row(LoadBtn, SaveBtn), row(column(CutoffValue, CutoffOperator, Diagonal), group("Statistics", Memo1)),
            grid1, inputfn, outputfn);
        OKBtn.set_caption("Done");
        CancelBtn.set_visible(false);
        // The two name fields are never seen; they carry the dataset names from load to save.
        inputfn.set_visible(false);
        outputfn.set_visible(false);
        Memo1.set_read_only(true);
        inputfn.on_change([this] { outputfn.set_text(BaseFileName(inputfn.text()) + "-dich"); });
        LoadBtn.on_click([this] { load(); });
        SaveBtn.on_click([this] { save(); });
        CutoffOperator.on_change([this] { run_table(); });
        CutoffValue.on_change([this] { select_value_row(); });
        grid1.on_click([this] {
            // Data rows start at 1, so a click on the heading row leaves the cutoff alone.
            if (grid1.current_row() > 0) CutoffValue.set_text(grid1.table().getvalue(data_value, grid1.current_row()));
        });
    }

private:
    /// Each showing starts from an empty table; the matrix goes when the form closes.
    void activate() override {
        clear_table();
        grid1.set_current(1, data_value);
    }
    void closed() override {
        data_ = tsmatds();
        // Cleared along with the matrix, so that a typed cutoff finds no rows of a dataset that is
        // gone.
        values_.clear();
    }

    Comparison comparison() const {
        // The list is matched to the radio items by position and must keep their order. "Not
        // equal" is not offered here.
        return CutoffOperator.as_one_of({Comparison::greater, Comparison::greater_or_equal, Comparison::equal,
                                         Comparison::less_or_equal, Comparison::less});
    }

    // The diagonal choice counts only for square matrices. With it ignored, a 4 by 4 matrix offers
    // 12 cells, while a 4 by 5 matrix offers all 20.
    bool is_included(int i, int j) const {
        return data_.nr() != data_.nc() || i != j || Diagonal.as<DiagonalCells>() == DiagonalCells::include;
    }

    void clear_table() {
        tstringdb& table = grid1.table();
        // One heading row and one blank row; one column for the row number and six for the
        // statistics.
        table.setrowcount(2);
        table.setcolcount(7);
        const char* titles[] = {"Data Value", "Z-Score", "Frequency", "Separation", "Num. of 1s", "Density"};
        for (int c = data_value; c <= density; ++c) {
            table.setvarname(c, titles[c - 1]);
            table.setempty(c, 1);
        }
        grid1.refresh();
    }

    void load() {
        const std::optional<std::string> picked = ui::pick_dataset();
        // Cancelling the picker keeps the current matrix and its table.
        if (!picked) return;
        inputfn.set_text(picked_dataset_name(*picked));
        data_ = load_dataset(inputfn.text());
        // Remembered so that save can write the result in the data type of the input.
        dt_ = ReadHeaderDatatype(inputfn.text());
        run_table();
    }

    void run_table() {
        // Missing cells are dropped here because cutoff_table expects none among its values.
        std::vector<double> values;
        for (int i = 1; i <= data_.nr(); ++i)
            for (int j = 1; j <= data_.nc(); ++j)
                if (!is_missing(data_(i, j)) && is_included(i, j)) values.push_back(data_(i, j));
        const CutoffTable cutoffs = cutoff_table(values, comparison());
        const tstatsrec& s = cutoffs.statistics;
        if (!std::ranges::all_of(values, [](double x) { return x == std::trunc(x); })) Memo1.clear();
        for (const auto& [label, value] :
             {std::pair{"Avg = ", s.mean}, {"SD  = ", s.sd}, {"Min = ", s.min}, {"Max = ", s.max}, {"N   = ", s.n}})
            Memo1.add_line(label + FloatToStrPad(value, 0, 3));

        tstringdb& table = grid1.table();
        // The extra row holds the headings: 5 distinct values need 6 rows.
        table.setrowcount(static_cast<int>(cutoffs.rows.size()) + 1);
        const auto put = [&](int c, int r, double x) {
            // A statistic without a value shows as an empty cell.
            table.setvalue(c, r, is_missing(x) ? std::string() : FloatToStr(x));
        };
        for (int r = 1; const CutoffRow& row : cutoffs.rows) {
            table.setvalue(0, r, std::to_string(r));
            put(data_value, r, row.value);
            put(z_score, r, row.z);
            put(frequency, r, row.frequency);
            put(separation, r, row.separation);
            put(ones, r, row.ones);
            put(density, r, row.density);
            ++r;
        }
        grid1.refresh();
        // The vector is given away only now, after the table has been computed from it. Sorting
        // has to precede unique, which removes only neighbouring duplicates: 3, 1, 3, 2 becomes 1,
        // 2, 3, and the value at position r - 1 belongs to row r as first listed.
        values_ = std::move(values);
        std::ranges::sort(values_);
        values_.erase(std::unique(values_.begin(), values_.end()), values_.end());
    }

    /// The row of a typed value as the table first lists it, ascending.
    void select_value_row() {
        // Text that is no number, as during typing, leaves the selection where it is.
        const std::optional<double> value = parse_real(CutoffValue.text());
        if (!value) return;
        // The cells were single precision before they were widened, so the typed value takes the
        // same route. The double 0.1 would not equal a cell holding 0.1, which widens to about
        // 0.1000000015.
        const auto at = std::ranges::find(values_, static_cast<double>(static_cast<float>(*value)));
        if (at != values_.end()) grid1.set_current(static_cast<int>(at - values_.begin()) + 1, data_value);
    }

    void save() {
        const std::optional<double> cut = parse_real(CutoffValue.text());
        // Tested before the file dialog, so that no name is asked for without a usable cutoff.
        if (!cut) throw Error(fmt::format("{} is not a cutoff value.", CutoffValue.text()));
        const auto picked = ui::pick_file_to_save(
            {.filter = std::string(ui::dataset_filter), .default_extension = ".##h", .name = outputfn.text()});
        if (!picked) return;
        outputfn.set_text(picked_dataset_name(picked->path));
        // The recoding below works in place; on a copy it leaves data_ ready for another cutoff.
        tsmat copy = data_;
        // The result is saved as a single matrix, however many the input dataset has.
        copy.setnm(1);
        const auto diagonal = Diagonal.as<DiagonalCells>();
        // Only the include choice puts the diagonal under the same rule as the other cells.
        // Otherwise it passes through unchanged, and the zeros, if chosen, are written afterwards.
        dichotomize(copy, {.comparison = comparison(),
                           .cutoff = *cut,
                           .diagonal = diagonal == DiagonalCells::include ? DiagonalValue::like_others
                                                                          : DiagonalValue::unchanged});
        // Missing cells on the diagonal become 0 too.
        if (diagonal == DiagonalCells::set_to_zero) setdiagonal(copy, 0);
        save_dataset(outputfn.text(), copy, dt_);
    }

    tsmatds data_;
    datatype dt_ = datatype::singledt;
    /// The distinct values, ascending.
    std::vector<double> values_;

    ui::Button LoadBtn{"LoadBtn", "Load"};
    ui::Button SaveBtn{"SaveBtn", "Save"};
    ui::Edit CutoffValue{"CutoffValue", "Cutoff value:"};
    ui::RadioGroup CutoffOperator{"CutoffOperator",
                                  "Cutoff operator:",
                                  {"GT - Greater than", "GE - Greater than or equal to", "EQ - Equal to",
                                   "LE - Less than or equal to", "LT - Less than"},
                                  1};
    ui::RadioGroup Diagonal{"Diagonal", "For square matrices",
                            ui::items_for<DiagonalCells>("Ignore diagonal", "Include diagonal", "Set diagonal to 0"),
                            2};
    ui::Memo Memo1{"Memo1"};
    ui::SortableGrid grid1{"grid1"};
    ui::Edit inputfn{"inputfn", "", "inputfn"};
    ui::Edit outputfn{"outputfn", "", "inputfn"};
};

}  // namespace

void ShowInteractiveDichotomization() { ui::show<TDichotomizationApp>(); }

}  // namespace kovalt
