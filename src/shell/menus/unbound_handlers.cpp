/*
 * Builds a table that pairs handler names with the functions they run, without captions or a place
 * in a menu, unlike the entries of a menu definition. The function holds no state: the vector is
 * made afresh on every call. Some entries also carry marks, set by the calls chained to `handler`,
 * such as a name to record or that the dataset is kept.
 */
#include "analysis/centrality/commands.h"
#include "analysis/ego/commands.h"
#include "analysis/groups/commands.h"
#include "analysis/hypotheses/commands.h"
#include "analysis/positions/commands.h"
#include "formats/exchange/commands.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"
#include "transform/commands.h"

namespace kovalt {

// clang-format off
std::vector<Command> unbound_handlers() {
    // Names are plain strings, so the compiler does not notice a mistyped one.
    // Dissimilarities1Click and Dissimilatities1Click are two separate entries for the same
    // function, and both record under "dissimilarities1click"; removing either leaves its spelling
    // without an entry in this table. Print1Click, ResetLockFile1Click, SaveAs1Click and
    // SpeedPrintClick are paired with `nothing`, so these names are present without a command of
    // their own.
    return {
        handler("Allpaths1Click", RunAllPathsCloseness).records("allpaths1click"),
        handler("Append1Click", AppendOutputLog),
        handler("Automorphic1Click", RunAllAutomorphisms).keeps_dataset(),
        handler("Catij1Click", RunCatij).keeps_dataset(),
        handler("CopyLogFile1Click", CopyOutputLog),
        handler("DirectoryListBox1Change", EnterListedFolder),
        handler("Dissimilarities1Click", RunDissimilarities).records("dissimilarities1click"),
        handler("Dissimilatities1Click", RunDissimilarities).records("dissimilarities1click"),
        handler("Halden1Click", RunGeodesicCloseness),
        handler("GeodesicEquivalence1Click", RunGeodesicEquivalence).keeps_dataset(),
        handler("Hubbell1Click", RunInfluence).records("hubbell1click"),
        handler("LogFileOptions1Click", AskLogFileOptions),
        handler("LogLinear1Click", RunRelationalContingencyTable),
        handler("Mage2Click", LaunchMage),
        handler("magebuttonClick", ExportForMage).records(),
        handler("NewNonMetricMDS1Click", RunNonMetricMDS),
        handler("PajekButtonClick", ExportForPajek),
        handler("PLI21Click", ShowPli2),
        handler("Pooled1Click", RunPoolNetworks).keeps_dataset(),
        handler("Print1Click", nothing),
        handler("ProfileSimilarity1Click", RunProfileEquivalence),
        handler("Rank1Click", RunListsToRanks).keeps_dataset(),
        handler("ResetLockFile1Click", nothing),
        handler("SaveAs1Click", nothing),
        handler("SetDefClick", AskCurrentFolder),
        handler("Sort1Click", RunSortDataset).keeps_dataset(),
        handler("SpeedPrintClick", nothing),
        handler("SplitClick", RunSplitDataset).keeps_dataset(),
        handler("Statistics1Click", RunUnivariateStatsOld).records("statistics1click"),
        handler("StructuralHoles1Click", RunStructuralHolesClassic).records("structuralholes1click"),
        handler("Subgraph1Click", RunExtractSubmatrix),
        handler("Walks1Click", RunWalks).keeps_dataset(),
    };
}
// clang-format on

}  // namespace kovalt
