#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Subgroups = AlgebraTest;

// A triangle 1-2-3 with 4 hanging on 3.
const Rows kite = rows_of(network(4, {{1, 2}, {1, 3}, {2, 3}, {3, 4}}));
// Two triangles joined by the tie 3-4.
const Rows barbell = rows_of(network(6, {{1, 2}, {1, 3}, {2, 3}, {3, 4}, {4, 5}, {4, 6}, {5, 6}}));

TEST_F(Subgroups, CliquesAndTheirRelatives) {
    write_dataset("x", kite);
    const tsmat cliques = value_of("cliq(x)");
    EXPECT_EQ(cliques.title, "Cols are cliques of X");
    EXPECT_TRUE(has_cells(cliques, {{1}, {1}, {1}, {0}}));
    EXPECT_TRUE(has_cells(value_of("cliq(x 2)"), {{1, 0}, {1, 0}, {1, 1}, {0, 1}}));
    const tsmat n_cliques = value_of("ncliq(x)");
    EXPECT_EQ(n_cliques.title, "Cols are 2-cliques of X");
    EXPECT_TRUE(has_cells(n_cliques, {{1}, {1}, {1}, {1}}));

    write_dataset("kcore", kite);
    const tsmat levels = value_of("kcorel(kcore)");
    EXPECT_TRUE(has_cells(levels, {{2}, {2}, {2}, {1}}));
    EXPECT_THAT(texts_of(levels.cdvn), ElementsAre("K-Core Level"));
    write_dataset("tall", {{0, 1, 1}, {1, 0, 1}});
    expect_failure("y = kcorel(tall)", "Matrix must be square");

    write_dataset("film", {{1, 1}, {1, 1}, {1, 0}}, {{"Ann", "Bob", "Cy"}, {"F1", "F2"}});
    const tsmat bicliques = value_of("bicliq(film 2 1)");
    EXPECT_THAT(texts_of(bicliques.rdvn), ElementsAre("Ann", "Bob", "Cy", "F1", "F2"));
    // Cy and F2 are three steps apart.
    EXPECT_TRUE(has_cells(bicliques, {{1, 1}, {1, 1}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(has_cells(value_of("bicliq(film 3 1)"), {{1}, {1}, {1}, {1}, {0}}));
    EXPECT_EQ(shown_by("y = bipart(film)"), "");
}

TEST_F(Subgroups, BicliquesTooManyToHoldAreRefusedInWordsAndStopEndsTheirSearch) {
    // In the complete graph each row is within two steps of every node but the column of its own name, so the maximal
    // bicliques take one of each such pair: 2^40 of them.
    Rows complete(40, std::vector<double>(40, 1));
    for (int i = 0; i < 40; ++i) complete[i][i] = 0;
    write_dataset("complete", complete);
    expect_failure("y = bicliq(complete)", "maximal groups, too many to hold in memory.");
    const Transcript stopped = play("stop\nalgebra y = bicliq(complete)");
    EXPECT_THAT(stopped.text, HasSubstr("Stopped"));
    EXPECT_FALSE(exists("y")) << stopped.text;
}

TEST_F(Subgroups, ModularityPartitionsAndTheirQ) {
    write_dataset("net", barbell);
    // Each triangle keeps 6 of the 14 arcs and sends 7: Q = 2 (6/14 - (7/14)^2).
    const double q = 2 * (6.0 / 14 - 0.25);
    EXPECT_EQ(shown_by("y = ncd(net)"), "Q = 0.35714\n\nQ modularity scores saved as dataset NET-2q\n");
    const tsmat partition = read_dataset("y");
    EXPECT_EQ(partition.title, "NCD Clustering of NET");
    EXPECT_EQ(partition(1, 1), partition(3, 1));
    EXPECT_NE(partition(3, 1), partition(4, 1));
    EXPECT_EQ(partition(4, 1), partition(6, 1));
    EXPECT_NEAR(read_dataset("net-2q")(1, 1), q, 1e-6);

    // The pair 1-5 apart, and the triangle 3-4-6 with the path 3-7-2 hanging on it. The greedy split {1 2 5 7} {3 4 6}
    // keeps 4 + 6 of the 12 arcs and sends 5 and 7: Q = 10/12 - (25 + 49)/144 = 46/144. Factions start from it and
    // reach nothing as good, so they end with it.
    write_dataset("tail", rows_of(network(7, {{1, 5}, {2, 7}, {3, 4}, {3, 6}, {3, 7}, {4, 6}})));
    const std::string tail_shown = "Q = 0.31944\n\nQ modularity scores saved as dataset TAIL-2q\n";
    EXPECT_EQ(shown_by("y = ncd(tail 2)"), tail_shown);
    const Rows greedy = rows_of(read_dataset("y"));
    EXPECT_EQ(greedy, (Rows{{2}, {2}, {1}, {1}, {2}, {1}, {2}}));
    EXPECT_EQ(shown_by("y = fac(tail 2)"), tail_shown);
    EXPECT_EQ(rows_of(read_dataset("y")), greedy);
    EXPECT_NEAR(read_dataset("tail-2q")(1, 1), 46.0 / 144, 1e-6);

    write_stack("two", {barbell, barbell}, {.matrices = {"Same", "Same"}});
    const Transcript shown = type("y = fac(two 2 10)");
    EXPECT_THAT(shown.logs, ElementsAre(HasSubstr("Q modularity scores saved as dataset TWO-2q")));
    // Equal labels keep a column each.
    EXPECT_EQ(read_dataset("y").nc(), 2);
    EXPECT_EQ(read_dataset("two-2q").nc(), 2);

    write_dataset("empty", {{0, 0}, {0, 0}});
    expect_failure("y = ncd(empty)", "Adjacency matrix sums to zero.");
    expect_failure("y = fac(net 0)", "ERROR: The number of factions must be at least 1.");
}

TEST_F(Subgroups, ConcorSplitsWithOrWithoutItsWord) {
    write_stack("x", {barbell, barbell}, {.matrices = {"Same", "Same"}});
    type("y = concorsplit(x)");
    const std::vector<Rows> without = read_stack("y");
    type("y = concorsplit(x concor)");
    EXPECT_EQ(read_stack("y"), without);
    const tsmat partition = read_dataset("y");
    EXPECT_EQ(partition.nc(), 2);
    EXPECT_EQ(partition.title, "Split of X");
    EXPECT_NE(partition(1, 1), 0);
}

}  // namespace
}  // namespace kovalt::test
