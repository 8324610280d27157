#include <QtWidgets>
#include <deque>
#include <functional>
#include <set>
#include <sstream>

#include <QtTest/QtTest>

#include "platform/file.h"
#include "platform/paths.h"
#include "shell/application.h"
#include "support/datasets.h"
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
    void step(QString window, std::function<void()> keys) { steps_.push_back({std::move(window), std::move(keys)}); }

    /// Plays the steps; false, with every window closed, if one waited in vain.
    bool play() {
        QEventLoop everything;
        finished_ = [&] { everything.quit(); };
        schedule();
        everything.exec();
        return !stuck_;
    }

    /// What the window was when the typist gave up.
    QString stuck_at() const { return stuck_at_; }

private:
    struct Step {
        QString window;
        std::function<void()> keys;
    };

    // A step that opens a modal window returns only when that has closed, so the next is timed before it starts.
    void schedule() {
        QTimer::singleShot(10ms, [this] { next(); });
    }

    void next() {
        if (steps_.empty()) {
            if (QApplication::activeModalWidget() == nullptr) return finished_();
            return schedule();
        }
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr || !active->windowTitle().startsWith(steps_.front().window)) return wait();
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
                if (window->isVisible() && window->windowTitle().startsWith(steps_.front().window) &&
                    QApplication::activeModalWidget() == nullptr && waited_ % 10 == 0)
                    window->activateWindow();
            }
            return schedule();
        }
        stuck_ = true;
        stuck_at_ = QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : "no window";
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

TEST_F(FirstHourByKeys, TheImportsSaveWhatTheirFilesHold) {
    ui::Desktop desktop;
    Application suite;
    suite.RunChangeDir(examples);

    Typist typist;
    for (const char* file : {"friends.dl", "advice.dl"}) {
        typist.step("KOVALT", [] { press(Qt::Key_I, Qt::ControlModifier); });
        typist.step("Import DL Text File", [file] {
            type(file);
            press(Qt::Key_Tab);
            press(Qt::Key_Return);
        });
        typist.step("Output Log File", [] { press(Qt::Key_Escape); });
    }
    ASSERT_TRUE(typist.play()) << "stuck at " << typist.stuck_at().toStdString();

    for (const std::string name : {"friends", "advice"}) {
        const tsmat network = read_dataset(join_path(examples, name));
        EXPECT_EQ(ties_of(network), ties_listed_in(join_path(examples, name + ".dl"))) << name;
    }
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
