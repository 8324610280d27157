/*
 * Writes plain text tables that explain a partition: what its codes were before renumbering, and
 * which nodes each block holds. The tables built from a Renumbering read it both ways, from a new
 * code to its old value and size, and from a node to its new code.
 */
#include "report/partition_tables.h"

#include "base/strings.h"

namespace kovalt {

void PrintRecodeTable(TextSink& out, const Renumbering<int>& partition, std::string_view name) {
    out.println("Warning: {} vector has been recoded.", name);
    out.put("Here is a translation table:");
    out.lf();
    out.put("  Old Code    New Code");
    out.put("  ========    ========");
    // New codes run from 1 without gaps and index `values`: if that holds 5 and 9, the rows read 5
    // => 1 and 9 => 2.
    for (int code = 1; code <= partition.k(); ++code) out.println("{:7}    =>{:6}", partition.values[code], code);
    out.lf();
}

void PrintRecodeTableCounts(TextSink& out, const Renumbering<int>& partition, std::string_view name) {
    out.println("Warning: {} vector has been recoded.", name);
    out.lf();
    out.put("Here is a translation table:");
    out.lf();
    out.put("  Old Code    New Code   Frequency");
    out.put("  ========    ========   =========");
    for (int code = 1; code <= partition.k(); ++code)
        out.println("{:7}    =>{:6}    {:8}", partition.values[code], code, partition.counts[code]);
    out.lf();
}

void DisplayBlocks(TextSink& out, const Renumbering<int>& partition, std::string_view title, const tstrvec& labels) {
    tstrvec members(partition.k());
    // One pass over the nodes fills all the blocks, which keeps the members in node order. Each
    // code must lie in 1..k to index `members`.
    for (int j = 1; j <= partition.codes.n(); ++j) members[partition.codes[j]] += ' ' + labels.labelget(j);

    out.put(UpperCaseStr(title));
    out.lf();
    out.put("Block    Value     Freq       Members:");
    out.put("----- -------- --------   ---------------");
    for (int block = 1; block <= partition.k(); ++block)
        out.println("{:5}{:8}{:8}   {}", block, partition.values[block], partition.counts[block], members[block]);
    out.lf();
}

void PrintPartitionMetricsLegend(TextSink& out) {
    out.put("LEGEND:");
    out.put("  (1)nClusters = number of clusters in the partition");
    out.put("  (2)CL1 = proportion of items that fall in cluster 1");
    out.put("  ...");
    out.put("  (n)CLn = proportion of items that fall in cluster n");
    out.lf();
}

void print_block_assignments(TextSink& out, const tivec& partition, int k, const tstrvec& labels,
                             std::string_view heading) {
    out.println("{}", heading);
    out.lf();
    // Scans the whole partition once for each block. A block without members still gets its line,
    // and a node whose value is outside 1..k appears nowhere.
    for (int b = 1; b <= k; ++b) {
        out.print("{:>5}: ", b);
        for (int node = 1; node <= partition.n(); ++node) {
            if (partition[node] == b) out.print(" {}", labels.labelget(node));
        }
        out.lf();
    }
    out.lf();
}

}  // namespace kovalt
