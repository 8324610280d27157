// The QAP tests and regressions, whole commands with their defaults, on two large sparse networks of one kind.

#include <string>

#include "commands.h"
#include "core/matrix3.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"

namespace kovalt::bench {
namespace {

/// The dependent, or the fixed network, is "net"; the other is grown with another seed.
void save_networks(int n) {
    save_dataset("net", power_law_network(n, 1));
    save_dataset("other", power_law_network(n, 2));
}

/// The command, and the time to load both networks and save again what it saved.
Measurement against_loading_and_saving(const std::string& script, std::initializer_list<std::string_view> outputs) {
    save_networks(5000);
    const double ours = command_seconds(script, 1);
    std::vector<tsmat3> saved;
    for (const std::string_view name : outputs) saved.push_back(load_dataset<tsmat3>(std::string(name)));
    const auto load_and_save = [&] {
        keep(load_dataset("net"));
        keep(load_dataset("other"));
        for (int k = 0; const tsmat3& m : saved) save_dataset("again" + std::to_string(k++), m);
    };
    return {ours, seconds(load_and_save)};
}

Measurement peak_memory(const std::string& script) {
    save_networks(10000);
    command_seconds(script, 1);
    return {peak_megabytes(), file_megabytes("net.##d")};
}

const std::string correlation_script = "command QAPCorrelation2Click\nset Memo1 = net|other\nok";
const std::string double_dekker_script =
    "command NewSemiPartiallingMRQAP1Click\nset inputdep = net\nset InputInd = other\nok";
const std::string y_permutation_script =
    "command QAPRegressionwmissing1Click\nset InputDep = net\nset InputInd = other\nok";
const std::string semi_partialling_script =
    "command DekkerPartialling1Click\nset InputDep = net\nset InputInd = other\nok";
const std::string full_partialling_script =
    "command FullPartialling1Click\nset InputDep = net\nset InputInd = other\nok";

const Job correlation("QAP Correlation, 5,000 nodes, power law", "loading and saving", 3,
                      [] { return against_loading_and_saving(correlation_script, {"QAP Correlation Results"}); });

const Job correlation_memory("QAP Correlation, 10,000 nodes: peak MB", "the data file, MB", 3,
                             [] { return peak_memory(correlation_script); });

const Job double_dekker("MR-QAP Double Dekker, 5,000 nodes, power law", "loading and saving", 3, [] {
    return against_loading_and_saving(double_dekker_script, {"net-mrpred", "net-mrResid", "net-mrfit", "net-mrcoef"});
});

const Job double_dekker_memory("MR-QAP Double Dekker, 10,000 nodes: peak MB", "the data file, MB", 3,
                               [] { return peak_memory(double_dekker_script); });

const Job y_permutation("MR-QAP Y-permutation, 5,000 nodes, power law", "loading and saving", 3, [] {
    return against_loading_and_saving(y_permutation_script, {"mrqap-predicted", "mrqap-valid"});
});

const Job y_permutation_memory("MR-QAP Y-permutation, 10,000 nodes: peak MB", "the data file, MB", 3,
                               [] { return peak_memory(y_permutation_script); });

const Job semi_partialling("MR-QAP semi-partialling, 5,000 nodes, power law", "loading and saving", 3,
                           [] { return against_loading_and_saving(semi_partialling_script, {"mrqap-predicted"}); });

const Job full_partialling("MR-QAP full partialling, 5,000 nodes, power law", "loading and saving", 3,
                           [] { return against_loading_and_saving(full_partialling_script, {"mrqap-predicted"}); });

const Job partialling_memory("MR-QAP semi-partialling, 10,000 nodes: peak MB", "the data file, MB", 3,
                             [] { return peak_memory(semi_partialling_script); });

}  // namespace
}  // namespace kovalt::bench
