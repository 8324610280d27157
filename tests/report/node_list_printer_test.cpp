/*
 * Prints one node list as plain lists and as paths, with nodes 3 and 1 shown as c and a.
 */
#include "report/node_list_printer.h"

#include <gtest/gtest.h>

#include "support/node_lists.h"

namespace kovalt::test {
namespace {

TEST(NodeListPrinter, WritesListsAndPathsByLabel) {
    tnodelist list = list_of({{3, 1}, {}}, 3);
    list.title = "Walks";
    list.cdvn = {"a", "b", "c"};
    TextSink lists, paths;
    // The empty second list is skipped here, while displaypaths keeps its line.
    displayaslist(lists, list, " ", EmptyLists::skipped);
    displaypaths(paths, list);
    EXPECT_EQ(lists.text(), "Walks\n\n  1:  c a\n\n");
    EXPECT_EQ(paths.text(), "Walks\n\n  1: c -> a\n  2: \n\n");
}

}  // namespace
}  // namespace kovalt::test
