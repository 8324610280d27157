#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class TransitivityCommand : public CommandTest {
protected:
    Transcript run(const std::string& method) {
        return play("command ransitivity1Click\nset InputFn = net\nset Method = " + method + "\nok");
    }
};

TEST_F(TransitivityCommand, BothMethodsGiveOneValuePerRelation) {
    // Relations on three nodes, by hand: a triangle, a path, a transitive triple 1->2->3 with 1->3, a 3-cycle, no
    // ties, and a path 1->2->3 whose closing cell 1->3 is missing, which is no tie.
    const std::vector<Rows> relations{
        rows_of(network(3, {{1, 2}, {2, 3}, {1, 3}})),
        rows_of(network(3, {{1, 2}, {2, 3}})),
        {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 1, NA}, {0, 0, 1}, {0, 0, 0}},
    };
    write_stack("net", relations, {.matrices = {"Tri", "Path", "Trans", "Cycle", "None", "Gap"}});
    struct Case {
        std::string method, title;
        Rows expected;
    };
    for (const Case& c : {Case{"Triads", "Triad Transitivity", {{1, 0, 1, 0, NA, 0}}},
                          Case{"Triplets", "Triplet Transitivity", {{1, 0, 1, 0, NA, 0}}}}) {
        SCOPED_TRACE(c.method);
        const Transcript t = run(c.method);
        const tsmat values = read_dataset("net-transit");
        EXPECT_EQ(values.title, c.title);
        EXPECT_EQ(texts_of(values.cdvn), (Texts{"Tri", "Path", "Trans", "Cycle", "None", "Gap"}));
        EXPECT_TRUE(has_cells(values, c.expected));
        EXPECT_THAT(t.log(), HasSubstr("Method:"));
    }
}

TEST_F(TransitivityCommand, TheMethodsPartOnATriangleWithAPendant) {
    // Triangle 1-2-3 and the edge 3-4. Triads: one 300 against two 201, so 1/3. Triplets: five connected triples
    // (three centred on node 3), of which the triangle closes three, so 3/5.
    write_dataset("net", network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    run("Triads");
    EXPECT_TRUE(has_cells(read_dataset("net-transit"), {{1.0 / 3}}));
    run("Triplets");
    EXPECT_TRUE(has_cells(read_dataset("net-transit"), {{0.6}}));
}

TEST_F(TransitivityCommand, ANonSquareMatrixIsRefused) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(run("Triplets").log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_FALSE(HeaderFileExists("net-transit"));
}

}  // namespace
}  // namespace kovalt::test
