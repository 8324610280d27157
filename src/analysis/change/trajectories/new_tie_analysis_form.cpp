/*
 * Lays out a form with two dataset names, three choices of which ties count, and a note that
 * explains them. It has no run of its own, so the values chosen here are not read.
 */
#include "analysis/change/trajectories/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The options of an analysis of the ties that are new in the second of two slices. The analysis itself is not
/// written yet, so OK only closes the form.
class TNewTieAnalysis final : public ui::Form {
public:
    // The controls are declared below but are built before this body runs, so they can be added
    // here. The order of the add calls, not of the declarations, is what the form receives.
    TNewTieAnalysis() : Form(" New Tie Analysis", 4131) {
        add(group("Files", LabeledEdit1, LabeledEdit2));
        add(group("Options", Ego2Alter, New2Old, New2New));
        add(Memo1);
        // The memo holds an explanation, not input, so the user must not edit it.
        Memo1.set_read_only(true);
    }

    ui::Edit LabeledEdit1{"LabeledEdit1", "Input network dataset:"};
    ui::Edit LabeledEdit2{"LabeledEdit2", "Output measures dataset:"};
    ui::RadioGroup Ego2Alter{
        "Ego2Alter", "Define egonet by", {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"}};
    ui::RadioGroup New2Old{"New2Old",
                           "Ties from New to Old alters",
                           {"Outgoing ties", "Incoming ties", "Reciprocated", "Any kind of tie"},
                           1};
    // Between two new alters a tie out of one is a tie into the other, so only reciprocated or any
    // remains to choose.
    ui::RadioGroup New2New{"New2New", "Ties from New to New alters", {"Reciprocated", "Any kind of tie"}, 1};
    ui::Memo Memo1{
        "Memo1",
        "",
        {"Given a network at two time slices the program examines NEW ties to see how they are related old "
         "alters ",
         "and other new alters.", "",
         "\"Ties from New to Old alters\" refers to ties from a new (T2) alter back to an old (T1) alter. "
         "Choosing ",
         "'outgoing' would mean that only ties from the new to the old count. Choosing 'incoming' would mean "
         "only ",
         "ties from old to new would count.", "",
         "\"Ties from New to Old alters\" refers to ties from a new (T2) alter to another new (T2) alter. ", "", ""}};
};

}  // namespace

void ShowNewTieAnalysis() { ui::show<TNewTieAnalysis>(); }

}  // namespace kovalt
