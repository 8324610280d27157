/*
 * Checks the conversion of ego networks, one pair of CSV files per ego, into a single joined
 * network and an attribute dataset. The fixture writes the files of two egos, and convert passes a
 * list of names to the form and presses ok. The rows of both outputs run in the same order, each
 * ego followed by its alters. A refused conversion must leave no network behind.
 */
#include "datasetops/convert/commands.h"
#include "driver/command_test.h"
#include "platform/file.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class EgonetConverter : public CommandTest {
protected:
    EgonetConverter() {
        write_file("e1_matrix.csv", "Alter,Ann,Bob\nAnn,0,1\nBob,2,0\n");
        // The quoted heading holds a comma, and the files of e2 end their lines with a carriage
        // return as well, so the parser has to cope with both.
        write_file("e1_alter_summary.csv", "Alter,age,\"close, very\"\nAnn,30,1\nBob,41,0\n");
        write_file("e2_matrix.csv", "Alter,Cy,Di,Ed\r\nCy,0,1,1\r\nDi,1,0,0\r\nEd,1,,0\r\n");
        write_file("e2_alter_summary.csv", "Alter,age\nCy,22\nDi,23\nEd,24\n");
    }

    Transcript convert(const std::string& files, const std::string& options = "set afn = attrs") {
        return play("command EgonettoKOVALT1Click\nset Memo1 = " + files + "\n" + options + "\nok");
    }
};

TEST_F(EgonetConverter, PlacesEachEgoNetworkAsABlockUnderItsEgo) {
    // Both files of e1 name one ego.
    convert("e1_matrix.csv|e1_alter_summary.csv|e2_weighted_matrix.csv");
    const tsmat network = read_dataset("joinedmats");
    // Rows 1 and 4 are the egos, whose ties stay 0, and no tie joins the two blocks. The empty
    // cell from Ed to Di is read as 0.
    EXPECT_TRUE(has_cells(network, {{0, 0, 0, 0, 0, 0, 0},
                                    {0, 0, 1, 0, 0, 0, 0},
                                    {0, 2, 0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0, 1, 1},
                                    {0, 0, 0, 0, 1, 0, 0},
                                    {0, 0, 0, 0, 1, 0, 0}}));
    EXPECT_EQ(texts_of(network.cdvn), (Texts{"e1", "e1Ann", "e1Bob", "e2", "e2Cy", "e2Di", "e2Ed"}));
    const tsmat attributes = read_dataset("attrs");
    EXPECT_EQ(texts_of(attributes.cdvn), (Texts{"age", "close, very", "IsEgo", "WhichEgo"}));
    // The attribute columns come from e1, and e2, which has no second attribute, gets 0 there. The
    // egos have 0 for both attributes and 1 for IsEgo.
    EXPECT_TRUE(has_cells(
        attributes,
        {{0, 0, 1, 1}, {30, 1, 0, 1}, {41, 0, 0, 1}, {0, 0, 1, 2}, {22, 0, 0, 2}, {23, 0, 0, 2}, {24, 0, 0, 2}}));
    EXPECT_FALSE(HeaderFileExists("joinedmats-w"));
}

TEST_F(EgonetConverter, RefusesTablesThatDoNotFitAndNamesThem) {
    write_file("e3_matrix.csv", "Alter,Fay\nFay,0\n");
    write_file("e3_alter_summary.csv", "Alter,Fay\nFay,0\nGus,1\n");
    write_file("e4_matrix.csv", "Alter,Hal\nHal,0\n");
    write_file("e4_alter_summary.csv", "Alter,a,b,c\nHal,1,2,3\n");
    // e3 has one alter in its matrix but two in its summary. e4 brings three attributes where e1
    // has set two; fewer would be accepted.
    const std::tuple<std::string, std::string> cases[] = {
        {"e9_matrix.csv", "e9_matrix.csv."},
        {"e3_matrix.csv", "e3_matrix.csv is not square"},
        {"e1_matrix.csv|e4_matrix.csv", "e4_alter_summary.csv has more attributes"},
    };
    for (const auto& [files, message] : cases) {
        const Transcript t = convert(files);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << files;
        EXPECT_FALSE(HeaderFileExists("joinedmats"));
    }
    // Joinedmats differs from the network's name joinedmats only in case, and that is not enough
    // to tell the two outputs apart.
    const Transcript t = convert("e1_matrix.csv", "set afn = Joinedmats");
    EXPECT_THAT(t.messages, ElementsAre("The network and the attributes need names of their own."));
    EXPECT_THAT(convert("").messages, ElementsAre("Nothing to do."));
}

TEST_F(EgonetConverter, TheProjectConversionFormDoesNothing) {
    const Transcript t = play([] { ShowProjectConversion(); }, "set NetFn = net\nok");
    EXPECT_TRUE(t.messages.empty());
    EXPECT_FALSE(HeaderFileExists("net"));
}

}  // namespace
}  // namespace kovalt::test
