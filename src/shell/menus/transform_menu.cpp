/*
 * Describes the Transform menu as data: a tree of captions, handler names, actions and per-row
 * marks, returned by value. Actions come from the analysis and dataset headers as well as the
 * transform one, so a row's place in the menu does not tell which folder declares its function.
 * Several procedures have an old and a newer row side by side with separate handlers, such as
 * Linegraph1Click and Linegraph2Click, so either can be rebound without touching the other.
 * Separators and submenus are entries in the same lists as ordinary rows, so moving a line moves
 * its entry.
 */
#include "analysis/change/commands.h"
#include "analysis/cohesion/commands.h"
#include "analysis/ego/commands.h"
#include "analysis/groups/commands.h"
#include "datasetops/commands.h"
#include "shell/menus/menus.h"
#include "transform/commands.h"

namespace kovalt {

// clang-format off
MenuItem transform_menu() {
    // Granovetterian strong ties runs RunFGroups and records fgroups1click, as the f-Groups row of
    // the Network menu does, but calls uses_menu_dataset where that row calls keeps_dataset, so
    // the two are not interchangeable. Keys here have the form Ctrl+Alt+letter, and where the
    // caption marks a letter with & the key uses the same one: Bloc&k has K and Re&verse has V. A
    // new key must also avoid those of other menus; Ctrl+Alt+R belongs to node regression in
    // Tools. Moving Average and Scatter have neither handler nor action, while the Within dataset
    // heading is an item because it carries both.
    return menu("Trans&form", {
        menu("Aggregate (includes CSS)", {
            item("Bloc&k ...", "Block1Click", RunBlockDensities).key("Ctrl+Alt+K"),
            item("&Collapse ...", "Collapse1Click", RunCollapse).key("Ctrl+Alt+C").keeps_dataset(),
            separator,
            item("Moving Average").hidden().hint("For longitudinal data, computes moving cumulative total/average over time"),
            item("Moving Windows", "MovingWindows1Click", ShowMovingWindows).records(),
            separator,
            item("&CSS", "CSS3Click", ShowCss).records("css3click"),
            item("&CSS (old)", "CSS2Click", RunCssAggregationOld).uses_menu_dataset().records("css2click").hint("Construct network from Krackhardt-style cognitive social structure data"),
        }),
        item("Scatter"),
        separator,
        item("&Dichotomize ...", "Dichotomize1Click", ShowDichotomize).key("Ctrl+Alt+D"),
        item("Dichotomize interactive", "Dichotomizeinteractive1Click", ShowInteractiveDichotomization),
        item("Granovetterian strong ties", "Granovetterianstrongties1Click", RunFGroups).uses_menu_dataset().records("fgroups1click"),
        item("&Symmetrize ...", "Symmetrize1Click", RunSymmetrize).key("Ctrl+Alt+S").records("symmetrize1click"),
        item("Transitivize", "ransitiviz1Click", ShowTransitivize),
        item("&Transpose", "ranspose1Click", RunTranspose).records("ranspose1click").hint("Exchange rows and columns of a matrix"),
        item("&Normalize ...", "Normalize1Click", RunNormalize).key("Ctrl+Alt+N").records(),
        item("Match Marginals", "MatchMarginals1Click", ShowMatchMarginals).records("matchmarginals1click"),
        item("&Recode ...", "Recode1Click", ShowRecode),
        item("Re&verse ...", "Reverse1Click", ShowReverseValues).key("Ctrl+Alt+V"),
        menu("Diagonal", {
            item("Get Diagonal", "GetDiagonal1Click", ShowGetDiagonal).records("getdiagonal1click"),
            item("Set Diagonal", "SetDiagonal1Click", ShowSetDiagonal).records("setdiagonal1click"),
            separator,
            item("old diagonal procedure", "Diagonal1Click", RunDiagonalOld).key("Ctrl+Alt+G").keeps_dataset().records("diagonal1click"),
        }),
        item("Do&uble", "Double1Click", ShowDoubleValues),
        item("Re&wire", "Rewire1Click", ShowRewire),
        menu("&Matrix Operations", {
            menu(item("Within dataset", "Withindataset1Click", nothing), {
                item("Aggregations", "Aggregations1Click", ShowWithinDatasetAggregations),
                item("Cellwise transformations", "ransformations1Click", ShowCellwiseTransformations),
            }),
            menu("Between datasets", {
                item("&Statistical summaries", "Betweendatasets1Click", ShowBetweenDatasetSummaries),
                item("&Boolean combinations", "Booleancombinations1Click", ShowBooleanCombinations).records(),
            }),
        }),
        item("Make Interaction Term for Regression", "MakeInteractionTermforRegression1Click", ShowInteractionTerm).records(),
        separator,
        menu("Graph Theoretic", {
            item("&Bipartite ...", "Bipartite1Click", RunBipartiteConversion).key("Ctrl+Alt+B").keeps_dataset(),
            item("Make Incidence Matrix", "MakeIncidenceMatrix1Click", ShowIncidenceMatrix).records(),
            item("&Incidence (old)", "Incidence1Click", RunIncidenceMatrixOld).key("Ctrl+Alt+I").keeps_dataset(),
            item("Linegraph", "Linegraph2Click", ShowLineGraph).records(),
            item("&Linegraph (old)", "Linegraph1Click", nothing).key("Ctrl+Alt+L").clears_dataset(),
            item("&Multigraph ...", "Multigraph1Click", RunMultigraph).key("Ctrl+Alt+M").keeps_dataset(),
            item("Multiple&x ...", "Multiplex1Click", ShowMultiplexCoder).records("multiplex1click"),
            item("Semigrou&p ...", "Semigroup1Click", RunSemigroup).key("Ctrl+Alt+P").keeps_dataset(),
            separator,
            item("&Union", "Union1Click", ShowGraphUnion).records("union1click").hint("Combine multiple networks involving different nodes into a single sprawling network"),
            item("Intersection", "Intersection1Click", ShowIntersectionGraph).hint("Given a set of graphs with different nodes, create new graphs with just the nodes in common"),
        }),
        item("&Time Stack", "imeStack1Click", ShowTimeStack).records().hint("Stack multiple matrices representing network at points in time. Nodes do not have to be the same across times."),
        item("Egotize", "Egotize1Click", ShowEgotize),
        item("Build tie change matrices", "Buildtiechangematrices1Click", ShowTieChangeMatrices),
        item("Give non-responders missing rows", "Givenonrespondersmissingrows1Click", ShowMissingRows).records(),
    });
}
// clang-format on

}  // namespace kovalt
