#pragma once

#include <optional>

#include "editors/spreadsheet/spreadsheet_book.h"
#include "ui/form.h"

namespace kovalt {

/// "Symmetrize": made anew for each use, so its defaults come back every time.
class TssSymmetrizeDlg final : public ui::Form {
public:
    TssSymmetrizeDlg();

    SymmetrizeMethod method() const { return SymmetrizeMethod(Method.index()); }
    SymmetrizeMissing rule() const { return SymmetrizeMissing(MissingValues.index()); }

private:
    ui::RadioGroup Method{"Method", "Method", {"Maximum (Union)", "Minimum (Intersection)", "Average"}, 0};
    ui::RadioGroup MissingValues{"MissingValues", "Missing Values", {"Both missing", "Choose non-missing"}, 1};
};

/// "Dichotomize": OK refuses a cutoff that is no number, an empty one too, and stays open.
class TssDichotomizeDlg final : public ui::Form {
public:
    TssDichotomizeDlg();

    Comparison comparison() const { return Comparison(pOperator.index()); }
    double cutoff() const { return cutoff_; }

private:
    void validate() override;

    ui::ComboBox pOperator{
        "pOperator",
        "",
        {"Greater than", "Greater than or equal to", "Equal to", "Less than or equal to", "Less than"}};
    ui::Edit pCutoff{"pCutoff", "", "0"};
    double cutoff_ = 0;
};

/// The eighteen options of a sheet's grid, as a user may switch them.
inline constexpr int grid_option_count = 18;

/// "  Set Grid Options": kept for the run, its marks as the user left them (none at first).
class TSpreadsheetSetGridOptions final : public ui::Form {
public:
    TSpreadsheetSetGridOptions();

    std::vector<int> checked() const { return OptionsBox.checked_indices(); }

private:
    ui::CheckList OptionsBox;
};

}  // namespace kovalt
