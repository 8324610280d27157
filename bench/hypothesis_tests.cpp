#include <cmath>

#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "qap.h"

namespace kovalt::bench {
namespace {

/// The script finds the networks "net1" to "net4", and "{}" in it stands for the number of permutations.
Measurement against_bare_loop(std::string_view script) {
    for (const unsigned k : {1, 2, 3, 4}) save_dataset(fmt::format("net{}", k), qap_network(k));
    return {command_seconds(fmt::format(fmt::runtime(script), qap_permutations)),
            bare_qap_seconds(qap_network(1), qap_network(2))};
}

const Job correlation("QAP Correlation command, fast, 200 nodes", "bare multiply-adds", 3, [] {
    return against_bare_loop("command QAPCorrelation2Click\nset Memo1 = net1|net2\nset pNumPerm = {}\nok");
});

const Job regression("MR-QAP command, three predictors, 200 nodes", "bare multiply-adds", 8, [] {
    return against_bare_loop(
        "command QAPRegressionwmissing1Click\nset InputDep = net1\nset InputInd = net2 net3 net4\nset NoPerms = "
        "{}\nok");
});

const Job double_dekker("Double Dekker MR-QAP command, three predictors, 200 nodes, T-statistics", "bare multiply-adds",
                        8, [] {
                            return against_bare_loop(
                                "command NewSemiPartiallingMRQAP1Click\nset inputdep = net1\nset InputInd = "
                                "net2|net3|net4\nset noperms = {}\nset pMethod = T-Statistics\nok");
                        });

const Job older_correlation("QAP Correlation (old) command, 200 nodes", "bare multiply-adds", 3, [] {
    return against_bare_loop(
        "command QAPCorrelation1Click\nset InputData = net1\nset InputStruct = net2\nset NoPerms = {}\nok");
});

const Job crosstabs("QAP Relational CrossTabs command, two 200-node networks of five values", "bare multiply-adds", 2,
                    [] {
                        for (const unsigned k : {1, 2}) {
                            tsmat m = qap_network(k);
                            for (float& cell : m.cells()) cell = std::floor(cell / 2);
                            save_dataset(fmt::format("five{}", k), m);
                        }
                        return Measurement{
                            command_seconds(fmt::format("command QAPRelationalCrosstabs1Click\nset Memo1 "
                                                        "= five1|five2\nset pNumPerm = {}\nok",
                                                        qap_permutations)),
                            bare_qap_seconds(qap_network(1), qap_network(2))};
                    });

}  // namespace
}  // namespace kovalt::bench
