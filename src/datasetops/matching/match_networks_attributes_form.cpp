/*
 * Rewrites network and attribute datasets so that their outputs share the same nodes as rows, in
 * the same order. One node list is made first from the row labels of both kinds. Each input is
 * then matched to that list by label and written under its own name with the suffix. Networks take
 * the list for their columns too, while attribute datasets keep the columns they have.
 */
#include "base/values.h"
#include "datasetops/matching/commands.h"
#include "datasetops/matching/matched_outputs.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Read from the radio group by position, as is WhichNodes, so the enumerators must stay in the
// order of the captions.
enum class NodeOrder { first_occurrence, lexicographic };
enum class WhichNodes { networks, attributes, intersection, union_of };

/// The ordered union of the row labels of the datasets.
tstrvec row_label_union(const std::vector<tsmat>& headers) {
    // The empty list at the start adds no labels, but gives combine_labels something to work on
    // when there are no datasets of this kind.
    std::vector<tstrvec> lists{tstrvec()};
    for (const tsmat& header : headers) lists.push_back(header.rdvn);
    return combine_labels(lists, LabelSet::union_of);
}

class TMatchNetworksAttributes final : public ui::Form {
public:
    TMatchNetworksAttributes() : Form("  Match Network and Attribute Datasets", 4350) {
        add(row(group("Network Datasets", NetworkFiles.echoes("Input Network Files:", ui::ListEcho::under_heading)),
                group("Attribute Datasets",
                      AttributeFiles.echoes("Input Attribute Files:", ui::ListEcho::under_heading))),
            Label1, row(WhichNodes.echoes("Which Nodes to Use"), SortNodes.echoes("Sort Nodes By")),
            row(CaseSensitive.echoes("Case-Sensitive matching?"), Suffix.echoes("Suffix")));
        for (ui::DatasetList* list : {&NetworkFiles, &AttributeFiles}) {
            list->browse_button.set_caption("...");
            list->clear_button.set_caption("X");
        }
    }

private:
    void run() override {
        tlogfile log("Match Network Datasets with Attribute Datasets");
        ui::echo(log, NetworkFiles, AttributeFiles, WhichNodes, SortNodes, CaseSensitive, Suffix);
        log.lf();
        log.report([&] { match(log); }, AfterFailure::show);
    }

    void match(Log& log) {
        const Names networks = existing_datasets(log, NetworkFiles.names());
        const Names attributes = existing_datasets(log, AttributeFiles.names());
        // The form then shows the names that the run works on, which are those existing_datasets
        // gave back.
        NetworkFiles.set_lines(networks);
        AttributeFiles.set_lines(attributes);
        // Header d belongs to name d in both kinds, and the loops below use one index for the two.
        const std::vector<tsmat> network_headers = headers_of(networks);
        const std::vector<tsmat> attribute_headers = headers_of(attributes);
        // Column labels of networks do not count here: with rows a and b and columns a, b and c, a
        // network contributes a and b only.
        const tstrvec nodes = node_list(row_label_union(network_headers), row_label_union(attribute_headers));
        // Comes before the first write, so a run without nodes creates no output.
        if (nodes.isempty()) throw Error("No node (row) labels in common across datasets.");

        Names network_outputs, attribute_outputs;
        for (std::size_t d = 0; d < networks.size(); ++d) {
            const tsmat& header = network_headers[d];
            network_outputs.push_back(matched_name(networks[d], Suffix.text()));
            // Rows and columns are looked up apart, so a network whose columns are ordered
            // differently from its rows still comes out with both in the order of nodes.
            const MatchedPositions at{unique_positions(header.rdvn, nodes), unique_positions(header.cdvn, nodes)};
            write_matched(networks[d], network_outputs.back(), at, nodes, nodes, missing);
            Label1.set_caption(std::to_string(nodes.n()));
        }
        for (std::size_t d = 0; d < attributes.size(); ++d) {
            const tsmat& header = attribute_headers[d];
            attribute_outputs.push_back(matched_name(attributes[d], Suffix.text()));
            // Only the rows are matched. The columns are taken by number, 1 to 3 for three
            // columns, and so keep their order and, in the call below, their own labels.
            const MatchedPositions at{first_positions(header.rdvn, nodes), one2n(header.nc())};
            write_matched(attributes[d], attribute_outputs.back(), at, nodes, header.cdvn, missing);
        }
        log.println("Newly Created Network Datasets:\n");
        list_outputs(log, network_outputs);
        log.println("\nNewly Created Attribute Datasets:\n");
        list_outputs(log, attribute_outputs);
        log.println("\nUse the Display function to see the newly create matrices\n");
    }

    // With c and a in the networks and b and c in the attribute datasets, the intersection is c
    // and the union in order of first occurrence is c, a, b, networks coming first. Sorting makes
    // that a, b, c.
    tstrvec node_list(const tstrvec& in_networks, const tstrvec& in_attributes) const {
        tstrvec nodes;
        // The member WhichNodes hides the enumeration of the same name, so the type needs the word
        // enum here. In the case labels the name stands before :: and finds the type without it.
        switch (WhichNodes.as<enum WhichNodes>()) {
            case WhichNodes::networks: nodes = in_networks; break;
            case WhichNodes::attributes: nodes = in_attributes; break;
            case WhichNodes::intersection:
                nodes = combine_labels({{in_networks, in_attributes}}, LabelSet::intersection);
                break;
            case WhichNodes::union_of:
                nodes = combine_labels({{in_networks, in_attributes}}, LabelSet::union_of);
                break;
        }
        // Sorting comes last and applies to whichever list was chosen, so the order of first
        // occurrence lasts only if this is skipped.
        if (SortNodes.as<NodeOrder>() == NodeOrder::lexicographic) sort_labels(nodes);
        return nodes;
    }

    ui::DatasetList NetworkFiles{"NetworkFiles"};
    ui::DatasetList AttributeFiles{"AttributeFiles"};
    ui::Label Label1{"Label1", "0"};
    // The initial choice, 0, takes the nodes of the networks, so an attribute dataset gains rows
    // for nodes it lacks and loses those that no network has.
    ui::RadioGroup WhichNodes{"WhichNodes",
                              "Which nodes to use",
                              {"Network - only nodes found in the network datasets",
                               "Attributes - only nodes found in the attribute datasets",
                               "Intersection - only nodes found in both kinds of datasets",
                               "Union - nodes found in either network or attribute datasets"},
                              0};
    ui::RadioGroup SortNodes{"SortNodes",
                             "Sort nodes by",
                             {"First Occurrence - Order of first appearance", "Lexicographic - Alphabetical order"},
                             1};
    ui::CheckBox CaseSensitive{"CaseSensitive", "Case-sensitive"};
    ui::Edit Suffix{"Suffix", "Output file suffix:", "-Matched"};
};

}  // namespace

void ShowMatchNetworksAttributes() { ui::show<TMatchNetworksAttributes>(); }

}  // namespace kovalt
