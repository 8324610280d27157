/*
 * Opens the suite's help and documents and shows the support and about windows. A document is
 * found by searching for the folder that holds both the README and the docs, then passed to the
 * desktop's opener, with the suite's own viewer as the fallback. The support window's buttons call
 * the same two functions that the commands use, so both take that path.
 */
#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "base/startup.h"
#include "base/strings.h"
#include "base/text_file.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/version.h"
#include "shell/about_texts.h"
#include "shell/commands.h"
#include "ui/form.h"
#include "ui/help.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

// Both are required, since a README.md alone could belong to an unrelated folder on the way up.
bool holds_documents(const std::string& folder) {
    return file_exists(join_path(folder, "README.md")) && folder_exists(join_path(folder, "docs"));
}

/// The documents lie beside the program, or in a folder above it as in a checkout, or else in the source tree that it
/// was built from.
std::optional<std::string> documents_folder() {
    // Climbs one folder at a time and stops at a path of one character, so the root itself is not
    // searched. From /a/b it tries /a/b, then /a.
    for (std::string folder = ExePath(); folder.size() > 1; folder = folder_of(folder)) {
        if (holds_documents(folder)) return folder;
    }
    if (holds_documents(std::string(source_folder()))) return std::string(source_folder());
    return std::nullopt;
}

/// A document, or each document of a folder, in the suite's own viewer.
void view_document(const std::string& path) {
    // Whatever is not a folder, even a path that does not exist, goes to the viewer as a single
    // file.
    if (!folder_exists(path)) return ui::open_text_viewer(path);
    std::vector<std::string> documents = files_in(path);
    // The extension is compared in lower case, so NOTES.MD counts too. The emptiness test follows
    // the filter, so a folder with only other kinds of files is reported as well.
    std::erase_if(documents, [](const std::string& file) { return LowerCaseStr(extension_of(file)) != ".md"; });
    if (documents.empty()) throw Error(fmt::format("Unable to open {}: it holds no documents.", path));
    for (const std::string& document : documents) ui::open_text_viewer(join_path(path, document));
}

/// With the desktop's opener, or in the suite's own viewer when that cannot open it.
void open_project_document(std::string_view name) {
    const std::optional<std::string> folder = documents_folder();
    if (!folder) throw Error(fmt::format("Unable to open {}, which comes with Kovalt's source code.", name));
    // The fallback holds its own copy of the path and so does not depend on this function's
    // variables.
    open_with_desktop(join_path(*folder, name), [path = join_path(*folder, name)] { view_document(path); });
}

class TAboutBox final : public ui::Form {
public:
    TAboutBox() : Form(" About KOVALT") {
        add(ui::note(about::title()), Version,
            ui::group("How to cite:", ui::note(about::citation_authors), ui::note(about::citation_title),
                      ui::note(about::citation_publisher)),
            ui::note(about::notice), Memo1);
        Memo1.set_read_only(true);
        CancelBtn.set_visible(false);
        HelpBtn.set_visible(false);
    }

private:
    // Read on activation, not in the constructor, so the memo shows the settings file as it stands
    // then.
    void activate() override {
        Memo1.clear();
        Memo1.set_lines(read_lines(IniFileName()));
    }

    ui::Label Version{"Version", VersionText()};
    ui::Memo Memo1{"Memo1", "Settings file:"};
};

class Ttechsupportdlg final : public ui::Form {
public:
    Ttechsupportdlg() : Form(" Technical Support") {
        add(ui::group("United States:", Readme, ui::note("The README tells how to build, start and test Kovalt.")),
            ui::group("All Other", Documents));
        Readme.on_click(OpenReadme);
        Documents.on_click(OpenDocumentation);
        CancelBtn.set_visible(false);
        HelpBtn.set_visible(false);
    }

private:
    ui::Button Readme{"Readme", "Open README.md"};
    ui::Button Documents{"Documents", "Open the docs folder"};
};

}  // namespace

void ShowHelpTopics() { ui::show_help(10); }
void OpenReadme() { open_project_document("README.md"); }
void OpenDocumentation() { open_project_document("docs"); }
void ShowTechnicalSupport() { ui::show<Ttechsupportdlg>(); }
void ShowAboutBox() { ui::show<TAboutBox>(); }

}  // namespace kovalt
