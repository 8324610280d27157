#include <QtWidgets>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include <QtTest/QtTest>

#include "platform/file.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "shell/main_form.h"
#include "support/datasets.h"
#include "support/matrices.h"
#include "support/sandbox.h"
#include "ui/desktop.h"

namespace kovalt::test {
namespace {

using namespace std::chrono_literals;

/// A person at the keyboard of the real program: no scripted user stands between the keys and the windows, which
/// run their own event loops. Each step waits, as a person does, until the window it is meant for has come to the
/// front, and then its keys go wherever that window has put the cursor.
class Typist {
public:
    /// The keys of a step, and the caption with which the active window must begin before they are pressed.
    void step(QString window, std::function<void()> keys) {
        steps_.push_back({window, [window] { return active_caption().startsWith(window); }, std::move(keys)});
    }
    /// The keys of a step that waits for an open menu whose caption begins so.
    void in_menu(QString menu, std::function<void()> keys) {
        steps_.push_back({menu,
                          [menu] {
                              const auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                              return open != nullptr && open->title().startsWith(menu);
                          },
                          std::move(keys)});
    }

    /// Plays the steps; false, with every window closed, if one waited in vain.
    bool play() {
        QEventLoop everything;
        finished_ = [&] { everything.quit(); };
        schedule();
        everything.exec();
        return !stuck_;
    }

    /// What the window was when the typist gave up, and what it waited for.
    QString stuck_at() const { return stuck_at_; }

private:
    struct Step {
        QString awaited;
        std::function<bool()> ready;
        std::function<void()> keys;
    };

    static QString active_caption() {
        QWidget* active = QApplication::activeWindow();
        return active != nullptr ? active->windowTitle() : QString();
    }

    // A step that opens a modal window returns only when that has closed, so the next is timed before it starts.
    void schedule() {
        QTimer::singleShot(10ms, [this] { next(); });
    }

    void next() {
        if (steps_.empty()) {
            if (QApplication::activeModalWidget() == nullptr) return finished_();
            return schedule();
        }
        if (!steps_.front().ready()) return wait();
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        waited_ = 0;
        schedule();
        step.keys();
    }

    void wait() {
        if (++waited_ < 1000) {
            // What a person would do when the window that they want stays behind: click on it.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && window->windowTitle().startsWith(steps_.front().awaited) &&
                    QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr &&
                    waited_ % 10 == 0)
                    window->activateWindow();
            }
            return schedule();
        }
        stuck_ = true;
        stuck_at_ =
            (active_caption().isEmpty() ? "no window" : active_caption()) + ", awaiting " + steps_.front().awaited;
        steps_.clear();
        while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        finished_();
    }

    std::deque<Step> steps_;
    std::function<void()> finished_;
    int waited_ = 0;
    bool stuck_ = false;
    QString stuck_at_;
};

void type(const QString& text) { QTest::keyClicks(static_cast<QWidget*>(nullptr), text); }
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

void quiet(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.startsWith("This plugin does not support")) std::fputs(qPrintable(text + '\n'), stderr);
}

void start_qt() {
    static int argc = 1;
    static char name[] = "kovalt";
    static char* argv[] = {name, nullptr};
    if (qApp) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    new QApplication(argc, argv);
}

using Ties = std::set<std::pair<std::string, std::string>>;

/// The pairs of labels on the lines after "DATA:", read here by hand.
Ties ties_listed_in(const std::string& file) {
    std::istringstream lines(read_file(file));
    Ties ties;
    for (std::string line; std::getline(lines, line) && line.rfind("DATA:", 0) != 0;) {
    }
    for (std::string from, to; lines >> from >> to;) ties.emplace(from, to);
    return ties;
}

Ties ties_of(const tsmat& network) {
    Ties ties;
    for (int i = 1; i <= network.nr(); ++i) {
        for (int j = 1; j <= network.nc(); ++j) {
            if (network(i, j) != 0) ties.emplace(network.rdvn.labelget(i), network.cdvn.labelget(j));
        }
    }
    return ties;
}

/// The README's first hour once more, by the keys that it names, into the program's own windows.
class FirstHourByKeys : public testing::Test {
protected:
    FirstHourByKeys() {
        start_qt();
        for (const std::string file : {"friends.dl", "advice.dl", "first-steps.##b"}) {
            write_bytes(join_path(examples, file), read_bytes(join_path(EXAMPLES_FOLDER, file)));
        }
    }

    ScratchFolder folder;
    const std::string examples = join_path(folder.path(), "examples");
    bool made_examples = create_folders(examples);
};

/// The text of the report in front, as the analyst reads it.
std::string report_in_front() {
    const auto* text = QApplication::activeWindow()->findChild<QPlainTextEdit*>("Output");
    return text != nullptr ? text->toPlainText().toStdString() : "";
}

TEST_F(FirstHourByKeys, AsTheReadmeTellsIt) {
    ui::Desktop desktop;
    std::optional<Application> suite(std::in_place);
    std::map<std::string, std::string> reports;
    Typist typist;
    const auto read_report_and_close = [&](const char* name) {
        typist.step("Output Log File", [&reports, name] {
            reports[name] = report_in_front();
            press(Qt::Key_Escape);
        });
    };

    // 1. The yellow folder, and ~/examples.
    typist.step("KOVALT", [] {
        QTest::mouseClick(application().main_form().findChild<QToolButton*>("SpeedNew"), Qt::LeftButton);
    });
    typist.step("Select Folder", [this] {
        type(QString::fromStdString(examples));
        press(Qt::Key_Return);
    });
    // 2. The imports, each file's name, Tab and Enter.
    for (const char* file : {"friends.dl", "advice.dl"}) {
        typist.step("KOVALT", [] { press(Qt::Key_I, Qt::ControlModifier); });
        typist.step("Import DL Text File", [file] {
            type(file);
            press(Qt::Key_Tab);
            press(Qt::Key_Return);
        });
        read_report_and_close(file);
    }
    //    Display shows a dataset.
    typist.step("KOVALT", [] { press(Qt::Key_D, Qt::ControlModifier); });
    typist.step("Display Datasets", [] {
        type("advice");
        press(Qt::Key_Return);
    });
    read_report_and_close("display");
    // 3. Symmetrize friends.
    typist.step("KOVALT", [] { press(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier); });
    typist.step("Symmetrize", [] {
        type("friends");
        press(Qt::Key_Return);
    });
    read_report_and_close("symmetrize");
    // 4. Network > Subgroups > Cliques on friends-Sym, whose diagram stays open beside the report.
    typist.step("KOVALT", [] { press(Qt::Key_N, Qt::AltModifier); });
    typist.in_menu("&Network", [] { press(Qt::Key_S); });
    typist.in_menu("&Subgroups", [] { press(Qt::Key_Q); });
    typist.step("Cliques", [] {
        type("friends-Sym");
        press(Qt::Key_Return);
    });
    read_report_and_close("cliques");
    typist.step("Cluster Diagram", [] { press(Qt::Key_Escape); });
    //    QAP Correlation of friends and advice, one a line.
    typist.step("KOVALT", [] { press(Qt::Key_Q, Qt::ControlModifier); });
    typist.step("QAP Correlation", [] {
        type("friends");
        press(Qt::Key_Return);
        type("advice");
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
    });
    read_report_and_close("qap");
    // 5. Repeat the last command: its dialog again, as it was left.
    typist.step("KOVALT", [] { press(Qt::Key_Backspace, Qt::AltModifier); });
    typist.step("QAP Correlation", [] {
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
    });
    read_report_and_close("qap again");
    // 7. The batch file in the command window.
    typist.step("KOVALT", [] { press(Qt::Key_G, Qt::ControlModifier); });
    typist.step("Matrix Algebra Command Window", [] {
        type("batch first-steps.##b");
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
    });
    // 8. Exit.
    typist.step("KOVALT", [] { press(Qt::Key_X, Qt::AltModifier); });
    ASSERT_TRUE(typist.play()) << "stuck at " << typist.stuck_at().toStdString();

    EXPECT_FALSE(suite->is_open());
    EXPECT_EQ(current_folder(), examples);
    for (const std::string name : {"friends", "advice"}) {
        const tsmat network = read_dataset(join_path(examples, name));
        EXPECT_EQ(ties_of(network), ties_listed_in(join_path(examples, name + ".dl"))) << name;
    }
    const Rows friends = rows_of(read_dataset("friends")), advice = rows_of(read_dataset("advice"));
    Rows symmetric = friends, both = friends;
    for (std::size_t i = 0; i < friends.size(); ++i) {
        for (std::size_t j = 0; j < friends.size(); ++j) {
            symmetric[i][j] = std::max(friends[i][j], friends[j][i]);
            both[i][j] = friends[i][j] * advice[i][j];
        }
    }
    EXPECT_EQ(rows_of(read_dataset("friends-Sym")), symmetric);
    EXPECT_THAT(reports["cliques"], testing::HasSubstr("4 cliques found."));
    EXPECT_THAT(reports["display"], testing::HasSubstr("advice"));
    EXPECT_THAT(reports["qap"], testing::ContainsRegex("Pearson Correlation +0.3743 "));
    EXPECT_THAT(reports["qap again"], testing::ContainsRegex("Pearson Correlation +0.3743 "));
    EXPECT_EQ(rows_of(read_dataset("BOTH")), both);

    // The next start opens ~/examples again.
    suite.reset();
    const Application next;
    EXPECT_EQ(current_folder(), examples);
}

/// A program started for the first time begins in a data folder of the user's own, not wherever it was started from.
TEST(FirstStart, MakesTheDataFolderAndStartsInIt) {
    start_qt();
    for (const bool has_documents : {false, true}) {
        ScratchFolder folder;
        const std::string home = std::getenv("HOME");
        const std::string documents = home + "/Papers";
        if (has_documents) {
            ASSERT_TRUE(create_folders(documents));
            write_bytes(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs",
                        "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
        }
        const std::string data = (has_documents ? documents : home) + "/kovalt data";
        ui::Desktop desktop;
        {
            Application suite;
            EXPECT_EQ(current_folder(), data) << has_documents;
            suite.RunChangeDir(folder.path());
            suite.close();
        }
        // From then on the folder list decides.
        const Application again;
        EXPECT_EQ(current_folder(), folder.path()) << has_documents;
    }
}

}  // namespace
}  // namespace kovalt::test
