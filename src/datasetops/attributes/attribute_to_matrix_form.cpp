#include <array>

#include "core/columns.h"
#include "dataset/dataset.h"
#include "datasetops/attributes/attribute_matrix.h"
#include "datasetops/attributes/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::array suffixes{"-same", "-diff",  "-absdiff",  "-sqrdiff", "-prod",
                              "-sum",  "-ident", "-receiver", "-sender"};

class TAttributeToMatrix final : public ui::Form {
public:
    TAttributeToMatrix() : Form("  Convert Attribute to Matrix", 1090) {
        InputFn.echoes("Input file:");
        add(group("Files", InputFn, row(RowCol, WhichRowCol.echoes("Variable:")), OutputFn),
            row(Method, column(Normalization, Memo1)));
        Method.columns(2);
        Memo1.set_enabled(false);
        require(InputFn);
        InputFn.on_change([this] {
            loadlabels();
            getextension();
        });
        RowCol.on_change([this] { loadlabels(); });
        Method.on_change([this] { getextension(); });
        WhichRowCol.on_change([this] { getextension(); });
    }

private:
    Dimension dimension() const { return RowCol.index() == 1 ? Dimension::rows : Dimension::columns; }

    /// The variables are the labels of the chosen dimension as stored; a dimension without labels offers none.
    static ui::Texts variables(const tmat& header, Dimension dimension) {
        const tstrvec& labels = header.labels(dimension);
        return labels.hasval() ? ui::Texts(labels.begin(), labels.end()) : ui::Texts();
    }

    void loadlabels() {
        if (!HeaderFileExists(InputFn.text())) return;
        WhichRowCol.set_items(variables(load_header(InputFn.text()), dimension()), 0);
    }

    void getextension() {
        const std::string variable = WhichRowCol.index() >= 0 ? WhichRowCol.text() : "";
        OutputFn.set_text(StripExtension(InputFn.text()) + suffixes.at(std::max(Method.index(), 0)) + variable);
    }

    void validate() override {
        if (WhichRowCol.index() < 0) throw Error("Choose the variable to convert.");
    }

    void run() override {
        tlogfile log("Convert Attribute to Matrix");
        ui::echo(log, InputFn, RowCol, WhichRowCol);
        log.lf();
        log.report([&] { convert(log); }, AfterFailure::show);
    }

    /// The input is read afresh, since it may have been rewritten after the list of variables was filled.
    void convert(Log& log) const {
        tsmatds input = open_dataset(InputFn.text());
        const int variable = WhichRowCol.index() + 1;
        const ui::Texts now = variables(input, dimension());
        if (variable > std::ssize(now) || now[variable - 1] != WhichRowCol.text())
            throw Error(fmt::format("{} no longer has the variable {}.", InputFn.text(), WhichRowCol.text()));
        const bool by_column = dimension() == Dimension::columns;
        const tstrvec& nodes = by_column ? input.rdvn : input.cdvn;
        const auto relation = Method.as<AttributeRelation>();
        const auto normalization = Normalization.as<AttributeNormalization>();
        DatasetWriter writer(OutputFn.text());
        tsmat result;
        for (const int k : input.matrices()) {
            checkpoint(k, input.nm());
            tsvec x = by_column ? extractcolumn<float>(input, variable) : extractrow<float>(input, variable);
            normalize_attribute(x, normalization);
            result = attribute_matrix(x, relation);
            result.rdvn = result.cdvn = nodes;
            writer.append(result);
        }
        writer.finish();
        displayasmatrix(log, result);
    }

    ui::InputDataset InputFn{"InputFn", "Input Attribute dataset:"};
    ui::ComboBox RowCol{"RowCol", "Dimension:", {"Column", "Row"}};
    ui::EditableComboBox WhichRowCol{"WhichRowCol", "Value:", {}, "Select variable:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix Dataset:"};
    ui::RadioGroup Method{"Method",
                          "Similarity Metric:",
                          {"Exact Matches", "Difference", "Absolute Difference", "Squared Difference", "Product", "Sum",
                           "Identity Coefficient", "Dup. rows (receiver effect)", "Dup. columns (sender effect)"}};
    ui::RadioGroup Normalization{"Normalization",
                                 "Attribute Normalization",
                                 {"None", "Center (set mean to 0)", "Standardize (mean 0, std deviation 1)"}};
    ui::Memo Memo1{"Memo1",
                   "",
                   {"Use exact matches for categorical data such as gender or department.",
                    "The identity coefficient is a similarity measure for continuous data."}};
};

}  // namespace

void ShowAttributeToMatrix() { ui::show<TAttributeToMatrix>(); }

}  // namespace kovalt
