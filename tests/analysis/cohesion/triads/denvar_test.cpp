#include "analysis/cohesion/triads/denvar.h"

#include "base/random.h"
#include "core/shuffle.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class DenVarCommand : public CommandTest {
protected:
    Transcript run(const std::string& grid, const std::string& samples = "50") {
        return play("command DenVarClumpiness1Click\nset InputFn = net\nset GridSize = " + grid +
                    "\nset NumSamples = " + samples + "\nok");
    }
};

TEST_F(DenVarCommand, CompleteEmptyAndWholeNetworks) {
    // Complete, empty, and a valued relation sampled whole: its mean is its density, (2 + 4 + 0.5 x 2) / 6.
    write_stack(
        "net",
        {{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {{0, 2, 0}, {4, 0, NA}, {0.5, 0.5, 0}}},
        {.matrices = {"Full", "None", "Valued"}});
    run("3");
    const tsmat results = read_dataset("net-denvar");
    EXPECT_EQ(texts_of(results.rdvn), (Texts{"Mean Density", "SD of Density"}));
    EXPECT_EQ(texts_of(results.cdvn), (Texts{"Full", "None", "Valued"}));
    EXPECT_TRUE(has_cells(results, {{1, 0, 7.0 / 6}, {0, 0, 0}}));
}

TEST(SampledDensities, ShuffleTheOrderTheLastSampleLeftAndKeepTheLast) {
    // A path of four with a missing tie, which counts as 0: each sample is the first two nodes of the order.
    tsmat path = network(4, {{1, 2}, {2, 3}, {3, 4}});
    path(3, 4) = missing_as<float>;
    SystemGenerator generator(31), replay(31);
    tivec order = one2n(4), replayed = one2n(4);
    double sum = 0, squares = 0;
    for (int draw = 1; draw <= 6; ++draw) {
        swap_each_with_later(replayed, replay);
        const float forth = path(replayed[1], replayed[2]), back = path(replayed[2], replayed[1]);
        const double density = ((is_missing(forth) ? 0 : forth) + (is_missing(back) ? 0 : back)) / 2.0;
        sum += density, squares += density * density;
    }
    const DensitySpread spread = sampled_densities(path, order, 2, 6, generator);
    EXPECT_NEAR(spread.mean, sum / 6, 1e-12);
    EXPECT_NEAR(spread.sd, std::sqrt(squares / 6 - (sum / 6) * (sum / 6)), 1e-12);
    EXPECT_EQ(order, replayed);
}

TEST_F(DenVarCommand, DrawsContinueTheRunningSequence) {
    // Two of four nodes on a path: the densities of the pairs drawn, from the generator as it stands.
    write_dataset("net", network(4, {{1, 2}, {2, 3}, {3, 4}}));
    RandSeed = 77;
    tivec order = one2n(4);
    double sum = 0;
    const tsmat path = network(4, {{1, 2}, {2, 3}, {3, 4}});
    for (int draw = 1; draw <= 20; ++draw) {
        randomlypermute(order);
        sum += path(order[1], order[2]);
    }
    RandSeed = 77;
    run("2", "20");
    EXPECT_NEAR(read_dataset("net-denvar")(1, 1), sum / 20, 1e-6);
}

TEST_F(DenVarCommand, AGridSizeOutsideTwoToNIsRefused) {
    write_dataset("net", network(4, {{1, 2}}));
    for (const std::string grid : {"1", "5", "five"}) {
        SCOPED_TRACE(grid);
        EXPECT_EQ(run(grid).messages.size(), 1u);
        EXPECT_FALSE(HeaderFileExists("net-denvar"));
    }
}

}  // namespace
}  // namespace kovalt::test
