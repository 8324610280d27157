/*
 * Builds the Network menu as one nested expression: item rows pair a caption with a handler name
 * and an action, menu wraps a list of rows into a submenu, and the outermost menu call returns the
 * finished tree. No analysis runs while the tree is built, because actions are passed as functions
 * and not called. Inner lists are evaluated before the menu call that takes them, left to right in
 * the order written. The function keeps no state, so a second call builds the tree again. Handler
 * and records names are plain strings that the compiler cannot check.
 */
#include "analysis/centrality/commands.h"
#include "analysis/change/commands.h"
#include "analysis/cohesion/commands.h"
#include "analysis/ego/commands.h"
#include "analysis/groups/commands.h"
#include "analysis/hypotheses/commands.h"
#include "analysis/positions/commands.h"
#include "datasetops/commands.h"
#include "editors/commands.h"
#include "formats/exchange/commands.h"
#include "platform/user.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
MenuItem network_menu() {
    // Keep handler names exactly as spelled: ransitivity1Click runs ShowTransitivity while
    // Transitivity1Click runs RunTransitivity, so adding a T to the first would give two rows one
    // name. Captions cannot identify a row either, since 2-Mode Centrality occurs twice with
    // different handlers. The records text need not follow the handler: MultipleMeasures2Click
    // passes multiplemeasuresnew1click, the same text as the Ctrl+M row with the same action. Egon
    // leaves its action at unbuilt, which is null, whereas Draw passes nothing, a real function
    // with an empty body. Betweenness and Ecological take an item as heading because a plain
    // caption cannot carry a handler or hidden().
    return menu("&Network", {
        separator,
        menu("&Cohesion", {
            item("Multiple cohesion measures", "Multiplecohesionmeasures1Click", ShowCohesionMeasures).records(),
            menu("Density", {
                item("&Density Overall", "newOverallDensity1Click", ShowOverallDensity),
                item("Density by &Groups", "newDensitybygroups1Click", ShowDensityByGroups).records("newdensitybygroups1click"),
                separator,
                item("Old Density procedure", "Density1Click", RunDensityByBlocks).keeps_dataset().records("density1click"),
            }),
            item("&E-I Index", "EIIndex1Click", RunEIIndex),
            item("Transitivity", "ransitivity1Click", ShowTransitivity).records(),
            item("_Transitivity (old)", "Transitivity1Click", RunTransitivity).records("transitivity1click"),
            item("&Clustering Coefficient", "ClusteringCoefficient1Click", RunClusteringCoefficient),
            item("&Reciprocity", "Reciprocity1Click", ShowReciprocity),
            item("&Homophily", "HomophilyClick", ShowHomophily).records("homophilyclick"),
            item("Krackhardt GTD", "KrackhardtGTD1Click", ShowKrackhardtGtd),
            item("Simmelian / Embedded ties", "SimmelianEmbeddedties1Click", ShowSimmelianTies).records("simmelianembeddedties1click"),
            item("DenVar Clumpiness", "DenVarClumpiness1Click", ShowDenVar).hidden(),
            separator,
            item("Geodesic Distances", "GeodesicDistances1Click", ShowGeodesicDistances).records("geodesicdistances1click"),
            item("Geodesic &Distance (old)", "Distance1Click", RunGeodesicDistance).records("distance1click"),
            item("&Reachability", "Reachability1Click", RunReachability),
            item("No. of &Geodesics", "Geodesics1Click", RunGeodesicCount).keeps_dataset().records("geodesics1click"),
            item("Geodesic Cube", "GeodesicCube1Click", ShowGeodesicCube).records("geodesiccube1click"),
            item("&K-Local Bridges", "klocalbridges1Click", ShowKLocalBridges).records("klocalbridges1click"),
            item("Line Connectivity/&Maximum Flow ...", "MaximumFlow1Click", RunMaximumFlow),
            item("Point Connectivity", "PointConnectivity1Click", RunPointConnectivity),
            separator,
            item("Multiple Network-level Cohesion Measures", "MultipleNetworklevelCohesionMeasures1Click", ShowCohesionMeasures).hidden().records(),
        }),
        menu("&Regions", {
            menu("&Components ...", {
                item("Binary graphs", "Binarygraphs1Click", ShowComponents).records("binarygraphs1click"),
                item("Simple graphs", "Simplegraphs1Click", RunComponents),
                item("Valued graphs", "Valuedgraphs1Click", ShowValuedComponents).key("F12").records(),
            }),
            item("&Bi-Component ...", "Blocks1Click", RunBiComponents),
            item("&K-Core ...", "KCore1Click", RunKCores),
        }),
        menu("&Subgroups", {
            item("Cli&ques ...", "Clique1Click", RunCliques).keeps_dataset().records("clique1click"),
            item("&N-Cliques ...", "cliques1Click", RunNCliques).keeps_dataset(),
            item("N-&Clan ...", "NClans1Click", RunNClans).keeps_dataset(),
            item("&K-Plex ...", "KPlex1Click", RunKPlexes).keeps_dataset(),
            separator,
            item("&Lambda Set", "Lambda1Click", RunLambdaSets).keeps_dataset(),
            item("&Factions", "Optimization5Click", RunFactions).records("optimization5click"),
            item("Girvan-Newman", "GirvanNewman1Click", ShowGirvanNewman).records("girvannewman1click"),
            separator,
            item("f-&Groups", "fGroups1Click", RunFGroups).keeps_dataset().records("fgroups1click"),
            item("Markov Clustering", "MarkovClustering1Click", ShowMarkovClustering),
        }),
        item("Paths", "Paths1Click", ShowTracePaths).records("paths1click"),
        separator,
        menu("&Ego Networks", {
            item("Egonet Density", "EgonetDensity1Click", ShowEgonetDensity).records("egonetdensity1click"),
            item("Egonet &basic measures", "Density2Click", RunEgonetBasicMeasures),
            item("Egonet &Homophily", "EgonetHomophily1Click", ShowEgonetHomophily).records("egonethomophily1click"),
            menu("Egonet Composition", {
                item("Continuous alter attributes", "EgonetStrength1Click", ShowEgonetStrength).records("egonetstrength1click").hint("Computes average of each ego's alters on some attribute"),
                item("Categorical alter attributes", "EgonetComposition1Click", ShowEgonetComposition).records(),
            }),
            item("Concentration", "Concentration1Click", ShowEgonetConcentration).hidden(),
            separator,
            item("Structural Holes", "StructuralHoles2Click", ShowStructuralHoles).records("structuralholes2click"),
            item("Reinforced Structural Holes", "ReinforcedStructuralHoles1Click", ShowReinforcedStructuralHoles).records(),
            item("G&&F Brokerage roles", "Brokerage1Click", RunBrokerageRoles).records().hint("Gould and Fernandez"),
            menu("Honest Broker", {
                item("Honest broker index", "Honestbrokerindex1Click", ShowHonestBrokerIndex).records(),
                item("Longitudinal", "Longitudinal1Click", ShowHonestBrokerLongitudinal).records(),
            }),
            item("CSS Brokerage", "CSSBrokerage1Click", ShowCssBrokerage).records("cssbrokerage1click"),
            separator,
            menu("Longitudinal", {
                item("Egonet Change", "EgonetChange1Click", ShowEgonetChange).records(),
                item("Egonet Undirected Triad Change", "EgonetUndirectedTriadChange1Click", ShowEgonetUndirectedTriadChange).records("egonetundirectedtriadchange1click"),
                item("Egonet Undirected Triad Change with attributes", "EgonetUndirectedTriadChangewithattributes1Click", ShowTriadChangeWithAttributes).records("egonetundirectedtriadchangewithattributes1click"),
                item("Brokerage elasticity", "Brokerageelasticity1Click", ShowBrokerageElasticity).records(),
                item("New Tie Analysis").hidden(),
            }),
        }),
        menu("Cen&trality and Power", {
            item("&Multiple Measures", "MultipleMeasuresNew1Click", ShowMultipleCentrality).key("Ctrl+M").records("multiplemeasuresnew1click"),
            item("&Multiple Measures (old)", "MultipleMeasures1Click", RunMultipleCentralityOld),
            separator,
            item("&Degree", "Degree2Click", ShowDegreeCentrality).records(),
            item("_Degree (old)", "Degree1Click", RunDegreeCentralityOld).records("degree1click"),
            item("Inverse-weighted degree", "Inverseweighteddegree1Click", ShowInverseWeightedDegree).records(),
            item("&Eigenvector ...", "Eigenvector1Click", RunEigenvectorCentrality).keeps_dataset().records("eigenvector1click"),
            item("P&restige ...", "Prestige1Click", RunPrestige).hidden(),
            item("Bonacich Power (Beta centrality)", "Power1Click", ShowBonacichPower).records("power1click"),
            item("PN Centrality", "PNCentrality1Click", ShowPNCentrality).records("pncentrality1click"),
            item("Political Independence Index (PII)", "Morvantipower1Click", ShowPoliticalIndependence).records(),
            item("Hubbell/Katz I&nfluence", "Katz1Click", RunInfluence).records("katz1click"),
            item("&Hubs && Authorities", "HubsAuthorities1Click", ShowHubsAndAuthorities).records("hubsauthorities1click"),
            separator,
            item("&Closeness measures", "Closenessmeasures1Click", ShowClosenessMeasures).records("closenessmeasures1click"),
            item("Closeness (old)", "Closeness1Click", RunClosenessOld).records("closeness1click"),
            item("Beta Reach Centrality", "BetaReachCentrality1Click", ShowBetaReach).records(),
            item("&Reach centrality", "Reachcentrality1Click", RunReachCentrality).records("reachcentrality1click"),
            item("&Information ...", "Information1Click", RunInformationCentrality).keeps_dataset().records("information1click"),
            separator,
            menu(item("Halden &Betweenness", "Betweenness1Click", nothing), {
                item("Node Betweenness", "Nodes1Click", RunNodeBetweenness),
                item("&Hierarchical Reduction", "HierarchicalReduction1Click", RunHierarchicalBetweennessReduction),
                separator,
                item("Edge (line) Betweenness", "Lines1Click", RunEdgeBetweenness),
            }),
            item("Distance-Weighted Betweenness", "DistanceWeightedBetweenness1Click", ShowDistanceWeightedBetweenness).records(),
            item("Attribute-Weighted Betweenness", "AttributeWeightedBetweenness1Click", ShowAttributeWeightedBetweenness).records(),
            item("Pro&ximal Betweenness", "ProximalBetweenness2Click", ShowProximalBetweenness).records("proximalbetweenness2click").hint("Gives that share of shortest path for which a given node is the first intermediary"),
            item("&Flow Betweenness ...", "FlowBetweenness1Click", RunFlowBetweenness).keeps_dataset(),
            separator,
            item("Fragmentation", "Fragmentation1Click", ShowFragmentationCentrality).records("fragmentation1click"),
            item("Induced centrality", "Contribution1Click", ShowContributionCentrality),
            item("Total Centrality decomposition", "otalCentralitydecomposition1Click", ShowTotalCentrality).records("otalcentralitydecomposition1click"),
            separator,
            item("2-Mode Centrality", "N2ModeCentrality1Click", ShowTwoModeCentrality).records(),
        }),
        menu("&Group Centrality", {
            item("&Measure", "Test1Click", ShowGroupCentrality).records("test1click"),
            item("Optimize", "Find1Click", RunFindBestDegreeGroup),
        }),
        menu("Core/Peripher&y", {
            item("&Categorical ...", "Partition1Click", RunSimpleCorePeriphery).clears_dataset()
                .records("partition1click"),
            item("Co&ntinuous", "Coreness1Click", RunContinuousCoreness).records("coreness1click"),
        }),
        menu("Ro&les && Positions", {
            menu("&Structural", {
                item("&Profile ...", "Profile2Click", RunProfileEquivalence).records("profile2click"),
                menu("Concor", {
                    item("Interactive", "Standard1Click", RunInteractiveConcor).records("standard1click"),
                    item("Standard", "CONCOR2Click", RunConcor).clears_dataset().records("concor2click"),
                }),
                menu("&Optimization ...", {
                    item("Binary", "Binary1Click", RunBinaryStructuralBlockmodel).records("binary1click"),
                    item("Valued", "Valued1Click", RunValuedStructuralBlockmodel).records("valued1click"),
                }),
            }),
            menu("&Automorphic ...", {
                item("&MaxSim ...", "MaxSim2Click", RunMaxSimEquivalence).keeps_dataset(),
                item("All &Permutations ...", "AllPermutations1Click", RunAllAutomorphisms).keeps_dataset(),
            }),
            menu("&Exact", {
                item("&Optimization ...", "Optimization2Click", RunAutomorphicTabuBlockmodel).keeps_dataset(),
                item("&ExCatRege ...", "Maxsim1Click", RunExCatRege).keeps_dataset(),
            }),
            menu("&Maximal Regular", {
                item("&REGE ...", "REGE2Click", RunRege).keeps_dataset(),
                item("&CATREGE ...", "CATREGE2Click", RunCatRege).uses_menu_dataset().keeps_dataset(),
                item("&Optimization ...", "Optimization4Click", RunRegularTabuBlockmodel),
            }),
        }),
        separator,
        item("&Triad Census", "TriadCensus1Click", ShowTriadCensus).records("triadcensus1click"),
        item("&P1", "P11Click", RunP1).keeps_dataset(),
        item("Balance counter", "Balancecounter1Click", ShowBalanceCounter),
        menu("Compare &densities", {
            item("Paired (same nodes)", "Pairedsamenodes1Click", RunCompareDensitiesPaired),
            item("Against theoretical parameter", "Independentdifferentnodes1Click", RunCompareDensityToValue),
        }),
        menu("&Compare aggregate proximity matrices ", {
            item("Partition", "Partition2Click", RunCompareAggregateProximities),
            item("Overlapping Groups", "OverlappingGroups1Click", RunCompareOverlappingAggregateProximities),
        }),
        separator,
        menu("&2-Mode networks", {
            item("2-mode Cohesion", "N25Click", ShowTwoModeCohesion).records(),
            item("2-Mode Factions", "N2ModeFactions1Click", RunTwoModeFactions).keeps_dataset().records(),
            item("2-Mode Centrality", "N2ModeCentrality2Click", ShowTwoModeCentrality).records("n2modecentrality2click"),
            item("&Categorical Core/Periphery", "CategoricalCorePeriphery1Click", RunTwoModeCategoricalCorePeriphery)
                .keeps_dataset().records(),
        }),
        item("Trajectories", "Trajectories1Click", ShowTrajectories).records("trajectories1click"),
        menu(item("Ecological").hidden(), {
            menu("Trophic Level", {
                item("Simple Regular Blockmodel", "SimpleRegularBlockmodel1Click", RunTrophicRegularBlockmodel)
                    .keeps_dataset(),
                item("Continuous Trophic Level", "ContinuousTrophicLevel1Click", RunContinuousTrophicLevel),
            }),
        }),
        menu("Extras", {
            menu("Change Models", {
                item("ICT - Individual Change Tendencies", "ICTIndividualChangeTendencies1Click", ShowIndividualChangeTendencies).records(),
                item("OCT - Overall Change Tendencies", "OCTOverallChangeTendencies1Click", [] { ShowMessage("Not yet implemented."); }).hidden().records(),
            }),
            item("Transitivity (experimental)", "ransitivitynew1Click", ShowNetworkTransitivity),
            item("Dantrel's multiple eigenvector", "Dantrelsmultipleeigenvector1Click", ShowMultipleEigenvector).records("dantrelsmultipleeigenvector1click"),
            item("Vorlin's multiple CP", "VorlinsmultipleCP1Click", ShowMultipleCorePeriphery),
            item("Oh Zorvane", "OhZorvane1Click", ShowHoleChange).records(),
            item("Convert ##h to kovdb", "Converthtokovdb1Click", ShowSaveAsDb),
            item("Project network analysis", "Projectnetworkanalysis1Click", ShowProjectNetworkAnalysis).records("Projectnetworkanalysis1click"),
            item("Skellan's little helper", "Skellanshelper1Click", ShowConvertExcelCss).records("skellanshelper1click"),
            item("Veln", "Scatter2Click", ShowAuthorYearMerge),
            item("Prospects && Levers", "ProspectsLevers1Click", ShowProspectsAndLevers).records(),
            item("Brisane", "Matrixwfixedmarginals1Click", ShowRandomBinaryFixedMarginals).records(),
            item("Draw", "Draw5Click", nothing),
            item("ExcelEditor", "ExcelEditor1Click", ShowExcelMatrixEditor),
            item("Cognitive Attribute Structures", "CognitiveAttributeStructures1Click", ShowCognitiveAttributeStructures).records(),
            item("Burt 1983 Range", "Reagansetalrange1Click", ShowBurtRange).records(),
            item("mtx", "mtx1Click", nothing),
            item("Egon"),
            item("Egonet to KOVALT", "EgonettoKOVALT1Click", ShowEgonetConverter).records("egonettokovalt1click"),
        }),
        item("Tester", "ester1Click", ShowTestGrid),
        separator,
        menu("Multiple Measures", {
            item("Network level (e.g., cohesion)", "Multiplecohesionmeasures2Click", ShowCohesionMeasures).records("Multiplecohesionmeasures1Click"),
            item("Node level (e.g., centrality)", "MultipleMeasures2Click", ShowMultipleCentrality).records("multiplemeasuresnew1click"),
        }),
    });
}
// clang-format on

}  // namespace kovalt
