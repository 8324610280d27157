/*
 * Turns the entries of a QAP regression form into a request and hands it to the derived dialog's
 * regress. activate readies the fields, validate cancels if a number or the choice for the
 * diagonal does not convert, and run builds the request from what the fields then hold. The choice
 * for the diagonal goes through a remembered value, which the change handler writes and activate
 * reads back.
 */
#include "analysis/hypotheses/regression/qap_regression_dialog.h"

#include "base/parser.h"
#include "base/strings.h"
#include "storage/dataset_names.h"

namespace kovalt {
namespace {

constexpr std::size_t most_independents = 255;

struct SharedDiagonalChoice {
    bool yes = false;
};

void browse_independents(ui::Edit& edit) {
    const bool in_full = settings.DisplayFullPathnames;
    std::string text;
    for (const std::string& header : ui::pick_datasets()) {
        // Quoting keeps a name with spaces in one piece: two picks give "a b" "c", or full paths
        // with a semicolon between them.
        if (!text.empty()) text += in_full ? ';' : ' ';
        text += QuoteStr(in_full ? header : FileNameOnly(header));
    }
    // Picking nothing leaves the earlier entry as it was.
    if (!text.empty()) edit.set_text(text);
}

}  // namespace

IndependentNames ParseIndependentNames(const std::string& text) {
    parser tokens(text);
    tokens.standalone = "|";  // a slash belongs to a path
    IndependentNames list;
    // Reading stops at the first empty token or after 255 names; what follows is not looked at.
    while (list.names.size() < most_independents) {
        const std::string token = tokens.nexttoken();
        if (token.empty()) break;
        list.names.push_back(StripExtension(token));
        // Measured on the token before its extension is taken off, so the width can exceed that of
        // the longest name kept.
        list.width = std::max(list.width, text_width(token));
    }
    return list;
}

void echo(Log& log, const QapRegressionRequest& request) {
    log.putstr("# of permutations:", request.permutations);
    log.putstr("Diagonal valid?", request.diagonal == Diagonal::included);
    log.putstr("Random seed:", request.seed);
    log.putstr("Dependent variable:", request.dependent);
    log.putfn("Expected values:", request.expected_values);
    log.putlist("Independent variables:", request.independents.names);
    log.lf(2);
}

TQAP2Dialog::TQAP2Dialog(std::string_view caption)
    : Dialog(caption, 3102), InputInd("InputInd", "Independent variables:", {}, browse_independents) {
    add(InputDep.button("SpeedButton1"), InputInd.button("SpeedButton2"), NoPerms, RandomSeed, DiagonalValid,
        dlg_efn.button("SpeedButton3"));
    propose(InputDep);
    focus_first(InputDep);
    DiagonalValid.on_change([this] { ui::remembered<SharedDiagonalChoice>().yes = DiagonalValid.text() == "Yes"; });
}

void TQAP2Dialog::activate() {
    // Showing a list of quoted names as one name would take off its outer quotes.
    if (InputInd.text().find('"') == std::string::npos) ui::ShowDatasetName(InputInd, InputInd.text());
    DiagonalValid.set_text(ui::remembered<SharedDiagonalChoice>().yes ? "Yes" : "No");
    InputDep.focus();
}

void TQAP2Dialog::validate() {
    const bool converts = StrToIntChecked(NoPerms.text()) && StrToBoolChecked(DiagonalValid.text()).has_value() &&
                          StrToIntChecked(RandomSeed.text());
    if (!converts) cancel();
}

void TQAP2Dialog::run() {
    // An entry of 0 or below becomes 1 in the field itself, which is read again for the request
    // below.
    NoPerms.set_integer(std::max(NoPerms.integer(), 1));
    regress({.dependent = StripExtension(InputDep.text()),
             .independents = ParseIndependentNames(InputInd.text()),
             .permutations = NoPerms.integer(),
             .seed = RandomSeed.integer(),
             .diagonal = diagonal_if(DiagonalValid.yes()),
             .expected_values = dlg_efn.text()});
}

}  // namespace kovalt
