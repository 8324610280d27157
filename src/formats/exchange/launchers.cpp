/*
 * Starts the outside programs Mage, Pajek and Pictora. The first two share a dialog that asks for
 * a data file and the program's location, fills itself with the previous choices and stores the
 * new ones before starting. Pictora has no dialog: its path comes from the settings, and the
 * current folder is passed through the registry.
 */
#include "formats/exchange/launchers.h"

#include "base/registry.h"
#include "base/settings.h"
#include "base/strings.h"
#include "formats/exchange/commands.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "ui/form.h"

namespace kovalt {
namespace {

[[noreturn]] void throw_unable_to_run(const std::string& program) { throw Error("Unable to run " + program); }

// An empty file name means no argument at all, not an empty one. The program starts in the current
// folder, and a failure to start becomes an error naming the program.
void start(const std::string& program, const std::string& file = {}) {
    std::vector<std::string> arguments;
    if (!file.empty()) arguments.push_back(file);
    if (!RunProgram(program, arguments, current_folder())) throw_unable_to_run(program);
}

/// Asks for a file and for the program to open it with. The file box lists the files launched before.
class LaunchDialog : public ui::Dialog {
protected:
    // Control names are built from the program's name, so "Mage" gives "pmagefile" and
    // "pmageprogram". Each program thus has controls of its own.
    LaunchDialog(const std::string& program, std::string_view file_caption, std::string filter)
        : Dialog("Launch " + program + " Program"),
          file("p" + LowerCaseStr(program) + "file", file_caption),
          location("p" + LowerCaseStr(program) + "program", "Location of " + program + " program:") {
        file.attach(SpeedButton1.hint("Browse files"));
        add(ui::group("Parameters", file, location.button("SpeedButton2")));
        HelpBtn.set_visible(false);
        // The handler outlives the constructor, so it takes over the filter instead of referring
        // to the parameter. If no file is picked, the text stays as it was.
        SpeedButton1.on_click([this, filter = std::move(filter)] {
            if (const auto picked = ui::pick_file_to_open({filter})) file.set_text(picked->path);
        });
    }

    void add_to_history(const std::string& name) {
        ui::Texts history = file.items();
        history.push_back(name);
        file.set_items(history);
    }

    ui::EditableComboBox file;
    ui::ProgramEdit location;

private:
    ui::Button SpeedButton1{"SpeedButton1", "..."};
};

class TLaunchMageDlg final : public LaunchDialog {
public:
    TLaunchMageDlg() : LaunchDialog("Mage", "Mage input file to run:", "Mage files (*.kin, *.kip)|*.kin;*.kip") {}

private:
    void activate() override {
        file.set_text(launch_files().mage);
        location.set_text(settings.Mage);
    }

    void validate() override {
        if (!program_exists(location.text())) throw Error(location.text() + " not found.");
    }

    void run() override {
        // The choices are stored before the start, so they are kept for the next time even if the
        // program fails to run.
        launch_files().mage = StripQuotes(file.text());
        settings.Mage = location.text();
        add_to_history(launch_files().mage);
        start(settings.Mage, launch_files().mage);
    }
};

class TLaunchPajekDlg final : public LaunchDialog {
public:
    TLaunchPajekDlg() : LaunchDialog("Pajek", "Pajek net file to run:", "Pajek net  files (*.net)|*.net") {}

private:
    void activate() override {
        file.set_text(launch_files().pajek);
        location.set_text(settings.Pajek);
    }

    void run() override {
        const std::string name = file.text() == QuoteStr("") ? "" : StripQuotes(file.text());
        // The remembered name and the history hold the quoted form, unlike Mage's, while start
        // gets the bare name.
        launch_files().pajek = QuoteStr(name);
        settings.Pajek = location.text();
        add_to_history(launch_files().pajek);
        start(settings.Pajek, name);
    }
};

}  // namespace

LaunchFiles& launch_files() { return ui::remembered<LaunchFiles>(); }

void LaunchMage() { ui::show<TLaunchMageDlg>(); }
void LaunchPajek() { ui::show<TLaunchPajekDlg>(); }

// The path in the settings wins. Otherwise a copy in this program's own folder is taken and
// stored, so later calls and LaunchPictora use it. When neither exists, the settings stay
// unchanged.
bool FindPictoraExecutable() {
    if (program_exists(settings.Pictora)) return true;
    const std::string beside_ours = join_path(ExePath(), "pictora.exe");
    if (!file_exists(beside_ours)) return false;
    settings.Pictora = beside_ours;
    return true;
}

// Uses the path in the settings without searching, so FindPictoraExecutable should have succeeded
// first. The folder is written before the start so that it is in place when the program runs; a
// FileError there is reported as a failure to run.
void LaunchPictora() {
    try {
        WriteRegistryString("KovaltFolder", current_folder(), pictora_registry_key);
    } catch (const FileError&) {
        throw_unable_to_run(settings.Pictora);
    }
    start(settings.Pictora);
}

}  // namespace kovalt
