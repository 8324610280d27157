/*
 * Writes datasets of a chosen size that suit the fields of many commands, and builds a script that
 * fills a command's form with them. input_for chooses among the datasets by the words in a field's
 * caption, so the names it returns have to agree with those that write_fitting_inputs saves. The
 * seeds are fixed, which makes the inputs repeatable.
 */
#include "driver/fitting_inputs.h"

#include <random>
#include <utility>

#include <fmt/format.h>

#include "../../bench/clustered_attachment.h"
#include "base/strings.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

Labelled named(int n) {
    Labelled labels;
    for (int i = 1; i <= n; ++i) labels.rows.push_back(fmt::format("N{}", i));
    return labels;
}

/// Power-law degrees with clustering, mean degree 8.
tsmat power_law(int nodes, unsigned seed) {
    return network(nodes, bench::clustered_attachment_ties(nodes, 4, 0.6, seed));
}

/// A column of categories 1 to 3, one of 0 and 1, and a real one.
tsmat attributes(int nodes, unsigned seed) {
    // The standard fixes the sequence of mt19937 for a given seed, but not the results of its
    // distributions, so plain remainders keep the values the same with another library.
    std::mt19937 draw(seed);
    tsmat m;
    m.allocsize(nodes, 3);
    for (int i = 1; i <= nodes; ++i) {
        m(i, 1) = static_cast<float>(draw() % 3 + 1);
        m(i, 2) = static_cast<float>(draw() % 2);
        // The cast comes before the division and so keeps the fraction: a remainder of 457 gives
        // 45.7.
        m(i, 3) = static_cast<float>(draw() % 1000) / 10;
    }
    return m;
}

tsmat coordinates(int nodes, unsigned seed) {
    std::mt19937 draw(seed);
    tsmat m;
    m.allocsize(nodes, 2);
    for (int i = 1; i <= nodes; ++i) {
        for (int j = 1; j <= 2; ++j) m(i, j) = static_cast<float>(draw() % 10000) / 100;
    }
    return m;
}

/// What an input field should name, from its caption: node attributes and partitions, coordinates, a network at two
/// periods, else the network, and a second network for every further network field.
std::string input_for(const DatasetField& field, bool& network_given, bool over_time) {
    const std::string caption = UpperCaseStr(field.caption);
    const auto says = [&](std::initializer_list<const char*> words) {
        for (const char* word : words) {
            if (caption.find(word) != std::string::npos) return true;
        }
        return false;
    };
    // The order of these tests decides when a caption fits several of them: one with both
    // "PARTITION" and "MULTIPLE" gets "attrs".
    if (says({"ATTRIB", "VECTOR", "PARTITION", "CRITERION", "GROUPS", "ORDER", "FRIENDLINESS", "MARGINALS", "POSITION",
              "VARIABLE 2"}))
        return "attrs";
    if (says({"COORD", "CONFIG"})) return "coords";
    if (says({"TIME SLICES", "STACKED", "MULTIPLE"})) return "periods";
    if (field.is_list) return "net|net2";
    // exchange returns the old flag and sets it, so the first field to get here takes "net" or
    // "periods" and later ones take "net2". Fields answered above do not set the flag.
    if (std::exchange(network_given, true)) return "net2";
    return over_time ? "periods" : "net";
}

}  // namespace

void write_fitting_inputs(int nodes) {
    const Labelled labels = named(nodes);
    const tsmat first = power_law(nodes, 1), second = power_law(nodes, 2);
    write_dataset("net", first, labels);
    write_dataset("net2", second, labels);
    DatasetWriter periods("periods");
    periods.append(first);
    periods.append(second);
    tsmat description = first;
    description.rdvn = tvec<std::string>(labels.rows);
    description.cdvn = description.rdvn;
    // The count has to equal the number of matrices appended above, as the description is copied
    // from a single one.
    description.setnm(2);
    periods.finish(description);
    write_dataset("attrs", attributes(nodes, 3), labels);
    write_dataset("coords", coordinates(nodes, 4), labels);
}

std::string script_on_fitting_inputs(const ListedCommand& row, const FormFields& form) {
    const std::string_view handler = row.command->handler;
    std::string script = fmt::format("command {}\n", handler);
    for (const std::string& output : form.unnamed_outputs) script += fmt::format("set {0} = {0}\n", output);
    bool network_given = false;
    const bool over_time = row.path.find("Longitudinal") != std::string::npos ||
                           std::string_view("Buildtiechangematrices1Click Unpack1Click Unpack2Click").find(handler) !=
                               std::string_view::npos;
    for (const DatasetField& input : form.inputs)
        script += fmt::format("set {} = {}\n", input.name, input_for(input, network_given, over_time));
    return script + "ok\n";
}

}  // namespace kovalt::test
