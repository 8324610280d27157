/*
 * Checks the composite controls of forms: dataset and file choosers, a selection of rows, an
 * attribute list and a list of datasets. One form holds one of each, and scripts type into the
 * controls, press their buttons and read them back. The form is remembered between scripts, so a
 * test's later steps start from what earlier ones left in it. The datasets lie in the working
 * folder and in a subfolder, because paths are shown differently for the two.
 */
#include <QApplication>
#include <QFocusEvent>
#include <QWidget>
#include <filesystem>

#include "base/settings.h"
#include "driver/command_test.h"
#include "support/datasets.h"
#include "ui/form.h"
#include "ui/widgets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

struct Choosers : ui::Form {
    // Members are built in the order of their declaration, before this body runs. Rows is given
    // Input, so Input has to be declared first.
    Choosers() : Form("Choosers") { add(Input, Output, Text, Rows.after_browse_append(" Col 1"), Attribute, List); }

    ui::InputDataset Input{"Input", "Input:"};
    ui::OutputDataset Output{"Output", "Output:", "kept"};
    ui::OutputFile Text{"Text", "Text:", "", {"Text|*.txt|Commas|*.csv", ".txt"}};
    ui::SelectionEdit Rows{"Rows", "Which rows:", "ALL", Input, Dimension::rows};
    ui::AttributeChooser Attribute{{"AttrFn", "Attribute:"}, {"Dim", "Dimension:"}, {"Vars", "Value:"}};
    ui::DatasetList List{"List", "Datasets:"};
};

class ChoosersTest : public CommandTest {
protected:
    ChoosersTest() {
        std::filesystem::create_directory("sub");
        // People has labels for rows and columns; sub/bare has none, for the cases where labels
        // must be made up or are refused.
        write_dataset("people", {{1, 2}, {3, 4}, {5, 6}}, {{"Ann", "Bob", "Cy"}, {"age", "rank"}});
        write_dataset("sub/bare", {{1, 2, 3}, {4, 5, 6}});
    }

    Texts values(std::string_view script) { return play_on<Choosers>(script).values; }
    const std::string here = folder.path();
};

TEST_F(ChoosersTest, BrowseButtonsFillTheirEditsAndCancellingChangesNothing) {
    EXPECT_THAT(values("choose people.##h\nclick InputBrowse\nget Input"), ElementsAre("people"));
    EXPECT_THAT(values("choose sub/bare.##h\nclick InputBrowse\nget Input"), ElementsAre(here + "/sub/bare.##h"));
    // No file is chosen beforehand, so the file dialog counts as cancelled and the default stays.
    EXPECT_THAT(values("click OutputBrowse\nget Output"), ElementsAre("kept"));
    EXPECT_THAT(values("choose new.##h\nclick OutputBrowse\nget Output"), ElementsAre(here + "/new"));
    settings.DisplayFullPathnames = false;
    // The first extension of the control, .txt, is added to a name typed without one.
    EXPECT_THAT(values("choose notes\nclick TextBrowse\nget Text"), ElementsAre("notes.txt"));
    EXPECT_THAT(values("choose people.##h|sub/bare.##h\nclick Browse\nget List\nclick Clear\nget List"),
                ElementsAre("people|" + here + "/sub/bare", ""));
}

TEST_F(ChoosersTest, ASelectionIsPickedByLabelsOrNamedAsADataset) {
    // Picked as Cy, then Ann, but written as positions in the order of the dataset.
    EXPECT_THAT(values("set Input = people\nclick L\nset ulabels = Cy|Ann\nok\nget Rows"), ElementsAre("1 3 "));
    EXPECT_THAT(values("click L\nset ulabels = Bob\ncancel\nget Rows"), ElementsAre("1 3 "));
    // Browsing names a dataset as the selection: the name goes in quotes and the form's " Col 1"
    // is added after it.
    EXPECT_THAT(values("choose people.##h\nclick RowsBrowse\nget Rows"), ElementsAre("\"people\" Col 1"));
    // The transcript holds one message, so the click with an empty input said nothing.
    EXPECT_EQ(play_on<Choosers>("set Input =\nclick L\nset Input = sub/bare\nclick L").text,
              "[message] Error: File does not contain labels.\n");
}

TEST_F(ChoosersTest, TheAttributeListFollowsDatasetAndDimensionAndKeepsItsChoice) {
    // This reference stays valid through the test because each script plays on the same remembered
    // form.
    const ui::AttributeChooser& chooser = ui::remembered<Choosers>().Attribute;
    EXPECT_THAT(values("set AttrFn = people\nget Vars\nset Dim = Row\nget Vars\nset Vars = bob"),
                ElementsAre("age", "Ann"));
    EXPECT_THAT(values("get Vars"), ElementsAre("Bob"));
    // Bob is the second row of people. The name was typed as "bob" and matched without regard to
    // case.
    EXPECT_EQ(chooser.load(), (tsvec{3, 4}));

    // A dataset that cannot be found leaves the list as it was, here the row labels of people.
    values("set AttrFn = absent");
    EXPECT_THAT(chooser.attribute.items(), ElementsAre("Ann", "Bob", "Cy"));
    values("set AttrFn = sub/bare\nset Dim = Column");
    EXPECT_THAT(chooser.attribute.items(), ElementsAre("C1", "C2", "C3"));

    // A header written after the name was typed is read when the edit is left.
    values("set AttrFn = later");
    write_dataset("later", {{1, 2}}, {{"Dee"}, {"x", "y"}});
    // Sent straight to the field, since no real focus change happens here. It must make the
    // chooser read the header again although the typed name is the same.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(chooser.dataset.widgets().field, &leave);
    EXPECT_THAT(chooser.attribute.items(), ElementsAre("x", "y"));

    // Labels that are bare numbers get an R in front, which plain numbering leaves out.
    write_dataset("coded", {{1}, {2}}, {{"101", "102"}});
    EXPECT_EQ(ui::LoadDimensionLabels("coded", Dimension::rows), (Texts{"R101", "R102"}));
    EXPECT_EQ(ui::LoadDimensionLabels("coded", Dimension::rows, ui::Numbering::plain), (Texts{"101", "102"}));
}

}  // namespace
}  // namespace kovalt::test
