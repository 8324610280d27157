/*
 * Plays the option dialogs by script and compares what was typed with what ends up in the global
 * settings and, for some options, in the user's registry. Settings carry over from one play to the
 * next within a test, so several checks depend on the value that an earlier step stored. Questions
 * and folder choices are answered by lines placed in the script ahead of the click that needs
 * them, and are used up in order.
 */
#include "base/registry.h"
#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

using Options = CommandTest;

// Reads the registry afresh at each call, so it sees what a dialog stored and not a copy in
// memory; nullopt means that the name has no value.
std::optional<std::string> registered(std::string_view key, std::string_view name) {
    return read_registry(RegistryRoot::current_user).read(key, name);
}

TEST_F(Options, NumbersAreTakenAsEachDialogReadsThem) {
    struct Case {
        std::string script;
        int Settings::*setting;
        int expected;
        std::size_t messages = 0;
    };
    const std::string decimals = "command Decimalplaces1Click\nset LabeledEdit1 = ";
    // The rows run in order and build on each other: the cancelled 9 leaves the 4 of the row
    // before, the refused width 10 leaves 25, and the refused abc leaves -5. The sign of decimals
    // depends on the order too, as 5 is stored as -5 at the start, while 4 stays 4 after a 0.
    for (const auto& [script, setting, expected, messages] : std::vector<Case>{
             {decimals + "5\nok", &Settings::Decimals, -5},
             {decimals + "-2\nok", &Settings::Decimals, -2},
             {decimals + "x\nok", &Settings::Decimals, 0},
             {decimals + "4\nok", &Settings::Decimals, 4},
             {decimals + "9\ncancel", &Settings::Decimals, 4},
             {"command PageSize1Click\nset Size = abc\nok", &Settings::PageWidth, 2048},
             {"command PageSize1Click\nset Size = 25\nok", &Settings::PageWidth, 25},
             {"command PageSize1Click\nset Size = 10\nok", &Settings::PageWidth, 25, 1},
             {"answer -5\ncommand Widthofcolumns1Click", &Settings::ColumnWidth, -5},
             {"answer abc\ncommand Widthofcolumns1Click", &Settings::ColumnWidth, -5, 1},
             {"command KOVALTFileType1Click\nset ft = #2\nok", &Settings::FileVersion, 5000},
             {"command KOVALTFileType1Click\nset FileTypeOptions = #1\nok", &Settings::FileVersionMethod, 1},
         }) {
        EXPECT_EQ(play(script).messages.size(), messages) << script;
        EXPECT_EQ(settings.*setting, expected) << script;
    }
    EXPECT_EQ(settings.FileVersion, 5000);
    // The registry holds the last number accepted with ok, not the 9 that was cancelled.
    EXPECT_EQ(registered(kovalt_registry_key, "Decimals"), "4");

    play("command LogFileOptions1Click\nset Option = add\nok");
    EXPECT_EQ(settings.output_mode, OutputMode::append);
}

TEST_F(Options, AbsurdNumbersTypedIntoTheDialogsLeaveTheNextTableAsTheDefaultsPrintIt) {
    write_dataset("net", {{1.5, 2}, {3, 4}});
    const auto table = [&] {
        const std::string log = play("command Display1Click\nset DispDSFilename = net\nok").log();
        // The log from "Running time" on differs between runs, so the comparison stops before it.
        return log.substr(0, log.find("Running time"));
    };
    play("command PageSize1Click\nset Size = 25\nok");
    const std::string narrow = table();
    // One value near the upper end of int and the lowest int itself, which has no positive
    // counterpart in 32 bits. After each, the table must match the one printed at page width 25,
    // character for character.
    for (const std::string absurd : {"2000000000", "-2147483648"}) {
        play("command Decimalplaces1Click\nset LabeledEdit1 = " + absurd + "\nset CheckBox1 = off\nok");
        play("answer " + absurd + "\ncommand Widthofcolumns1Click");
        play("command PageSize1Click\nset Size = " + absurd + "\nok");
        play("command PageSize1Click\nset Size = 0\nok");
        EXPECT_EQ(table(), narrow) << absurd;
    }
}

TEST_F(Options, TheScratchFolderIsBrowsedForOnce) {
    const std::string data = folder.path();
    const Transcript t = play(R"(
        command ScratchFolder1Click
        set FolderChoice = User's APPDATA folder
        get SpecifiedFolder
        choose first
        choose second
        click SpecifiedFolderBrowse
        get FolderChoice
        get SpecifiedFolder
        click SpecifiedFolderBrowse
        ok)");
    // Each browse click uses up one choice. Had the first click asked twice, the field would
    // already show second here. Browsing also moves the choice from the APPDATA folder to the
    // other folder.
    EXPECT_THAT(t.values, ElementsAre(AppDataFolder(), "Other folder (specify)", data + "/first"));
    EXPECT_EQ(settings.ScratchPath, data + "/second");
}

TEST_F(Options, AnOutputFolderIsAcceptedOnlyOnceItExists) {
    const std::string ask = "command Outputfolder1Click\nset pDefaultOutputFolder = ";
    Transcript t = play(ask + "out\nanswer No\nok\nanswer Yes\nok");
    EXPECT_THAT(t.messages, testing::Each("Folder out does not exist. Create it now?"));
    EXPECT_TRUE(folder_exists("out"));
    // The Yes makes the folder but does not accept it yet: the setting stays empty until an ok
    // finds the folder in place, as the next play does.
    EXPECT_EQ(settings.OutputDir, "");

    play(ask + "out\nok");
    t = play(ask + "two/deep\nok\nget CurrentDirectory");
    // The first message is the question whether to create the folder, so the failure is the
    // second. The parent folder two does not exist, and the setting keeps its earlier value.
    EXPECT_THAT(t.messages.at(1), StartsWith("Unable to create folder as written."));
    EXPECT_EQ(settings.OutputDir, "out");
}

TEST_F(Options, ATypedHelpFileIsTheOneThatHelpOpens) {
    write_bytes("manual.chm", "");
    const Transcript t =
        play("command Locatehelpfile1Click\nset Helpfilefn = manual.chm\nok\ncommand HelpTopics1Click");
    // Help is opened by its full path, while the registry keeps the name as it was typed.
    EXPECT_THAT(t.launches, ElementsAre("xdg-open " + folder.path() + "/manual.chm"));
    EXPECT_EQ(registered(kovalt_registry_key, "HelpFile"), "manual.chm");
}

TEST_F(Options, HelperProgramsThatAreNotThereNeedAYes) {
    EXPECT_THAT(play("command HelperApplications1Click\nget pTextEditor").values, ElementsAre(""));
    write_bytes("viewer", "");
    settings.TextEditor = "editor";
    const Transcript t = play(R"(
        command HelperApplications1Click
        set pPictora = viewer
        set pMage = m
        set pPajek = p
        set pTextEditor =
        answer No
        answer Yes
        ok)");
    // Pajek is asked about before Mage, whatever the order of the script, so the No falls to p and
    // the Yes to m. The viewer exists and the emptied editor names no program, so neither raises a
    // question.
    EXPECT_THAT(t.messages, ElementsAre("Did not find p. Accept anyway? It might still run if it is on the PATH.",
                                        StartsWith("Did not find m. Accept")));
    // A No drops that one program, and the same ok still stores the others.
    EXPECT_THAT((std::array{settings.Pictora, settings.Mage, settings.Pajek, settings.TextEditor}),
                ElementsAre("viewer", "m", "", "editor"));
    EXPECT_EQ(registered(shared_registry_key, "Mage"), "m");
    EXPECT_EQ(registered(shared_registry_key, "Pajek"), std::nullopt);
}

TEST_F(Options, PrintSetupCanBeAcceptedWithoutAPrinter) {
    // The transcript holds nothing but the value of the get, so the setup closed without a
    // message.
    EXPECT_EQ(play("command PrintSetup1Click\nok\nget RecentCommands").text, "[value] Recent Commands:\n");
}

TEST_F(Options, PictoraIsAskedForUntilItIsFound) {
    write_bytes("viewer", "");
    Transcript t = play("command Draw4Click\ncancel");
    // Cancelling the question launches nothing and stores no place, so the next play is asked for
    // it again.
    EXPECT_THAT(t.messages, ElementsAre("PICTORA program not found. Please indicate where it is located."));
    EXPECT_THAT(t.launches, IsEmpty());

    play("command Draw4Click\nset pPictora = ./viewer\nok");
    t = play("click PictoraButton");
    // The button now launches the program by the path as typed, without asking; the registry entry
    // below holds the full path of the test's folder.
    EXPECT_EQ(t.text, "[launch] ./viewer\n");
    EXPECT_EQ(registered(pictora_registry_key, "KovaltFolder"), folder.path());
}

}  // namespace
}  // namespace kovalt::test
