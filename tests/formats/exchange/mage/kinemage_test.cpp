/*
 * Compares kinemage text from the one-mode, two-mode and grouped writers with expected strings,
 * then runs the Mage form on saved datasets. The writers share one fixed heading, and the drawing
 * helper cuts off the opening lines so that a test can look at the lists alone. The form tests
 * cover what surrounds the writers: showing the file or launching a viewer, and datasets whose
 * sizes do not match. Those runs share one output name, so each check of the file belongs to the
 * run just before it.
 */
#include "formats/exchange/mage/kinemage.h"

#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The time is passed in as text, which keeps the expected output free of the clock.
const KinemageHeading heading{"net.kin", "05 Mar 24 17:03:09", "KOVALT footer"};

/// What follows the opening lines.
std::string drawing(const std::string& file) { return file.substr(file.find("@zclipoff\n") + 10); }

TEST(Kinemage, OneModeDrawsEachTieOfASymmetricNetworkOnce) {
    // The axes share one scale, which takes the largest coordinate to 9. Here that is 4, so the
    // factor is 2.25 and (1, 2, 4) becomes 2.25, 4.5 and 9. The 7 in the fourth column must not
    // count, or the factor would be smaller.
    tsmat points = matrix_of({{0, 0, 0, 7}, {1, 2, 4, 7}, {1, 1, 1, 7}});
    points.rdvn = {"a", "b", "c"};
    TextSink symmetric;
    WriteMageOneMode(symmetric, heading, {}, matrix_of({{1, 2, 0}, {2, 0, NA}, {0, NA, 0}}), points);
    EXPECT_THAT(symmetric.text(), StartsWith("@text\nMage file net.kin\n created on \n05 Mar 24 17:03:09\n"
                                             "by Kovalt 5 for Windows\nKOVALT footer\n\n@kinemage 0\n@caption\n\n"
                                             "@fontsizelabel 20\n@zoom 1.00\n@thickline\n@zclipoff\n"));
    // The pair 1 and 2 is tied both ways with the same value and gives one line without an arrow.
    // The diagonal and the missing cells draw nothing, and missing cells on both sides still leave
    // the matrix symmetric.
    EXPECT_EQ(drawing(symmetric.text()), R"(@group {net.kin} animate movieview=1
@subgroup {nodes} dominant
@balllist 0 color=sky radius=0.150
{1 a} 0.0000 0.0000 0.0000
{2 b} 2.2500 4.5000 9.0000
{3 c} 2.2500 2.2500 2.2500
@subgroup {labels} dominant
@labellist 0 color=yellow
{a} 0.0000 0.0000 0.0000
{b} 2.2500 4.5000 9.0000
{c} 2.2500 2.2500 2.2500
@subgroup {ties} dominant
@vectorlist {ties} color=white radius=0.250 width=2 angle=20
P  0.0000 0.0000 0.0000
   2.2500 4.5000 9.0000
)");

    TextSink directed;
    // One-way ties switch the list to arrows, with one for each tie: 2 to 1 and 3 to 2. Points
    // that all lie at the origin have no extent to scale by and must still come out as zeros.
    WriteMageOneMode(directed, heading, {}, matrix_of({{0, 0, 0}, {2, 0, 0}, {0, 1, 0}}), tsmat(3, 3));
    EXPECT_THAT(drawing(directed.text()), EndsWith("@arrowlist {ties} color=white radius=0.250 width=2 angle=20\n"
                                                   "P  0.0000 0.0000 0.0000\n   0.0000 0.0000 0.0000\n"
                                                   "P  0.0000 0.0000 0.0000\n   0.0000 0.0000 0.0000\n"));
}

TEST(Kinemage, TwoModeTiesJoinRowsToColumnPoints) {
    // The points of the rows come first and those of the columns after them. With one row, column
    // 1 is point 2, so the single tie runs from point 1 to (9, 0, 0). The largest coordinate is 9
    // already and the scale changes nothing.
    tsmat points = matrix_of({{0, 0, 0}, {9, 0, 0}, {0, 9, 0}});
    TextSink out;
    WriteMageTwoMode(out, heading, {.arrow_size = 0.5}, matrix_of({{1, 0}}), points);
    EXPECT_THAT(out.text(), HasSubstr("@subgroup {C nodes} dominant\n@balllist 0 color=red radius=0.150\n"
                                      "{2 2} 9.0000 0.0000 0.0000\n{3 3} 0.0000 9.0000 0.0000\n"));
    EXPECT_THAT(out.text(), HasSubstr("@subgroup {C labels} dominant\n@labellist 0 color=orange\n{2}"));
    EXPECT_THAT(out.text(), EndsWith("radius=0.500 width=2 angle=20\nP  0.0000 0.0000 0.0000\n"
                                     "   9.0000 0.0000 0.0000\n"));
}

TEST(Kinemage, GroupsAreTheRoundedValuesInAscendingOrder) {
    // 2 and 2.4 round to the same group, which leaves the groups 1, 2 and 5. Node 4 has the lowest
    // value and is therefore drawn first.
    tsmat attributes = matrix_of({{2}, {2.4}, {5}, {1}});
    attributes.cdvn = {"team"};
    tsmat network = matrix_of({{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 1, 0}});
    network.rdvn = {"a", "b", "c", "d"};
    TextSink out;
    WriteMageGrouped(out, heading, {}, network, tsmat(4, 3), attributes);
    const std::string text = drawing(out.text());
    EXPECT_THAT(text, StartsWith("@group {team}\n@subgroup {group 1} \n@balllist {nodes} color=sky radius=0.150\n"
                                 "{4 d} 0.0000 0.0000 0.0000\n@labellist {labels} color=white\n"
                                 "{  d} 0.0000 0.0000 0.0000\n@subgroup {group 2} \n"
                                 "@balllist {nodes} color=red radius=0.150\n{1 a}"));
    // Colours go by the place of a group in the order, not by its value: 5 is the third group and
    // gets the third colour.
    EXPECT_THAT(text, HasSubstr("@subgroup {group 5} \n@balllist {nodes} color=sea"));
    // The tie lists number groups by place too, so group 5 is G3 here. Ties within G1 take that
    // group's colour and ties between groups are white. A pair of groups without ties keeps its
    // heading.
    EXPECT_THAT(text, HasSubstr("@Subgroup {Ties}\n@vectorlist {G1<->G1} color=sky radius=0.250 width=2 angle=20\n"
                                "@vectorlist {G2<->G1} color=white"));
    // The tie between nodes 3 and 4 joins groups 5 and 1, so a P line must follow this heading.
    EXPECT_THAT(text, HasSubstr("{G3<->G1} color=white radius=0.250 width=2 angle=20\nP "));
    EXPECT_THAT(out.text(), HasSubstr("by Kovalt 5 for Windows\nKOVALT footer\n\n"));
}

TEST(Kinemage, AMissingOrHugeAttributeNamesNoGroup) {
    const tsmat network = matrix_of({{0, 1}, {1, 0}});
    // A group is a whole number, and none of these values rounds to one that an int can hold. NaN
    // fails every comparison, so a check of bounds has to be written with it in mind.
    for (const double value : {double(NA), 3e36, double(NAN)}) {
        tsmat attributes = matrix_of({{1}, {value}});
        attributes.cdvn = {"team"};
        TextSink out;
        EXPECT_THROW(WriteMageGrouped(out, heading, {}, network, tsmat(2, 3), attributes), Error) << value;
    }
}

class MageExport : public CommandTest {
protected:
    MageExport() { write_dataset("net", {{0, 1}, {0, 0}}, {{"ann", "bo"}}); }
};

TEST_F(MageExport, ShowsTheFileOrLaunchesTheViewer) {
    const Transcript shown = play("command Mage1Click\nset InputNetFn = net\nset pLaunch = No\nok");
    EXPECT_THAT(shown.messages, ElementsAre());
    EXPECT_THAT(read_log("net.kin"), HasSubstr("@arrowlist {ties}"));

    // A program that ends at once and does nothing stands in for the viewer. The ball size big is
    // no number: two oks give one launch, and the form opened next shows 0.150.
    settings.Mage = "/bin/true";
    EXPECT_THAT(
        play("command Mage1Click\nset InputNetFn = net\nset BallSizeStr = big\nset pLaunch = Yes\nok\nok").launches,
        ElementsAre("/bin/true net.kin"));
    EXPECT_THAT(play("command Mage1Click\nget BallSizeStr").values, ElementsAre("0.150"));
}

TEST_F(MageExport, CoordinatesOfAnotherCountAreRefusedOrCut) {
    write_dataset("wide", {{0, 1, 1}, {0, 0, 1}});
    write_dataset("xy", {{0, 0}, {1, 1}});
    write_dataset("three", {{0}, {1}, {2}});
    // Launching is off in each run, so the messages come from the export alone.
    const auto run = [&](const std::string& lines) {
        return play("command Mage1Click\nset pLaunch = No\n" + lines + "\nset OutputFn = out.kin\nok").messages;
    };
    // A 2 by 3 network needs a point for each row and each column, which makes 5.
    EXPECT_THAT(run("set InputNetFn = wide\nset InputCoordFn = xy"), ElementsAre(HasSubstr("coordinates need 5 rows")));
    // Three rows for two nodes bring a warning and not a refusal: the file is written all the
    // same, as the next check shows.
    EXPECT_THAT(run("set InputNetFn = net\nset InputCoordFn = three\nset NodeAtt = xy"),
                ElementsAre(HasSubstr("MAY NOT BE CORRECT.")));
    EXPECT_THAT(read_log("out.kin"), HasSubstr("{2 bo}"));
    // Both fields are emptied here, so the 2 by 3 network is drawn without the datasets named in
    // the runs above.
    EXPECT_THAT(run("set InputNetFn = wide\nset InputCoordFn = none\nset NodeAtt ="), ElementsAre());
    EXPECT_THAT(read_log("out.kin"), HasSubstr("@subgroup {C nodes} dominant"));
    EXPECT_THAT(run("set InputNetFn ="), ElementsAre(HasSubstr("Give a network dataset")));
}

}  // namespace
}  // namespace kovalt::test
