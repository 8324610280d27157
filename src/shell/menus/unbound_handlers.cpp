#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
std::vector<Command> unbound_handlers() {
    return {
        handler("Allpaths1Click", unbuilt).reapplies_dataset().records("allpaths1click"),
        handler("Append1Click", unbuilt),
        handler("Automorphic1Click", unbuilt).keeps_dataset(),
        handler("Catij1Click", unbuilt).keeps_dataset(),
        handler("CopyLogFile1Click", unbuilt),
        handler("DirectoryListBox1Change", unbuilt),
        handler("Dissimilarities1Click", unbuilt).records("dissimilarities1click"),
        handler("Dissimilatities1Click", unbuilt).records("dissimilarities1click"),
        handler("Halden1Click", unbuilt).reapplies_dataset(),
        handler("GeodesicEquivalence1Click", unbuilt).keeps_dataset(),
        handler("Hubbell1Click", unbuilt).records("hubbell1click"),
        handler("LogFileOptions1Click", unbuilt),
        handler("LogLinear1Click", unbuilt).reapplies_dataset(),
        handler("Mage2Click", unbuilt),
        handler("magebuttonClick", unbuilt).records(),
        handler("NewNonMetricMDS1Click", unbuilt).reapplies_dataset(),
        handler("PajekButtonClick", unbuilt),
        handler("PLI21Click", unbuilt),
        handler("Pooled1Click", unbuilt).keeps_dataset(),
        handler("Print1Click", nothing),
        handler("ProfileSimilarity1Click", unbuilt),
        handler("Rank1Click", unbuilt).keeps_dataset(),
        handler("ResetLockFile1Click", nothing),
        handler("SaveAs1Click", nothing),
        handler("SetDefClick", unbuilt),
        handler("Sort1Click", unbuilt).keeps_dataset(),
        handler("SpeedPrintClick", nothing),
        handler("SplitClick", unbuilt).keeps_dataset(),
        handler("Statistics1Click", unbuilt).records("statistics1click"),
        handler("StructuralHoles1Click", unbuilt).records("structuralholes1click"),
        handler("Subgraph1Click", unbuilt).reapplies_dataset(),
        handler("Walks1Click", unbuilt).keeps_dataset(),
    };
}
// clang-format on

}  // namespace kovalt
