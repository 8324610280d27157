/*
 * Prints the three tables about a renumbered partition into one sink, so that their order and the
 * lines between them are compared as well.
 */
#include "report/partition_tables.h"

#include <gtest/gtest.h>

namespace kovalt::test {
namespace {

TEST(PartitionTables, ShowWhatEachCodeStandsFor) {
    // New codes follow the size of the old ones, not their order of appearance: -1 becomes 1
    // although 30 comes first.
    const auto partition = renumber(tivec{30, -1, 30});
    TextSink out;
    PrintRecodeTable(out, partition, "Row");
    PrintRecodeTableCounts(out, partition, "Group");
    DisplayBlocks(out, partition, "Blocks", {"Ann", "Bob", "Cy"});
    EXPECT_EQ(out.text(), R"(Warning: Row vector has been recoded.
Here is a translation table:

  Old Code    New Code
  ========    ========
     -1    =>     1
     30    =>     2

Warning: Group vector has been recoded.

Here is a translation table:

  Old Code    New Code   Frequency
  ========    ========   =========
     -1    =>     1           1
     30    =>     2           2

BLOCKS

Block    Value     Freq       Members:
----- -------- --------   ---------------
    1      -1       1    Bob
    2      30       2    Ann Cy

)");
}

}  // namespace
}  // namespace kovalt::test
