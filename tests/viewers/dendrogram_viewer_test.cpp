/*
 * Checks how a dendrogram viewer takes in a partition, from a dataset by name or from a matrix in
 * memory, and what status, matrix list and cells it then reports. A failed open must leave the
 * earlier partition in place.
 */
#include "viewers/dendrogram_viewer.h"

#include "platform/error.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

class DendrogramViewerFrame : public Sandbox {};

TEST_F(DendrogramViewerFrame, OpensAndListsTheMatricesOfAPartitionDataset) {
    write_stack("sets", {{{1, 1}, {2, 1}}, {{1, 1}, {1, 1}}, {{2, 1}, {1, 1}}}, {.matrices = {"A", "B", "C"}});
    DendrogramViewer viewer;
    EXPECT_EQ(viewer.status(), "No file open");
    EXPECT_EQ(viewer.chosen_matrix(), -1);
    viewer.Open("sets");
    EXPECT_EQ(viewer.status(), "sets");
    EXPECT_THAT(viewer.matrix_items(), ElementsAre("A", "B", "C"));
    // The choice counts from 0, with -1 for none, while part() counts matrices, rows and columns
    // from 1.
    EXPECT_EQ(viewer.chosen_matrix(), 0);
    EXPECT_EQ(viewer.part()(3, 1, 1), 2);

    // A dataset that cannot be read leaves the viewer as it was.
    EXPECT_THROW(viewer.Open("absent"), FileError);
    EXPECT_EQ(viewer.status(), "sets");
    EXPECT_EQ(viewer.part().nm(), 3);
}

TEST_F(DendrogramViewerFrame, SetpartCopiesCellsAndOnRequestLabels) {
    DendrogramViewer viewer;
    tsmat crd = matrix_of({{1, 2, 3}, {4, 5, 6}});
    crd.rdvn = tstrvec(std::vector<std::string>{"x", "y"});
    viewer.setpart(crd, false, 1);
    EXPECT_EQ(viewer.part().nr(), 2);
    EXPECT_EQ(viewer.part().nc(), 3);
    EXPECT_EQ(viewer.part()(1, 2, 3), 6);
    EXPECT_EQ(viewer.part().rdvn.n(), 0);
    EXPECT_THAT(viewer.matrix_items(), ElementsAre("1"));
    viewer.setpart(crd, true, 1);
    EXPECT_THAT(viewer.part().rdvn, ElementsAre("x", "y"));
    // A single matrix was given, so the number 1 is accepted above and 2 is refused.
    EXPECT_THROW(viewer.setpart(crd, true, 2), Error);
}

}  // namespace
}  // namespace kovalt::test
