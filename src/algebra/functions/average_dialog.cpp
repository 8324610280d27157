/*
 * Decides from the first argument whether an average runs within one dataset or across several,
 * asks the user where that argument is ambiguous, and hands the same call to the matching entry of
 * the function table.
 */
#include "algebra/function_table.h"
#include "algebra/functions/functions.h"
#include "base/strings.h"
#include "platform/error.h"
#include "ui/form.h"

namespace kovalt::algebra {
namespace {

enum class Average { within, across };

class TAverageDlg final : public ui::Form {
public:
    TAverageDlg() : Form("Matrix Algebra Average function") {
        add(AverageType);
        AverageType.on_click([this] { accept(); });
        CancelBtn.set_visible(false);
        HelpBtn.set_visible(false);
    }

    /// A dialog closed without a choice ends the line, with nothing saved.
    Average ask() {
        if (!show())
            throw Refusal("Nothing was computed: the dialog that asks which kind of average to take was closed.");
        return AverageType.as<Average>();
    }

private:
    // The choices must stand in the order of the enumerators of Average, since the selected one is
    // read back as that type.
    ui::RadioGroup AverageType{
        "AverageType",
        "Which kind of function are you trying to do?",
        {"WAVG - Average values *within* a dataset", "MAVG - Average values across separate datasets"}};
};

Average kind_of_average(std::string_view first_argument) {
    if (first_argument.empty()) return Average::within;
    // A dataset whose name starts with M could equally be a dimension word, so only the user can
    // tell.
    const bool may_name_a_dimension = is_one_of(initial_of(first_argument), "CLMR");
    return may_name_a_dimension ? ui::remembered<TAverageDlg>().ask() : Average::across;
}

}  // namespace

void AlgAverage(Call& call) {
    run_function(FindAlgebraFunction(kind_of_average(call.peek()) == Average::within ? "wavg" : "mavg"), call);
}

}  // namespace kovalt::algebra
