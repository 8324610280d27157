#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/positions/scaling/commands.h"
#include "base/number_text.h"
#include "base/random.h"
#include "dataset/dataset.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/scaling/metric_scaling.h"
#include "numeric/scaling/nonmetric_scaling.h"
#include "numeric/scaling/start_configuration.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {
namespace {

enum class Start { metric = 1, torsca, file, random };

/// Each pair with both of its cells present, at their mean, scaled to dissimilarities from 0 to 1. The mean is
/// written back into the lower triangle.
ProximityList BuildProximityList(tsmat& m, ProximityKind kind) {
    const int n = std::min(m.nr(), m.nc());
    ProximityList list;
    list.reserve(n * (n - 1) / 2);
    double largest = 0;
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            if (m.isna(i, j) || m.isna(j, i)) continue;
            const float v = static_cast<float>((double{m(i, j)} + m(j, i)) / 2);
            m(i, j) = v;
            list.addtie(i, j, v);
            largest = std::max(largest, std::abs(double{v}));
        }
    }
    if (largest < 1e-7) largest = 1;
    for (float& v : list.values) {
        v = static_cast<float>(kind == ProximityKind::similarities ? 1 - v / largest : v / largest);
    }
    return list;
}

/// Dissimilarities from 0 to 1 over the cells off the diagonal, a missing one at the middle of the range.
void PrepareGowerDistances(tsmat& t, ProximityKind kind) {
    float a = 0, b = 0;
    bool any = false;
    for (int i = 1; i <= t.nr(); ++i) {
        for (int j = 1; j <= t.nc(); ++j) {
            if (i == j || t.isna(i, j)) continue;
            a = any ? std::max(a, t(i, j)) : t(i, j);
            b = any ? std::min(b, t(i, j)) : t(i, j);
            any = true;
        }
    }
    double range = double{a} - b;
    if (range < 1e-4) range = 1;
    const double middle = (double{a} + b) / 2;
    for (int i = 1; i <= t.nr(); ++i) {
        for (int j = 1; j <= t.nc(); ++j) {
            float& cell = t(i, j);
            if (i == j) {
                cell = 0;
                continue;
            }
            const double x = is_missing(cell) ? middle : cell;
            cell = static_cast<float>(kind == ProximityKind::similarities ? 1 - (x - b) / range : (x - b) / range);
        }
    }
}

/// The principal coordinates of the proximities made Euclidean; dimensions beyond those with a positive
/// eigenvalue are random.
tsmat GowerStart(tsmat t, ProximityKind kind, int p) {
    PrepareGowerDistances(t, kind);
    AddAdditiveConstant(t);
    ClassicalScaling classic = TorgersonScaling(std::move(t));
    const int n = classic.coordinates.nr();
    int positive = 0;
    while (positive < classic.eigenvalues.n() && classic.eigenvalues[positive + 1] > 1e-7) ++positive;
    for (int k = std::min(classic.count, positive) + 1; k <= positive; ++k) {
        for (int i = 1; i <= n; ++i) {
            classic.coordinates(i, k) =
                static_cast<float>(classic.coordinates(i, k) * std::sqrt(classic.eigenvalues[k]));
        }
    }
    tsmat x(n, p);
    for (int i = 1; i <= n; ++i) {
        for (int l = 1; l <= p; ++l) {
            x(i, l) = l <= positive ? classic.coordinates(i, l) : static_cast<float>(SystemRandomReal());
        }
    }
    return x;
}

/// The classical-scaling start from the ranks alone: each pair pulls its points together by its rank's share, and the
/// eigenvectors after the first, of positive eigenvalue, are the axes.
tsmat TorscaStart(const ProximityList& list, int n, int p) {
    tsmat b(n, n, 1);
    const int m = list.size();
    for (int k = 1; k <= m; ++k) {
        const int i = list.id[k], j = list.jd[k];
        const float w = static_cast<float>(k) / static_cast<float>(m);
        b(i, j) -= w;
        b(j, i) -= w;
        b(i, i) += w;
        b(j, j) += w;
    }
    const SymmetricEigen axes = SymmetricEigenDecompose(std::move(b));
    tsmat x(n, p);
    for (int j = 2; j <= p + 1; ++j) {
        const double value = axes.values[j];
        for (int i = 1; i <= n; ++i) {
            x(i, j - 1) = static_cast<float>(value > 0 ? axes.vectors(i, j) * std::sqrt(value) : i * j * 0.002);
        }
    }
    return x;
}

tsmat LoadStartFile(const std::string& name, int n, int p) {
    tsmat given = load_dataset(name);
    if (given.nr() != n || given.nc() != p) {
        throw Error(fmt::format("Error: Coordinate matrix has {}rows and{} columns.", given.nr(), given.nc()));
    }
    return given;
}

class TMDSDialog final : public ui::Dialog {
public:
    TMDSDialog() : Dialog("Non-Metric MDS ", 3010) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NoDims, Similarities, StartConfig, StartFilename, OutputFn);
        OutputFn.notes_saved("Coordinates saved as dataset ", SavedAs::path_column);
        propose(InputFn, OutputFn);
        StartFilename.on_change([this] { StartConfig.set_text(StartFilename.text().empty() ? "Metric" : "File"); });
    }

private:
    void run() override {
        // Without a number of dimensions there is nothing to scale, and the last results stay as they are.
        const auto typed = StrToSmallintChecked(NoDims.text());
        if (!typed) return;
        const std::string kind_text = Similarities.text();
        const ProximityKind kind = !kind_text.empty() && (kind_text[0] == 'S' || kind_text[0] == 's')
                                       ? ProximityKind::similarities
                                       : ProximityKind::dissimilarities;
        const Start start = StartConfig.read().value_or(Start::file);

        logfile log("Non-Metric MDS");
        switch (start) {
            case Start::metric: log.putstr("Starting config:", "GOWER'S METRIC SCALING"); break;
            case Start::torsca: log.putstr("Starting config:", "TORSCA"); break;
            case Start::file: log.putstr("Starting config:", StartFilename.text()); break;
            case Start::random: log.putstr("Starting config:", "RANDOM"); break;
        }
        log.putstr("Type of Data:", kind == ProximityKind::similarities ? "Similarities" : "Dissimilarities");
        log.lf();
        ui::echo(log, InputFn);
        log.lf();

        tsmatds input = open_dataset(InputFn.text());
        const int n = std::min(input.nr(), input.nc());
        // A configuration of n points has at most n - 1 dimensions.
        const int p = std::clamp(*typed, 1, std::max(n - 1, 1));
        DatasetWriter writer(OutputFn.text());
        for (const int k : input.matrices()) {
            tsmat proximities = input.take_matrix();
            ProximityList list = BuildProximityList(proximities, kind);
            ShellSortPairs(list, 1, list.size());
            tsmat coordinates = start_configuration(start, proximities, list, kind, n, p);
            tmdsoptions options;
            NonMetricScaling(list, coordinates, kind, options);
            coordinates.title =
                ("Non-metric MDS coordinates (stress = " + FloatToStrPad(options.fstress, 0, 3) + ")").substr(0, 255);
            coordinates.rdvn = input.rdvn;
            coordinates.cdvn = {};
            writer.append(coordinates, input.mdvn.labelget(k));
            DisplayMatrix(log, coordinates, {.pw = 1000, .w = 8, .d = 3});
            log.println("Stress = {} in {} iterations.", FloatToStrPad(options.fstress, 0, 3), options.iter);
            coordinates.mdvn = input.mdvn;
            setcoord(coordinates, k == 1, k);
        }
        writer.finish();
        OutputFn.saved(log);
        ShowScalingPlot();
        log.browse();
    }

    tsmat start_configuration(Start start, const tsmat& proximities, const ProximityList& list, ProximityKind kind,
                              int n, int p) const {
        switch (start) {
            case Start::metric: return GowerStart(proximities, kind, p);
            case Start::torsca: return TorscaStart(list, n, p);
            case Start::file: return LoadStartFile(StartFilename.text(), n, p);
            case Start::random: break;
        }
        return RandomStartConfiguration(n, p);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NoDims{"NoDims", "No of dimensions:", "2"};
    ui::ComboBox Similarities{"Similarities", "Similarities or Dissimilarities:", {"Similarities", "Dissimilarities"}};
    ui::KeywordCombo<Start> StartConfig{
        "StartConfig",
        "Starting Configuration:",
        {"Metric", "Torsca", "File", "Random"},
        "Torsca",
        {{"@m|met", Start::metric}, {"@t|tor", Start::torsca}, {"@f|file", Start::file}, {"@r|ran", Start::random}}};
    ui::InputDataset StartFilename{"StartFilename", "Starting Config Filename:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "NonMetricMdsCoords"};
};

}  // namespace

void RunNonMetricMDS() { ui::show<TMDSDialog>(); }

}  // namespace kovalt
