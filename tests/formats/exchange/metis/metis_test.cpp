/*
 * Checks the export of a network as a METIS graph, first as text from the writer and then through
 * the form. A METIS graph is undirected, so most expected strings turn on how two cells become one
 * edge that is listed on the lines of both its nodes.
 */
#include "driver/command_test.h"
#include "formats/exchange/metis/metis_graph.h"
#include "numeric/linear/sparse_rows.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::string metis_of(const tsmat& network, MetisWeights weights) {
    TextSink out;
    write_metis_graph(out, SparseRows(network), weights);
    return out.text();
}

TEST(MetisGraph, EdgesAreTiesEitherWayWithTheLargerCellOnBothLines) {
    // 1 -> 2 and 3 -> 2 only; a weak tie, a missing and a negative cell, and the diagonal.
    const tsmat network = matrix_of({{5, 4, -2}, {NA, 0, 0.3f}, {0, 7, 0}});
    // The heading gives 3 nodes and 2 edges. The diagonal, the missing cell and the -2 between 1
    // and 3 make no edge.
    EXPECT_EQ(metis_of(network, MetisWeights::none), "3 2\n 2\n 1 3\n 2\n");
    // The larger cell wins: nodes 2 and 3 hold 0.3 and 7, so both lines say 7. Weights are whole
    // numbers of at least 1, which is why 0.3 alone becomes 1 below.
    EXPECT_EQ(metis_of(network, MetisWeights::valued), "3 2 1\n 2 4\n 1 4 3 7\n 2 7\n");
    EXPECT_EQ(metis_of(matrix_of({{0, 0.3f}, {0.2f, 0}}), MetisWeights::valued), "2 1 1\n 2 1\n 1 1\n");
}

class MetisExport : public CommandTest {};

TEST_F(MetisExport, WritesOnlyTheSquarePartOfARectangle) {
    // Three rows by five columns keep the first three columns, and three rows by two keep the
    // first two rows.
    for (const auto& [rows, file] : std::vector<std::pair<Rows, std::string>>{
             {{{0, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {1, 0, 0, 1, 1}}, "3 2\n 2 3\n 1\n 1\n"},
             {{{0, 1}, {0, 0}, {1, 1}}, "2 1\n 2\n 1\n"}}) {
        write_dataset("net", rows);
        play("command Metis1Click\nset Inputfn = net\nok");
        EXPECT_EQ(read_log("Exported"), file);
    }
}

TEST_F(MetisExport, WritesTheFileAndShowsIt) {
    write_dataset("net", {{0, 2.6}, {0, 0}});
    const Transcript t = play("command Metis1Click\nset Inputfn = net\nset TypeOfDataFrm = Valued\nok");
    EXPECT_THAT(t.windows, ElementsAre());
    // 2.6 is rounded to 3, and node 2 lists the edge though its own row is empty.
    EXPECT_EQ(read_log("Exported"), "2 1 1\n 2 3\n 1 3\n");

    EXPECT_THAT(play("command Metis1Click\nset Inputfn = nothing\nok").messages,
                ElementsAre("Dataset nothing does not exist."));
    write_dataset("empty", Rows{});
    EXPECT_THAT(play("command Metis1Click\nset Inputfn = empty\nset Outputfn = other\nok").messages,
                ElementsAre(HasSubstr("has no nodes")));
    // A network without nodes must be refused before the output file is created.
    EXPECT_FALSE(file_exists("other"));
}

}  // namespace
}  // namespace kovalt::test
