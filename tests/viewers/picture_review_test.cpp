/*
 * Plays scripts of dialog commands and compares the messages, values and text they record. The
 * first test saves a picture, then shows and prints it from the file; the second gives the review
 * dialog names it cannot show. Saved files carry over from one script to the next.
 */
#include "driver/command_test.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "ui/printer.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class PictureReview : public CommandTest {};

TEST_F(PictureReview, ASavedDendrogramIsShownAndPrinted) {
    write_dataset("part", {{1, 1, 1}, {2, 1, 1}, {3, 2, 1}});
    ui::chosen_printer().setOutputFileName("review.pdf");
    const Transcript t = play(
        "command Draw2Click\nset InputFn = part\nok\nchoose tree.bmp\nclick SaveBtn\n"
        "command ReviewDendrogram1Click\nset InputFn = tree.bmp\nok\nshot review.png\nclick Print\nok\n"
        "command ReviewTreeDiagram1Click\nget InputFn\ncancel");
    EXPECT_THAT(t.messages,
                ElementsAre("Printing complete. The printout is the PDF file " + absolute_path("review.pdf") + "."));
    // The one value is InputFn of the tree diagram dialog, which opens empty although the
    // dendrogram dialog was just given tree.bmp.
    EXPECT_THAT(t.values, ElementsAre(""));
    EXPECT_THAT(t.text, HasSubstr("[window] Cluster Diagram"));
    EXPECT_TRUE(file_exists("review.pdf"));

    ui::chosen_printer().setOutputFileName("nowhere/review.pdf");
    EXPECT_THAT(play("command ReviewDendrogram1Click\nset InputFn = tree.bmp\nok\nclick Print\nok").messages,
                ElementsAre("ERROR: Printing error."));
}

TEST_F(PictureReview, AFileThatIsNoPictureBringsTheDialogBackEmpty) {
    write_dataset("part", {{1, 1}, {2, 1}});
    // part.##h belongs to the dataset just written, absent.bmp was never written; either way
    // InputFn comes back empty without a message.
    const Transcript t = play(
        "command ReviewDendrogram1Click\nset InputFn = part.##h\nok\nget InputFn\nset InputFn = absent.bmp\nok\n"
        "get InputFn\ncancel");
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(t.values, ElementsAre("", ""));
}

}  // namespace
}  // namespace kovalt::test
