/*
 * Describes the data menu as a nested table, from editing and random data through import and
 * export to extracting, joining, sorting and reshaping datasets. Each working row ties a caption
 * to a handler name and to the function that does the work; the calls chained to it add a
 * shortcut, a hint, a name for the record or a rule about the dataset. Nothing is run while the
 * table is built. The main window's fill_menu walks such a table, turning nested rows into
 * sub-menus and single rows into actions.
 */
#include "analysis/change/commands.h"
#include "datasetops/commands.h"
#include "editors/commands.h"
#include "formats/dl/commands.h"
#include "formats/exchange/commands.h"
#include "shell/commands.h"
#include "shell/menus/menus.h"
#include "transform/commands.h"

namespace kovalt {

// clang-format off
MenuItem data_menu() {
    // Rows appear in the order written, and an ampersand marks the letter that picks an entry from
    // the keyboard. A handler name also becomes the control's object name: "Display1Click" gives
    // "Display1". The shortcut of that row, Ctrl+D, is also collected by the main window, so it
    // works while the memo has the focus. A shortcut must stay unique across the menus, because Qt
    // triggers neither of two active actions that share one. Entries marked old call functions of
    // their own, so changing "Unpack2Click" leaves "Unpack1Click" as it was.
    return menu(item("&Data").hint("Create, edit, import, export, cutout, re-order and reformat data"), {
        menu("Data editors", {
            item("Excel Matrix Editor", "ExcelMatrixEditor1Click", ShowExcelMatrixEditor).records(),
            item("Matrix editor", "edit1Click", ShowSpreadsheet).key("Ctrl+S").hint("Edit KOVALT data using spreadsheet interface"),
            item("DL Editor", "DLEditor1Click", ShowDLEditor).records("dleditor1click"),
        }),
        separator,
        item("Make star graph", "Makestargraph1Click", ShowStarGraph),
        menu(item("&Random").hint("Create random data"), {
            item("Matri&x ...", "Matrix1Click", RunRandomMatrix).records("matrix1click").hint("Create random numbers with standard probability distributions"),
            item("Matrix w/ fixed column marginals", "Matrixwfixedcolumnmarginals1Click", ShowFixedColumnMarginals),
            item("Matrix with fixed row and column marginals", "Matrixwithfixedrowandcolumnmarginals1Click", ShowFixedMarginals).records(),
            separator,
            item("&Sociometric ...", "Sociometric1Click", RunSociometricRandomGraphs).hint("Specify outdegree for each actor"),
            item("&Bernoulli ...", "Bernoulli1Click", RunBernoulliRandomGraphs).hint("Specify propensities for making a tie"),
            item("&Multinomial ...", "Multinomial1Click", RunMultinomialRandomGraphs),
            separator,
            item("&Erdos-Renyi random graph", "ErdosRenyirandomgraph1Click", ShowErdosRenyiRandomGraphs).records("erdosrenyirandomgraph1click"),
            separator,
            item("Individual Change Simulator", "IndividualChangeSimulator1Click", ShowIndividualChangeSimulator),
        }),
        menu("Import Excel", {
            item("DL-type formats", "Excelmultipleformats1Click", ShowDLEditor).records("excelmultipleformats1click"),
            item("Matrices", "Matrices1Click", ShowImportExcelMatrices).records("matrices1click"),
            separator,
            item("Full matrix w/ multiple sheets (obsolete)", "Excel1Click", ShowImportExcelAdjacency).records("excel1click"),
        }),
        menu(item("&Import text file").hint("Convert ASCII files to KOVALT"), {
            item("&DL ...", "DL1Click", ImportDLTextFile).key("Ctrl+I").hint("Data files are formatted using the DL protocol"),
            item("&Multiple DL files", "MultipleDLfiles1Click", ShowImportMultipleDL),
            item("VNA", "VNA1Click", ShowImportVna).records("vna1click"),
            item("&Pajek", "Pajek2Click", ImportPajek),
            item("&Krackplot ...", "Krackplot1Click", ImportKrackplot).hint("ASCII files are formatted for the Krackplot program"),
            item("&Negopy ...", "Negopy1Click", ImportNegopy).records("negopy1click"),
            menu("Raw matrix", {
                item("Raw matrix text file reader", "Newrawmatrixreader1Click", ShowImportRawMatrix),
                item("Old raw matrix reader", "Raw1Click", ImportRawMatrixOld).hint("Dataset is a simple matrix"),
            }),
            item("Describe Text File", "DescribeTextFile1Click", DescribeTextFile).hidden().records("describetextfile1click"),
            separator,
            item("Pilesorts"),
        }),
        menu(item("&Export").hint("Convert KOVALT files to ASCII"), {
            item("&DL ...", "DL2Click", ExportDL).keeps_dataset().hint("Create file using the DL protocol"),
            item("&Krackplot ...", "Krackplot2Click", ExportKrackplot).hint("Create files that can be read by the Krackplot program"),
            item("&Mage", "Mage1Click", ExportMage),
            menu("&Pajek", {
                item("Network", "Network2Click", ExportPajekNetwork),
                item("Categorical Attribute", "Clustering1Click", ExportPajekPartitions),
                item("&Quantitative Attribute", "QuantitativeAttribute1Click", ExportPajekVectors),
            }),
            item("Metis", "Metis1Click", ExportMetis),
            item("&Raw matrix", "Rawmatrixnew1Click", ShowExportRawText).records(),
            item("Raw (obsolete)", "Raw2Click", ExportRawOld).keeps_dataset().hint("Format the data as a simple matrix"),
            separator,
            item("&Excel ...", "Excel2Click", ShowExportToExcel).records("excel2click"),
        }),
        menu("CSS", {
            item("CSS", "CSS5Click", ShowCss).records("css5click"),
            item("&CSS (older)", "CSS1Click", RunCssAggregationOld).keeps_dataset().hint("Construct network from Krackhardt-style cognitive social structure data"),
        }),
        separator,
        item("&Browse", "Browse1Click", ShowMatrixBrowser).hint("Spreadsheet-like matrix browser"),
        item("&Display ...", "Display1Click", ShowDisplayDataset).key("Ctrl+D").hint("Display data as a matrix"),
        item("Header browser/editor", "Describedatasetheader1Click", ShowHeaderBrowser).key("Ctrl+B"),
        item("_Descri&be (obsolete)", "Describe1Click", ShowDescribeDataset).records("describe1click").hint("Describe the contents of a KOVALT datafile"),
        separator,
        menu("Filter/Extract", {
            item("Filter rows via SQL", "FilterrowsviaSQL1Click", ShowFilterRows),
            separator,
            item("Subgraph via attribute vector", "ExtractSubgraph1Click", ShowExtractSubgraph).records("extractsubgraph1click").hint("Make new network consisting of subset of nodes"),
            item("Main component", "Extractmaincomponent1Click", ShowExtractMainComponent).records("extractmaincomponent1click").hint("Create new dataset containing main component of network"),
            item("Ego-network", "Egonet1Click", RunExtractEgonet).hint("Pull out an ego network"),
            separator,
            item("Submatrix", "Extract1Click", RunExtractSubmatrix).key("Ctrl+Alt+X").hint("Pull out subset of a dataset, such as selected rows, columns or levels"),
            item("Main Diagonal", "MainDiagonal1Click", ShowExtractDiagonalValues).records(),
            separator,
        }),
        menu("Remove", {
            item("Remove isolates", "Removeisolates1Click", ShowRemoveIsolates),
            item("Remove pendants", "Removependants1Click", ShowRemovePendants),
        }),
        item("&Unpack", "Unpack2Click", ShowUnpack).records("unpack2click"),
        item("_Unpack (old)", "Unpack1Click", RunUnpackOld).hidden().keeps_dataset().hint("Split dataset containing multiple relations into separate files"),
        menu("&Join", {
            item("Join &Rows", "JoinRows1Click", ShowJoinRows).records("joinrows1click"),
            item("Join &Columns", "JoinColumns1Click", ShowJoinColumns).records(),
            item("Join &Matrices", "Joinmatrices1Click", ShowJoinMatrices).records("joinmatrices1click"),
            separator,
            item("&Join (old)", "Join1Click", RunJoinOld).keeps_dataset().records("join1click").hint("Merge two or more datasets together"),
        }),
        menu("Match datasets", {
            item("Match 1-mode datasets", "Match1modedatasets1Click", ShowMatchOneModeDatasets).records(),
            item("Match 2-mode datasets", "Match2modedatasets1Click", ShowMatchTwoModeDatasets).records(),
            item("Match 1-mode net w/ attrib data", "Match1modenetwattribdata1Click", ShowMatchNetworksAttributes).records(),
            item("Match Net and Attrib datasets (old)", "MatchNetworkandAttribdatasets1Click", ShowMatchNetworkAndAttributes).records(),
            item("Match Multiple Datasets", "MatchMultipleDatasets1Click", ShowMatchMultipleDatasets).records("matchmultipledatasets1click"),
        }),
        separator,
        item("Sort Alpha&betically", "Sortnew1Click", ShowSortAlphabetically).records(),
        item("Sort by Attribute", "Sort2Click", RunSortDataset).keeps_dataset().hint("Sort data based on internal or external criterion"),
        item("&Permute", "Permute1Click", ShowPermute).hint("Re-order data in specified manner"),
        item("&Transpose", "Transpose1Click", RunTranspose).key("Ctrl+T").records("transpose1click").hint("Exchange rows and columns of a matrix"),
        separator,
        item("&Attribute to matrix", "Attribute2Click", ShowAttributeToMatrix).records("attribute2click").hint("Derive actor-by-actor matrix from a single actor attribute"),
        item("A&ffiliations (2-mode to 1-mode)", "Affiliations2modeto1mode1Click", ShowAffiliations).records(),
        item("A&ffiliations (2-mode to 1-mode) [old]", "Affiliations2Click", RunAffiliationsOld).clears_dataset().records("affiliations2click").hint("Create actor-by-actor matrix from actor-by-events matrix"),
        item("Matrix to Vector", "MatrixtoVector1Click", ShowMatrixToVector).hint("Takes a matrix and strings out all of the values into a single long vector"),
        item("Subgraphs from partitions", "Subgraphsfrompartitions1Click", ShowSubgraphsFromPartition).records(),
        item("Partitions to Sets", "Sets1Click", RunPartitionToSets).hint("Convert partition data to sets"),
        item("Create &Node Sets", "Select1Click", RunCreateNodeSets).keeps_dataset(),
        item("Res&hape matrix", "Reshape1Click", RunReshape).keeps_dataset().hint("Change the dimensions of a matrix without changing values"),
    });
}
// clang-format on

}  // namespace kovalt
