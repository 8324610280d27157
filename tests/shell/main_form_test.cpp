/*
 * Plays command scripts against the running main window, then checks the four places where a
 * command leaves its mark: the memo, the menus and list boxes, the global settings, and the files
 * on disk. A script and the checks after it work on the same application and settings, so within a
 * test each step starts from what the one before left. Tests about starting up put files or links
 * in place first and then call restart, since those are read as the application starts.
 */
#include "shell/main_form.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>

#include "base/settings.h"
#include "base/startup.h"
#include "driver/command_test.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/log_files.h"
#include "shell/application.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;

class MainWindow : public CommandTest {
protected:
    // The name must be the object name of a child whose type is Part or derives from it: findChild
    // gives null for anything else, and the result is dereferenced as it is.
    template <class Part>
    static Part& part(const char* name) {
        return *application().main_form().findChild<Part*>(name);
    }

    // Reads the items in list order. The text that the box itself shows is not among them, which
    // is why the test of recent commands asks for that with a get as well.
    static std::vector<std::string> entries(const char* box) {
        std::vector<std::string> texts;
        const auto& combo = part<QComboBox>(box);
        for (int i = 0; i < combo.count(); ++i) texts.push_back(combo.itemText(i).toStdString());
        return texts;
    }

    // The memo's lines come back joined by "|", so the texts expected below use "|" where the
    // window breaks a line. Without a value from the get, at(0) throws.
    std::string memo() { return play("get Memo1").values.at(0); }
};

TEST_F(MainWindow, CommandsAreRecordedEvenWhenCancelledAndRunAgainByName) {
    // With nothing recorded yet, neither Repeat nor a typed name opens a form, so the cancel on
    // the third line finds none to close.
    EXPECT_EQ(obstacle("command Repeat1Click\nset RecentCommands = About1Click\ncancel"),
              "line 3: cancel: no form is open");
    const Transcript t = play(R"(
        click Decimal places
        cancel
        command PageSize1Click
        cancel
        command Repeat1Click
        get LabeledEdit1
        cancel
        set RecentCommands = no such handler
        set RecentCommands = ABOUT1CLICK
        ok
        set RecentCommands = #0
        get CheckBox1
        cancel
        get RecentCommands)");
    // The "3" comes from the decimals form that Repeat opened, the "on" from the same form opened
    // by #0, and the last value shows that the box returns to its caption after a choice.
    EXPECT_THAT(t.values, ElementsAre("3", "on", "Recent Commands:"));
    // Oldest first, with duplicates kept: the click, its repeat, About and the choice of #0. The
    // page size command and the unknown name leave no entry, so Repeat ran the decimals command
    // although the page size form was opened after it.
    EXPECT_THAT(entries("RecentCommands"),
                ElementsAre("decimalplaces1click", "decimalplaces1click", "about1click", "decimalplaces1click"));
}

// The marker is set afresh before each command, so an empty name afterwards shows that this very
// command replaced it, even though its form was cancelled. A command that left LastDataset alone
// would still show "earlier".
TEST_F(MainWindow, EveryCommandThatKeepsItsDatasetHandsOneBack) {
    for (const auto& [command, path] : all_commands()) {
        if (command->action == nullptr || command->dataset_step != DatasetStep::keep) continue;
        settings.LastDataset = "earlier";
        play(fmt::format("command {}\ncancel", command->handler));
        EXPECT_EQ(settings.LastDataset, "") << path;
    }
}

TEST_F(MainWindow, MenusShowWhatIsHiddenUnbuiltAndSwitchedOn) {
    EXPECT_FALSE(part<QAction>("LaunchMage1").isVisible());
    EXPECT_THAT(obstacle("click Pilesorts"), HasSubstr("disabled"));
    EXPECT_TRUE(part<QAction>("DisplayFullPathnames1").isChecked());

    const Transcript t = play(R"(
        click Display Full Pathnames
        click Unicode labels
        answer Cancel
        click Unicode labels)");
    // Two clicks on Unicode labels give one message between them, so switching the labels asks in
    // one direction and not in the other.
    EXPECT_EQ(t.messages.size(), 1u);
    // The "or" demands that the setting and the menu's check mark are both off; the "and" further
    // down demands that both are on. Either one lagging behind the other fails the test.
    EXPECT_FALSE(settings.DisplayFullPathnames || part<QAction>("DisplayFullPathnames1").isChecked());
    EXPECT_FALSE(settings.UnicodeLabels || part<QAction>("LongLabels1").isChecked());
    play("command LongLabels1Click");
    EXPECT_TRUE(settings.UnicodeLabels && part<QAction>("LongLabels1").isChecked());
}

TEST_F(MainWindow, TheMemoLeavesTheMenusShortcutsAlone) {
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_E, Qt::ControlModifier);
    // Qt creates an event as accepted, so without this the check below could fail although no
    // widget had claimed the key. A widget that accepts a ShortcutOverride takes the key for
    // itself, and the menu's shortcut does not fire.
    claim.ignore();
    QApplication::sendEvent(&part<QWidget>("Memo1"), &claim);
    EXPECT_FALSE(claim.isAccepted());
}

TEST_F(MainWindow, EachControlOfTheFolderPanelChangesTheFolder) {
    const std::string data = folder.path();
    const std::string standard = settings.DataFiles;
    ASSERT_TRUE(create_folders("a/b") && create_folders(standard));

    play("set CurrentDirectory = a");
    EXPECT_THAT(memo(), EndsWith("Current directory is " + data + "/a|"));
    play("set CurrentDirectory = nowhere");
    EXPECT_EQ(current_folder(), data + "/a");
    play("click SpeedButton3");
    EXPECT_EQ(current_folder(), standard);
    // The list has the latest folder first, here the standard folder, a, and the test's folder, so
    // #1 is a, and b is then entered below it.
    play("set CurrentDirectory = #1\nset CheckBox1 = on\nset dirlist = b\ncommand DirectoryListBox1Change");
    EXPECT_EQ(current_folder(), data + "/a/b");
    play("choose ../..\nclick SpeedNew");
    play("command SetDefClick\nset DirectoryListBox1 = a\nok");
    // A folder entered again moves to the front instead of being listed twice: a was entered first
    // and once more last, and stands once, ahead of the folders visited in between.
    EXPECT_THAT(entries("CurrentDirectory"), ElementsAre(data + "/a", data, data + "/a/b", standard));
}

TEST_F(MainWindow, NoFolderIsEnteredThroughAnotherUsersLinkAndTheStartGoesToTheDocumentsFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    const std::string data = folder.path(), documents = MyDocumentsFolder(), secret = documents + "/private";
    // The other user has to pass through the parent folder to reach share, and share must be
    // writable by all for them to make a link in it.
    fs::permissions("..", fs::perms(0755));
    ASSERT_TRUE(create_folders("share") && create_folders(secret));
    fs::permissions("share", fs::perms(0777));
    fs::permissions(secret, fs::perms(0700));
    EXPECT_EQ(as_another_user([&secret] {
                  fs::create_symlink(secret, "share/week2");
                  return std::string();
              }),
              "");
    const std::string link = data + "/share/week2";
    const std::string refused =
        fmt::format("Unable to enter {}: it is a link that user number {} made in a folder that others may write", link,
                    another_user());
    play("set CurrentDirectory = " + link);
    EXPECT_EQ(current_folder(), data);
    EXPECT_THAT(memo(), AllOf(HasSubstr(refused), HasSubstr("Current directory remains " + data + ".")));

    // The folder used last goes through the same door at the next start.
    write_bytes(settings.FoldersFile, link + "\r\n" + data + "\r\n");
    restart();  // which then enters the test's folder again
    // The file of folders lists the link first and a folder that can be entered second, yet the
    // start goes to the documents folder and not on to the second entry.
    EXPECT_THAT(memo(), AllOf(HasSubstr(refused), HasSubstr("Starting in the documents folder " + documents +
                                                            " instead.|Current directory is " + documents)));
}

TEST_F(MainWindow, ExitSavesTheSettingsAndTheEndDeletesThisRunsLogs) {
    application().main_form().resize(640, 333);
    play([] { tlogfile("One").browse(); }, "answer 12\ncommand Widthofcolumns1Click\ncommand Exit1Click");
    const std::string ours = log_path(1);
    const std::string older = log_path(2);
    // This run never made the second log, so its survival shows that the end deletes the logs of
    // this run and not whatever bears a log's name.
    write_bytes(older, "left by another run");
    // The log outlasts the Exit command itself; it is gone once restart has ended the application.
    EXPECT_TRUE(file_exists(ours));

    restart();
    EXPECT_FALSE(file_exists(ours));
    EXPECT_TRUE(file_exists(older));
    EXPECT_EQ(settings.ColumnWidth, 12);
    EXPECT_EQ(application().main_form().size(), QSize(640, 333));
    EXPECT_THAT(application().main_form().windowTitle().toStdString(), EndsWith("[64-Bit]"));
}

TEST_F(MainWindow, AStoredPlaceOffTheScreenStillShowsTheWholeWindow) {
    const QRect screen = QApplication::primaryScreen()->geometry();
    const std::string corner = fmt::format("Left={}\nTop={}\n", screen.width() - 1, screen.height() - 1);
    // Places beyond each side of the screen, sizes that are negative, zero, tiny or huge, and the
    // ends of the 32-bit range, where sums of place and size may overflow.
    for (const std::string& place : {
             std::string("Left=-5000\nTop=-5000\nWidth=300\nHeight=200\n"),
             std::string("Width=-100\nHeight=0\n"),
             corner + "Width=1\nHeight=1\n",
             std::string("Left=2147483647\nTop=2147483647\nWidth=-2147483648\nHeight=-2147483648\n"),
             std::string("Width=2000000000\nHeight=2000000000\n"),
         }) {
        write_bytes(IniFileName(), "[MainForm]\n" + place);
        restart();
        const QRect window = application().main_form().geometry();
        const QRect seen = screen.intersected(window);
        // Nine tenths of the window's area must lie on the screen: a window of 300 by 200 has
        // 60000 pixels, of which 54000 must show. Multiplying before dividing matters, as 9 / 10
        // alone is 0 in integers.
        EXPECT_GE(seen.width() * seen.height(), window.width() * window.height() * 9 / 10) << place;
        // A window of one pixel would pass the check of the visible share, so the size has a lower
        // bound of its own.
        EXPECT_GE(window.width(), 100) << place;
        EXPECT_GE(window.height(), 100) << place;
    }
}

TEST_F(MainWindow, SettingsThatCannotBeWrittenStopNothing) {
    std::filesystem::remove(IniFileName());
    // A folder at the file's name cannot be opened for writing even by the superuser, whom a
    // read-only mode would not stop. The file has to go first, or the folder could not be made.
    std::filesystem::create_directory(IniFileName());
    restart();
    EXPECT_THAT(memo(), HasSubstr("Some issues encountered while starting up."));
    EXPECT_EQ(play([] { tlogfile("One").browse(); }, "").logs.size(), 1u);
    EXPECT_EQ(play("command Exit1Click").messages.size(), 1u);
    EXPECT_FALSE(application().is_open());
}

TEST_F(MainWindow, ASettingsFolderBehindAnotherUsersLinkIsNotMadeAndTheStartSaysWhy) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    const fs::path config = AppDataFolder(), mine = another_users_link_at_the_vendor_folder(config);
    restart();
    EXPECT_THAT(memo(), AllOf(HasSubstr("Some issues encountered while starting up."),
                              HasSubstr(fmt::format("{}/Quarvex is a link that user number {} made in a folder that "
                                                    "others may write",
                                                    config.string(), another_user()))));
    // The link leads to this folder, so anything in it would have been written through the link.
    EXPECT_TRUE(fs::is_empty(mine));
    // This removes the link itself and leaves the folder it leads to.
    fs::remove(config / "Quarvex");
}

TEST_F(MainWindow, AFailingArgumentIsNotedInTheMemo) {
    application().handleparameters({"batch=absent.txt"});
    // The error ends up in the memo instead of leaving handleparameters as an exception; the
    // doubled "|" is an empty line before the message.
    EXPECT_THAT(memo(), HasSubstr("||Problem handling command line parameters.|ERROR: Unable to open file "));
}

}  // namespace
}  // namespace kovalt::test
