#include <fmt/format.h>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Paths = AlgebraTest;

// 1 - 2 - 3, and 4 alone.
const Rows path_and_isolate = {{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};

TEST_F(Paths, GeodesicsCodeUnlinkedPairsAsTheMethodSays) {
    write_dataset("x", path_and_isolate);
    const std::tuple<const char*, double, const char*> cases[] = {
        {"geo(x)", NA, "assigned missing values."},
        {"geo(x 1)", 3, "assigned value of 3"},
        {"geo(x 2)", 4, "assigned value of 4"},
        {"geo(x 7)", 4, ""},
    };
    for (const auto& [call, unlinked, warning] : cases) {
        const std::string shown = shown_by(std::string("y = ") + call);
        EXPECT_EQ(shown.empty(), *warning == 0) << call;
        EXPECT_THAT(shown, HasSubstr(warning)) << call;
        const double u = unlinked;
        EXPECT_TRUE(has_cells(read_dataset("y"), {{0, 1, 2, u}, {1, 0, 1, u}, {2, 1, 0, u}, {u, u, u, 0}})) << call;
    }
    EXPECT_EQ(shown_by("y = geo(y)"), "");  // A connected graph draws no warning.

    EXPECT_EQ(shown_by("y = dist(x)"), "Unreachable pairs coded as distance 4\n");
    EXPECT_EQ(stored_type("y"), datatype_of<int>);
    EXPECT_TRUE(has_cells(read_dataset("y"), {{0, 1, 2, 4}, {1, 0, 1, 4}, {2, 1, 0, 4}, {4, 4, 4, 0}}));
}

TEST_F(Paths, BetweennessClosenessAndDependencyByHand) {
    write_stack("x", {path_and_isolate, rows_of(network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}))},
                {.matrices = {"Path", "Cycle"}});
    const tsmat between = value_of("betw(x)");
    EXPECT_TRUE(has_cells(between, {{0, 1}, {2, 1}, {0, 1}, {0, 1}}));
    EXPECT_THAT(texts_of(between.cdvn), ElementsAre("Path", "Cycle"));
    EXPECT_EQ(between.title, "Betweenness Centrality |X");

    write_dataset("star", rows_of(network(5, {{1, 2}, {1, 3}, {1, 4}, {1, 5}})));
    EXPECT_TRUE(has_cells(value_of("fcent(star)"), {{1}, {0.625}, {0.625}, {0.625}, {0.625}}));

    type("y = dep(x max:5)");
    EXPECT_EQ(read_stack("y"),
              (std::vector<Rows>{{{2, 1, 0, 0}, {0, 2, 0, 0}, {0, 1, 2, 0}, {0, 0, 0, 0}},
                                 {{3, 0.5, 0, 0.5}, {0.5, 3, 0.5, 0}, {0, 0.5, 3, 0.5}, {0.5, 0, 0.5, 3}}}));
    write_stack("three", {path_and_isolate, path_and_isolate, path_and_isolate},
                {.matrices = {"alpha", "beta", "gamma"}});
    type("y = dep(three)");
    EXPECT_THAT(texts_of(read_dataset("y").mdvn), ElementsAre("alpha", "beta", "gamma"));
    write_dataset("arc", {{0, 1}, {0, 0}});
    EXPECT_TRUE(has_cells(value_of("dep(arc)"), {{1, 0}, {0, 0}}));
}

TEST_F(Paths, PrcgeoLeavesOutPairsThatNoPathLinks) {
    write_dataset("x", path_and_isolate);
    const Transcript shown = type("y = prcgeo(x)");
    ASSERT_EQ(shown.logs.size(), 1u);
    EXPECT_THAT(shown.logs[0], HasSubstr("Removing Node 4"));
    // Without node 2 the ends lose their only path; the isolate's pairs count nowhere.
    EXPECT_TRUE(has_cells(read_dataset("y"), {{0, 0, 0, 0}, {3, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST_F(Paths, ComponentsAndRandomWalks) {
    write_stack(
        "x",
        {rows_of(network(5, {{1, 2}, {3, 4}})), rows_of(network(5, {{1, 2}, {2, 3}, {3, 1}, {3, 4}}, Ties::directed))},
        {.matrices = {"Pairs", "Chain"}});
    const tsmat counts = value_of("numcom(x)");
    EXPECT_TRUE(has_cells(counts, {{3}, {3}}));  // The cycle, 4 and 5 on their own.
    EXPECT_THAT(texts_of(counts.rdvn), ElementsAre("Pairs", "Chain"));

    write_dataset("two", rows_of(network(6, {{1, 2}, {5, 6}, {4, 6}, {3, 4}})), {{"a", "b", "c", "d", "e", "f"}});
    const tsmat main = value_of("mainc(two)");
    EXPECT_THAT(texts_of(main.rdvn), ElementsAre("c", "d", "e", "f"));
    EXPECT_EQ(main.nc(), 4);

    // A path of three: the middle node carries all current between the ends; each end only its own pairs.
    write_dataset("path", {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}});
    EXPECT_TRUE(has_cells(value_of("rwb(path)"), {{4.0 / 6}, {1}, {4.0 / 6}}));
    write_dataset("one", {{0}});
    EXPECT_TRUE(has_cells(value_of("rwb(one)"), {{NA}}));

    write_dataset("tall", {{0, 1}, {1, 0}, {1, 1}});
    expect_failure("y = rwb(x)", "Network has multiple components");
    for (const char* word : {"numcom", "mainc", "rwb"})
        expect_failure(fmt::format("y = {}(tall)", word), "Matrix must be square.");
}

TEST_F(Paths, RandomWalkBetweennessOfAKiteMatchesItsCurrents) {
    // Kite: a triangle 1-2-3 with node 4 hanging on 3. Worked through the laplacian by hand: node 3 carries every
    // current to and from 4, and a third of that between 1 and 2. Currents do not change when every tie is scaled,
    // not even to ties of 1E-40, whose potentials of 1E40 no single holds.
    for (const double tie : {1.0, 1e-40, 1e30}) {
        SCOPED_TRACE(tie);
        Rows kite = rows_of(network(4, {{1, 2}, {1, 3}, {2, 3}, {3, 4}}));
        for (auto& row : kite) std::ranges::transform(row, row.begin(), [&](double x) { return x * tie; });
        write_dataset("kite", kite);
        const tsmat y = value_of("rwb(kite)");
        EXPECT_NEAR(y(1, 1), y(2, 1), 1e-6);
        EXPECT_NEAR(y(4, 1), 0.5, 1e-6);
        EXPECT_NEAR(y(3, 1), (6 + 4 + 2.0 / 3) / 12, 1e-5);
    }
}

}  // namespace
}  // namespace kovalt::test
