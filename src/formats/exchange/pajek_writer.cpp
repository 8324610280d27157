#include "formats/exchange/pajek_writer.h"

#include <algorithm>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/vector_edits.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr int axes = 3;

std::string fixed(double x, int width, int decimals) {
    std::string text;
    append_fixed(text, x, width, decimals);
    return text;
}

/// A tie's value with 4 decimals, or with as many as it takes to read back as the same value where 4 would not: a small
/// value would otherwise read back as no tie at all.
std::string tie_value(float value) {
    std::string text = fixed(value, 9, 4);
    if (static_cast<float>(StrToFloatOrMissing(text)) == value) return text;
    return PadLeft(shortest_fixed(value), 9);
}

}  // namespace

tivec nodes_with_ties(const tsmat& network) {
    tbvec tied(network.nr());
    for (int i = 1; i <= network.nr(); ++i) {
        for (int j = 1; j <= network.nc(); ++j) {
            if (i != j && is_tie(network(i, j))) tied[i] = tied[j] = true;
        }
    }
    tivec nodes = one2n(network.nr());
    delete_if(nodes, [&](int node) { return !tied[node]; });
    return nodes;
}

/// A vertex label stands in double quotes, which cannot hold one: it would end the label early and shift the rest of
/// the line. So a double quote in a label is written as a single one.
std::string vertex_label(std::string label) {
    std::ranges::replace(label, '"', '\'');
    return QuoteStr(label);
}

LabelsOnOneLine write_pajek_network(TextSink& out, const tsmat& network, const tsmat& coordinates, const tivec& nodes) {
    LabelsOnOneLine one_line;
    out.println("*Vertices      {}", nodes.n());
    for (int i = 1; i <= nodes.n(); ++i) {
        std::string label = network.rdvn.labelget(nodes[i]);
        put_on_one_line(label, "node", nodes[i], one_line);
        out.print("     {} {}", i, vertex_label(std::move(label)));
        for (const float x : coordinates.row(nodes[i]).first(std::min(coordinates.nc(), axes)))
            out.print(" {}", fixed(x, 9, 4));
        out.lf();
    }
    out.put("*Arcs");
    const std::span<const int> written(nodes);
    for (int i = 1; i <= nodes.n(); ++i) {
        checkpoint(i, nodes.n());
        const std::span<const float> row = network.row(nodes[i]);
        for (int j = 1; j <= nodes.n(); ++j) {
            const float value = row[written[j - 1] - 1];
            if (is_tie(value)) out.println("{:7}{:7} {}", i, j, tie_value(value));
        }
    }
    return one_line;
}

void write_pajek_values(TextSink& out, const tsvec& values, int decimals) {
    out.println("*vertices {}", values.n());
    for (const float value : values) out.put(fixed(value, 10, decimals));
}

}  // namespace kovalt
