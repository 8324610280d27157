/*
 * Assembles the Tools menu, whose rows lead to statistics, clustering, scaling, hypothesis tests
 * and diagrams declared in the included command headers. Each row starts as an item, may be
 * adjusted by chained calls such as records, key, hint and clears_dataset, and then goes into the
 * list of the enclosing menu. The chained calls act on the one row that item has just returned,
 * not on its neighbours or its submenu. Some actions are shared between rows, so a change to such
 * a function shows up in more than one place.
 */
#include "algebra/commands.h"
#include "analysis/change/commands.h"
#include "analysis/groups/commands.h"
#include "analysis/hypotheses/commands.h"
#include "analysis/positions/commands.h"
#include "shell/menus/menus.h"
#include "transform/commands.h"
#include "viewers/scatter_viewer.h"

namespace kovalt {

// clang-format off
MenuItem tools_menu() {
    // ShowScatterPlotViewer is reached from Scatterplot2Click and from Viewer1Click under the
    // hidden heading, and each passes its own name to records. ReviewDendrogramPicture serves the
    // Review rows of both Dendrogram and Tree Diagram, so it must suit both. The Draw caption
    // occurs three times and only the handler separates the rows: Draw1Click passes nothing,
    // Draw2Click runs DrawDendrogram and Draw3Click runs DrawTreeDiagram. Draw1Click uses nothing
    // instead of a null action because its effect is the clears_dataset written after it. Ctrl+R
    // and Ctrl+Alt+R are different keys, held by the Double Dekker MRQAP row and the node
    // regression row.
    return menu("&Tools", {
        item("&Profit", "Profit1Click", ShowPropertyFitting).records("profit1click"),
        item("Co&nsensus Analysis", "ConsensusAnalysis1Click", ShowConsensusAnalysis).records(),
        menu("&Cluster Analysis", {
            item("&Hierarchical ...", "Hierarchical1Click", RunHierarchicalClustering).records("hierarchical1click"),
            item("&Optimization ...", "Optimization1Click", RunTabuKClusters),
            item("Cluster adequacy", "Clusteradequacy1Click", ShowClusterAdequacy).records("clusteradequacy1click"),
        }),
        menu("Scaling/Decomposition", {
            item("&Metric MDS", "Metric2Click", RunMetricMDS).records("metric2click"),
            item("&Non-metric MDS", "NonMetric1Click", RunNonMetricMDS).records("nonmetric1click"),
            separator,
            item("&Factor Analysis ...", "FactorAnalysis1Click", RunFactorAnalysis),
            item("&Correspondence ...", "Correspondence1Click", RunCorrespondence).records("correspondence1click"),
            separator,
            item("&Eigenvectors of nonsymmetric matrix", "EigenvectorsEigenvalues1Click", ShowAsymmetricEigenDecomposition).records(),
            item("&SVD ...", "SVD1Click", RunSVD).records("svd1click"),
        }),
        separator,
        item("Correlate matrices across datasets", "Correlatematricesacrossdatasets1Click", ShowCorrelateMatricesAcrossDatasets).records(),
        item("Co&rrelate columns across datasets", "Correlationsamongcolumnsacrossdatasets1Click", ShowCorrelateColumnsAcrossDatasets).records("correlationsamongcolumnsacrossdatasets1click"),
        item("Similarities && Distances", "SimilaritiesDistances1Click", RunSimilaritiesDistances).records(),
        item("&Spherical distances from GIS/GPS coordinates", "SphericaldistancesfromGISGPScoordinates1Click", ShowSphericalDistances),
        item("&Similarities (e.g., correlations)", "Similarities1Click", RunSimilarities).hidden().records("similarities1click"),
        item("Univariate statistics", "Univariatestatistics1Click", ShowUnivariateStatistics).key("Ctrl+U").records(),
        item("__Univariate Stats [old]", "Univariate1Click", RunUnivariateStatsOld).records("univariate1click"),
        item("&Frequencies", "Frequencies1Click", ShowFrequencies),
        item("Count combinations", "Countcombinations1Click", ShowCountCombinations),
        menu("Testing Hypotheses", {
            menu("&Node-level", {
                item("Regression", "Regression1Click", ShowNodeLevelRegression).hidden().records("regression1click"),
                item("&Regression ...", "Regression2Click", RunNodeRegression).key("Ctrl+Alt+R").clears_dataset(),
                item("&Anova ...", "Anova1Click", RunAnova).keeps_dataset(),
                item("&T-Test ...", "TTest1Click", RunTTest).keeps_dataset(),
            }),
            menu("&Mixed Dyadic/Nodal", {
                menu("&Categorical attributes", {
                    item("&Join-Count", "JoinCount1Click", RunJoinCount).records(),
                    item("&Anova density models", "CategoricalAttributes1Click", RunAnovaDensityModels).records("categoricalattributes1click"),
                    item("&Relational Contingency Table analysis", "RCTanalysis1Click", RunRelationalContingencyTable).records("rctanalysis1click"),
                    item("Symmetric data, 2 attributes", "Symmetricdata2attributes1Click", nothing).hidden().records("symmetricdata2attributes1click"),
                }),
                menu("Co&ntinuous attributes", {
                    item("&Moran/Geary statistics", "IntervalAttributes1Click", RunMoranGeary).records(),
                }),
            }),
            menu("&Dyadic (QAP)", {
                item("QAP &Correlation", "QAPCorrelation2Click", ShowQapCorrelation).key("Ctrl+Q").records("qapcorrelation2click"),
                item("QAP &Correlation (old)", "QAPCorrelation1Click", RunQAPCorrelationOld).keeps_dataset(),
                item("QAP Relational Cross&Tabs", "QAPRelationalCrosstabs1Click", ShowRelationalCrossTabs).records(),
                menu("MR-QAP Linear &Regression", {
                    item("Double Dekker Semi-Partialling MRQAP", "NewSemiPartiallingMRQAP1Click", RunMRQAPDoubleDekker).key("Ctrl+R").hint("Slow but extremely unbiased"),
                    separator,
                    item("Semi-Partialling method", "DekkerPartialling1Click", RunMRQAPSemiPartialling).hint("Fast and highly conservative; equivalent to Y-permutation"),
                    item("Full Partialling", "FullPartialling1Click", RunMRQAPFullPartialling),
                    item("Original  (Y permutation) method", "QAPRegressionwmissing1Click", RunMRQAPYPermutation).records().hint("Highly conservative; Equivalent to Semi-Partialling"),
                }),
                item("LR-QAP Logistic Regression (beta)", "LRQAPLogisticRegression1Click", ShowLogisticQap).key("Ctrl+L").records(),
            }),
        }),
        item("Command Line/Matrix Al&gebra", "MatrixAlgebra1Click", ShowCommandWindow).key("Ctrl+G"),
        separator,
        item("Scatter&plot", "Scatterplot2Click", ShowScatterPlotViewer).records("scatterplot2click"),
        menu(item("Scatter&plot").hidden(), {
            item("&Viewer", "Viewer1Click", ShowScatterPlotViewer).records("viewer1click"),
            item("&Draw ...", "Draw1Click", nothing).clears_dataset(),
            item("&Review ...", "ReviewScatterplot1Click", nothing),
        }),
        menu("Dendro&gram", {
            item("&Draw ...", "Draw2Click", DrawDendrogram).clears_dataset(),
            item("&Review ...", "ReviewDendrogram1Click", ReviewDendrogramPicture),
        }),
        menu("T&ree Diagram", {
            item("&Draw ...", "Draw3Click", DrawTreeDiagram).clears_dataset(),
            item("&Review ...", "ReviewTreeDiagram1Click", ReviewDendrogramPicture),
        }),
        separator,
        menu(item("Experimental", "Experimental1Click", nothing).hidden(), {
            item("Clean", "Clean1Click", CheckFilmLabelCodes),
            item("Make Sample", "MakeSample1Click", CreateFilmSample),
            item("Make Sequence", "MakeSequence1Click", CreateFilmSequence),
            item("External Measures", "ExternalMeasures1Click", nothing),
            item("Internal Measures", "InternalMeasures1Click", RunFilmInternalMeasures),
            item("Make Exec Sample", "MakeExecSample1Click", CreateFilmHeadSample),
        }),
    });
}
// clang-format on

}  // namespace kovalt
