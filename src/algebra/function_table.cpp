/*
 * Maps the words of an algebra expression to the functions that carry them out.
 * FindAlgebraFunction turns a word and its argument count into an entry number, and run_function
 * takes that number and runs the row's function on a Call. The number 0 links the two: it means
 * that the word is no function, and it runs AlgDatasetName. Rows are searched from last to first,
 * with a few exceptions tested beforehand, so both a row's place and its patterns decide what a
 * word means.
 */
#include "algebra/function_table.h"

#include <array>

#include "algebra/functions/functions.h"
#include "base/keywords.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

// One function of the table. The number is the row's position counted from 1, and the patterns are
// alternatives separated by "|", the first of which also supplies the listed name.
struct Entry {
    int number;
    std::string_view patterns;
    void (*run)(Call&);
};

constexpr std::nullptr_t unbuilt = nullptr;

// The order decides what a word means, and users' batch files rely on it: a later row hides an earlier one.
constexpr std::array<Entry, 160> table{{
    {1, "abs", AlgAbsolute},
    {2, "arct", AlgArctangent},
    {3, "@cos", AlgCosine},
    {4, "cong|cng|rela", AlgCongruence},
    {5, "@exp", AlgExponential},
    {6, "ginv", AlgGeneralizedInverse},
    {7, "id", AlgIdentity},
    {8, "inv", AlgInverse},
    {9, "lin", AlgLinear},
    {10, "@ln", AlgNaturalLog},
    {11, "log", AlgCommonLog},
    {12, "mat", AlgMatrixOfValue},
    {13, "neg", AlgNegate},
    {14, "@pwr|power", AlgPower},
    {15, "@rand|@random", AlgRandom},
    {16, "reci|rcp", AlgReciprocal},
    {17, "rnd|rou", AlgRound},
    {18, "rot", AlgRotate},
    {19, "sin", AlgSine},
    {20, "@sqr|squ", AlgSquare},
    {21, "sqrt", AlgSquareRoot},
    {22, "tra", AlgTranspose},
    {23, "tru", AlgTruncate},
    {24, "pro|prd|mmult", AlgProduct},
    {25, "add", AlgAdd},
    {26, "bprod|bm", AlgBooleanProduct},
    {27, "div", AlgDivide},
    {28, "@eq", AlgEqual},
    {29, "@ge", AlgGreaterOrEqual},
    {30, "@gt", AlgGreater},
    {31, "@le", AlgLessOrEqual},
    {32, "@lt", AlgLess},
    {33, "aavg|aave|mav|mata|bav", AlgAverageAcross},
    {34, "max", AlgMaximum},
    {35, "min", AlgMinimum},
    {36, "sqrdif", AlgSquaredDifference},
    {37, "mul", AlgMultiply},
    {38, "sub|dif", AlgSubtract},
    {39, "fill", AlgFill},
    {40, "wav|wme", AlgWithinMean},
    {41, "wma", AlgWithinMaximum},
    {42, "wmi", AlgWithinMinimum},
    {43, "std|sd|wsd|wstd", AlgWithinStdDev},
    {44, "wtot|wsum|tot|sum", AlgWithinSum},
    {45, "cop|same|set", AlgCopy},
    {46, "dsp|disp", AlgDatasetName},
    {47, "repna|replace", AlgReplaceMissing},
    {48, "conc|cnt", AlgConcentration},
    {49, "lap", AlgLaplacian},
    {50, "op", AlgPathAlgebra},
    {51, "geo|gd", AlgGeodesic},
    {52, "diag", AlgDiagonal},
    {53, "col|extractc|exctc", AlgExtractColumns},
    {54, "intersec", AlgIntersect},
    {55, "qap", AlgQap},
    {56, "corr", AlgCorr},
    {57, "prcgeo", AlgPrcGeo},
    {58, "dist", AlgDistance},
    {59, "@avg|average", AlgAverage},
    {60, "sprod|sparsep", AlgSparseProduct},
    {61, "reco|rcd", AlgRecode},
    {62, "row|extractr|extr", AlgExtractRows},
    {63, "@rowlas", AlgRowFromOwnMatrix},
    {64, "@sri", AlgSri},
    {65, "levtor|levelstor|levstor|le", AlgLevelsToRows},
    {66, "divbyl|dividebyl|divbym", AlgDivideByMax},
    {67, "dim", AlgDimensions},
    {68, "divc|divbyc", AlgDivideByConstant},
    {69, "rqap", AlgRQap},
    {70, "@nwc", AlgNwc},
    {71, "dich", AlgDichotomize},
    {72, "fcent|f-cent|filc", AlgFCentrality},
    {73, "fold", AlgFold},
    {74, "betw|btw", AlgBetweenness},
    {75, "@cent|@cnt|centralit", AlgCentrality},
    {76, "join|merg", AlgJoinDiagonal},
    {77, "logist", AlgLogistic},
    {78, "sortr", AlgSortRows},
    {79, "sym", AlgSymmetrize},
    {80, "@brokered|brokeragec", AlgBrokerage},
    {81, "appendasr|joinasr|joinr", AlgJoinRows},
    {82, "brokeredc|bchange", AlgBrokerageChange},
    {83, "bonamat", AlgBetaRange},
    {84, "egoden", AlgEgoDensity},
    {85, "lev|lay|extractm|extm", AlgExtractLevels},
    {86, "@randomize", AlgRandomize},
    {87, "commonalter", AlgCommonAlter},
    {88, "@psi", AlgPsi},
    {89, "@ncd", AlgNcd},
    {90, "fac", AlgFactions},
    {91, "uni", AlgUnivariate},
    {92, "@nwci", AlgNwci},
    {93, "appendasc|joinasc|joinc", AlgJoinColumns},
    {94, "@cpa|varnes", AlgCpa},
    {95, "@ones", AlgOnes},
    {96, "@zeros|@zeroes", AlgZeros},
    {97, "italign", AlgItalign},
    {98, "concorsplit", AlgConcorSplit},
    {99, "rowcorr|corrr", AlgRowCorr},
    {100, "countw|@words|wordc", AlgCountWords},
    {101, "cliq", AlgCliques},
    {102, "ncliq|n-cliq", AlgNCliques},
    {103, "bipart", AlgBipartite},
    {104, "bicliq", AlgBicliques},
    {105, "copymiss|@cm|cmiss", AlgCopyMissing},
    {106, "kcorel|k-corel", AlgKCoreLevels},
    {107, "beta|bona", AlgBetaRange},
    {108, "density", AlgDensity},
    {109, "nwcik", AlgNwciKatz},
    {110, "colst|csto|coln", AlgColumnStochastic},
    {111, "deg|outd", AlgDegree},
    {112, "nwcikd|nwcikatzd", AlgNwciKatzDirected},
    {113, "xxt", AlgRowCrossProducts},
    {114, "bxxt|boolxxt", AlgRowOverlap},
    {115, "geary", AlgGeary},
    {116, "@pn|pnc", AlgPnRange},
    {117, "dim", AlgDimensions},
    {118, "appendasm|joinasm|joinm", AlgJoinMatrices},
    {119, "@test", AlgLabelFrequencies},
    {120, "regr", AlgRegress},
    {121, "rowst|rsto|rown", AlgRowStochastic},
    {122, "transit", AlgTransitivity},
    {123, "3d|threed", AlgThreeWayEigen},
    {124, "eigenb|ebr", AlgEigenBroker},
    {125, "rsh", AlgRsh},
    {126, "cbet|contb", AlgCBet},
    {127, "comre|minre", AlgComrey},
    {128, "setd|diagset", AlgSetDiagonal},
    {129, "split", AlgSplit},
    {130, "aggby|aggregateby", AlgAggregateBy},
    {131, "corrm", AlgCorrelateDatasets},
    {132, "zsc|standard", AlgZScore},
    {133, "xtx", AlgColumnCrossProducts},
    {134, "bxtx|boolxtx", AlgColumnOverlap},
    {135, "svd", AlgSvd},
    {136, "loadx|loadex", AlgLoadWorkbook},
    {137, "transition", AlgTransitions},
    {138, "ipf", AlgProportionalFit},
    {139, "dep", AlgPairDependency},
    {140, "marg", AlgMarginals},
    {141, "loadd", AlgLoadDl},
    {142, "makes|star", AlgMakeStar},
    {143, "makec", AlgMakeClique},
    {144, "makep|path", AlgMakePath},
    {145, "attach", AlgAttach},
    {146, "rwb", AlgRandomWalkBetweenness},
    {147, "numcom|ncom", AlgComponentCount},
    {148, "mainc", AlgMainComponent},
    {149, "change", AlgTieChange},
    {150, "makecy|cycle", AlgMakeCycle},
    {151, "summ|within", AlgSummarize},
    {152, "wvar", AlgWithinVariance},
    {153, "wssq", AlgWithinMaximum},
    {154, "getdiag", AlgGetDiagonals},
    {155, "holes", AlgHoles},
    {156, "rlas", AlgRowOfEachMatrix},
    {157, "coh", AlgCohesion},
    {158, "centraliz", AlgCentralization},
    {159, "numties|@ties|@nties", AlgTieCount},
    {160, "march", AlgMarch},
}};

// Holds the numbers to 1, 2, 3 and so on without gaps, which run_function needs to index the table
// by number. A row put in the middle therefore means renumbering all rows after it.
static_assert(std::ranges::equal(table, std::views::iota(1, int{table.size()} + 1), {}, &Entry::number));

// These repeat row numbers of the table, and the assertion above doesn't cover them. If rows are
// renumbered, they must be changed by hand, or the special cases below lead to other functions.
constexpr int less_or_equal = 31, extract_columns = 53, levels_to_rows = 65;

/// Names that a shorter pattern of a later row would hide.
constexpr std::array<Keyword<int>, 2> full_names{{
    {"extractc", extract_columns},
    {"levtor|levelstor|levstor", levels_to_rows},
}};

}  // namespace

// Returns the row's number, or 0 for a word that is to be taken as a dataset. The tests run from
// the most specific to the most general, and the first that succeeds decides.
int FindAlgebraFunction(std::string_view word, int argument_count) {
    // Only a quoted name holds a blank, and it names a dataset even where it begins with a function's name.
    if (word.find_first_of(path_separators) != word.npos || word.find(' ') != word.npos) return 0;
    // The word "le" has two meanings. With two or more arguments it compares them; with fewer it
    // goes on to the search below, where row 65 has the pattern "le" and is reached before row 31.
    if (argument_count >= 2 && MatchKeywords(word, "@le")) return less_or_equal;
    // Must come before the search: going backwards, "extractc" would stop at "extr" in row 62
    // before reaching row 53, and "levtor" at "lev" in row 85 before row 65.
    if (const auto number = find_keyword<int>(word, full_names)) return *number;
    // Backwards, so that the last matching row wins. "transition" stops at row 137, "transitivity"
    // goes on to "transit" in row 122, and "transpose" falls through to "tra" in row 22. A new
    // short pattern near the end can thus take over words that earlier rows used to get.
    for (const Entry& entry : table | std::views::reverse) {
        if (MatchKeywords(word, entry.patterns)) return entry.number;
    }
    // The same answer as for a path or a quoted name with a blank: run_function treats the word as
    // a dataset's name.
    return 0;
}

// Gives one name per row, in table order and not in search order. A pattern that opens two rows
// appears twice, as "dim" does from rows 67 and 117.
std::vector<std::string> AlgebraFunctionNames() {
    std::vector<std::string> names;
    for (const Entry& entry : table) {
        // Takes the text before the first "|", or the whole string if there is none, since substr
        // accepts npos as a length. "cong|cng|rela" gives "cong".
        std::string_view name = entry.patterns.substr(0, entry.patterns.find('|'));
        // The "@" belongs to the pattern and not to the word a user types, so "@pwr|power" is
        // listed as "pwr".
        if (name.starts_with('@')) name.remove_prefix(1);
        names.emplace_back(name);
    }
    return names;
}

void run_function(int entry, Call& call) {
    // Numbers start at 1 and indexes at 0, so entry 1 is the first row. Entry 0 is handled before
    // the subtraction, and at() throws for a number outside the table instead of reading past it.
    const auto run = entry == 0 ? AlgDatasetName : table.at(entry - 1).run;
    if (run == unbuilt) throw Error("Function " + call.name + " is not available.");
    // A line opens no window of its own, and a function may run for long: the waiting window lets STOP end any one
    // whose loops poll. It comes up only for a line that runs a while, which most lines do not.
    while_waiting([&] { run(call); }, Gauge::hidden, "Calculating ...", Appears::after_a_moment);
}

}  // namespace kovalt::algebra
