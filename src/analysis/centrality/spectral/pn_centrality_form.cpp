/*
 * Runs PN centrality from a form, on one signed dataset or on separate datasets of positive and
 * negative ties. Both kinds of input are reduced to a header and a function that delivers matrix k
 * with its negative ties weighted, so one scoring loop serves both. For each matrix the loop
 * settles a beta, computes the scores and stores them as a column of a table, which is logged and
 * saved after the last matrix. The handlers set up in the constructor keep the output name, the
 * check box for separate input and the box for a user's beta in step with the other controls.
 */
#include "analysis/centrality/spectral/centrality_form_choices.h"
#include "analysis/centrality/spectral/commands.h"
#include "analysis/centrality/spectral/pn_centrality.h"
#include "core/columns.h"
#include "dataset/input_checks.h"
#include "graph/beta_centrality.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Opens a dataset for either kind of input and refuses one that is not square, since scoring takes
// rows and columns to be the same nodes.
tsmatds open_ties(const std::string& name, const std::string& if_absent) {
    tsmatds ties = open_dataset_or_say(name, if_absent);
    require_square(ties);
    return ties;
}

// Loading comes before taking, so the caller can ask for a matrix by number without tracking which
// one was loaded last.
tsmat matrix_of(tsmatds& ties, int k) {
    ties.loaddat(k);
    return ties.take_matrix();
}

/// The datasets of positive and of negative ties, of which one may be left out.
class SeparateTies {
public:
    // An empty name leaves its side unset, and at least one side must be given. The early return
    // skips the comparisons when there are no negative ties. With negative ties alone, header() is
    // the negative dataset itself, so both comparisons hold trivially.
    SeparateTies(const std::string& positive, const std::string& negative) {
        if (!positive.empty()) positive_ = open_ties(positive, "Unable to open positive tie matrix");
        if (!negative.empty()) negative_ = open_ties(negative, "Unable to open negative tie matrix");
        if (!positive_ && !negative_) throw Error("Separate matrices are checked, but no filenames ...");
        if (!negative_) return;
        if (negative_->nr() != header().nr()) throw Error("Positive and negative matrices must be same size");
        if (negative_->nm() != header().nm()) {
            throw Error("Positive and negative datasets must have same number of matrices");
        }
    }

    // The dataset that speaks for both in size, number of matrices and labels. The constructor
    // ensures that one of the two exists, which the second dereference relies on.
    const tmat& header() const { return positive_ ? *positive_ : *negative_; }
    tsmat matrix(int k, double weight) {
        // A side that was left out contributes a blank matrix of the header's size, so
        // signed_network gets two operands of one shape.
        const auto ties = [&](std::optional<tsmatds>& source) {
            return source ? matrix_of(*source, k) : tsmat(header().nr(), header().nr());
        };
        return signed_network(ties(positive_), ties(negative_), weight);
    }

private:
    std::optional<tsmatds> positive_, negative_;
};

class TPNCentrality final : public ui::Form {
public:
    TPNCentrality() : Form("  PN Centrality (undirected model)", 4205) {
        add(group("Input file(s)", Ifn.echoes("Input network dataset:"), SeparateMatrices, pfn, nfn));
        add(row(column(ChoiceOfBeta, UserBeta),
                column(DataModel, group("Negative tie weight", NegativeTieWeight, MultiplyNegativeTies))));
        add(group("Output files:", OutputFn.echoes("Output measures:")));
        add(ui::note(
            "NOTE: If you input a single signed graph, then the negative ties should be represented by negative "
            "values. Data are not required to be binary. It is also not necessary to have both positive and negative "
            "values. "));
        OutputFn.follow(Ifn, "-PN", ui::Stem::with_folder);
        // The two kinds of input exclude each other: naming a signed graph here clears the box,
        // and naming a positive or negative dataset below checks it again. analyse looks at the
        // box alone, not at which names are filled in.
        Ifn.on_change([this] { SeparateMatrices.set_checked(false); });
        for (ui::InputDataset* ties : {&pfn, &nfn}) {
            ties->on_change([this] {
                OutputFn.set_text(StripExtension(pfn.text()) + BaseFileName(nfn.text()) + "-PN");
                SeparateMatrices.set_checked(true);
            });
        }
        ChoiceOfBeta.on_change([this] { activate(); });
        NegativeTieWeight.on_change(
            [this] { ui::remembered<CentralityFormChoices>().negative_tie_weight = NegativeTieWeight.text(); });
    }

private:
    /// Matrix k, its negative ties multiplied by a factor.
    using SignedMatrix = std::function<tsmat(int k, double factor)>;

    // Indexes count from 0, so 3 is the fourth button, "User choice". It has to stay in step with
    // the list in score that maps the same button to no rule.
    bool user_chooses_beta() const { return ChoiceOfBeta.index() == 3; }
    void activate() override { UserBeta.set_visible(user_chooses_beta()); }

    void run() override {
        tlogfile log("PN Centrality");
        ui::echo(log, Ifn, OutputFn);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) {
        // In both branches the opened input is a local that the lambda captures by reference. That
        // works because score calls the lambda before it returns and does not keep it.
        if (SeparateMatrices.checked()) {
            SeparateTies input(pfn.text(), nfn.text());
            score(log, input.header(), [&](int k, double factor) { return input.matrix(k, factor); });
        } else {
            tsmatds input = open_ties(Ifn.text(), "Unable to open data file");
            score(log, input, [&](int k, double factor) { return weigh_negative_ties(matrix_of(input, k), factor); });
        }
    }

    void score(Log& log, const tmat& header, const SignedMatrix& matrix) {
        // A weight that cannot be read is replaced by 2 in the box itself, so the user sees the
        // value that was used and the next line can read it.
        if (!NegativeTieWeight.try_real()) NegativeTieWeight.set_text("2");
        const double weight = NegativeTieWeight.real();
        const auto model = DataModel.as<PnModel>();
        // Nodes are rows, input matrices are columns, and the directions of the directed model are
        // levels. Three matrices of 10 nodes make a table of 10 x 3 x 2 under the directed model
        // and 10 x 3 x 1 otherwise.
        tsmat3 table(header.nr(), header.nm(), model == PnModel::directed ? 2 : 1);
        table.rdvn = header.rdvn;
        table.cdvn = header.mdvn;
        if (model == PnModel::directed) table.mdvn = {"Out-PN", "In-PN"};
        const Waiting waiting("Calculating ....", Gauge::hidden);
        for (int k = 1; k <= header.nm(); ++k) {
            if (header.nm() > 1) log.putstr("Matrix ", header.mdvn.labelget(k));
            // An unchecked box leaves the negative ties as they are, but the weight still enters
            // the beta under the rule 1/w(n-1). With 11 nodes and w = 2 that beta is 1 / (2 x 10)
            // = 0.05 either way.
            const tsmat network = matrix(k, MultiplyNegativeTies.checked() ? weight : 1);
            // Listed in the order of the radio buttons. The last, the user's own choice, has no
            // rule and leads to users_beta.
            const auto rule = ChoiceOfBeta.as_one_of<std::optional<BetaRule>>(
                {BetaRule::nodes, BetaRule::weighted_nodes, BetaRule::largest_degree, std::nullopt});
            const double beta = rule ? pn_beta(network, *rule, weight) : users_beta(log);
            // This is a warning and not an error: pn_scores answers an infinite beta with missing
            // scores, and the loop goes on to the other matrices.
            if (std::isinf(beta)) log.put("WARNING: For these data the choice of beta divides by zero.");
            // Levels are filled in the order pn_scores returns its vectors, out before in, which
            // must match the labels given to the levels above.
            for (int level = 1; const tdvec& scores : pn_scores(network, beta, model)) {
                storecol(table.level(level++), k, scores);
            }
        }
        displayasmatrix(log, table);
        save_dataset(OutputFn.text(), table);
    }

    double users_beta(Log& log) const {
        const std::optional beta = UserBeta.try_real();
        if (!beta) throw Error("User beta not a number.");
        log.putfloat("Beta = ", *beta, 0, 6);
        return *beta;
    }

    ui::InputDataset Ifn{"Ifn", "Input signed graph:"};
    ui::CheckBox SeparateMatrices{"SeparateMatrices", "Or input separate positive and negative matrices ..."};
    ui::InputDataset pfn{"pfn", "Input positive ties:"};
    ui::InputDataset nfn{"nfn", "Input negative ties:"};
    ui::RadioGroup ChoiceOfBeta{
        "ChoiceOfBeta", "Choice of beta", {"1/(n-1)", "1/w(n-1)", "1/maxdegree", "User choice"}, 1};
    ui::Edit UserBeta{"UserBeta", "User beta: "};
    ui::Edit NegativeTieWeight{"NegativeTieWeight", "w = ", CentralityFormChoices{}.negative_tie_weight};
    ui::RadioGroup DataModel{"DataModel", "Data/Model", {"Undirected", "Directed"}};
    ui::CheckBox MultiplyNegativeTies{"MultiplyNegativeTies", "Need to multiply negative ties by w", true};
    ui::OutputDataset OutputFn{"OutputFn", "Output Scores:", "PN"};
};

}  // namespace

void ShowPNCentrality() { ui::show<TPNCentrality>(); }

}  // namespace kovalt
