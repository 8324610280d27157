/*
 * Fills the global `settings` and the main window's place at the start, and writes them back on a
 * save. Loading takes the first source there is: kovalt.ini, then the registry, then the values
 * already in `settings`. Both stored sources are read through Section, which supplies a fallback
 * for each missing key. After loading, `keep` takes a snapshot, and a later save compares
 * `settings` with it to tell which values this program has changed. The file is created or written
 * only under an UpdateLock.
 */
#include "shell/settings_store.h"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/number_text.h"
#include "base/registry.h"
#include "base/settings.h"
#include "base/startup.h"
#include "base/strings.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "platform/update_lock.h"
#include "storage/header_versions.h"
#include "ui/main_memo.h"

namespace kovalt {
namespace {

/// One section of the settings file, or one key of the registry.
struct Section {
    // Only a reference and a view are held, so the IniFile and the characters of the name must
    // outlive the Section.
    const IniFile& file;
    std::string_view name;

    // The fallback stands in for a missing key only: a key that is stored with empty text gives
    // the empty text.
    std::string text(std::string_view key, const std::string& fallback) const {
        return file.read(name, key).value_or(fallback);
    }
    int integer(std::string_view key, int fallback) const { return file.read_integer(name, key).value_or(fallback); }
    bool flag(std::string_view key, bool fallback) const { return file.read_bool(name, key).value_or(fallback); }
};

void load_file_version(const Section& section) {
    const int version = section.integer("FileVersion", settings.FileVersion);
    // A number that is not among `header_versions` is replaced by the last one listed, so a stored
    // version that this program does not know never reaches `settings`.
    settings.FileVersion = std::ranges::count(header_versions, version) == 1 ? version : header_versions.back();
    settings.FileVersionMethod = section.integer("FileVersionMethod", settings.FileVersionMethod);
}

// Each key falls back by itself, so a source with only Left and Top still takes its size from
// `fallback`.
WindowGeometry LoadMainFormGeometry(const Section& section, const WindowGeometry& fallback, ScreenSize screen) {
    WindowGeometry window{section.integer("Left", fallback.Left), section.integer("Top", fallback.Top),
                          section.integer("Width", fallback.Width), section.integer("Height", fallback.Height)};
    // A window without width or height could not be seen or grasped, so a stored 0 or negative
    // size gives way to the fallback's.
    if (window.Width < 1) window.Width = fallback.Width;
    if (window.Height < 1) window.Height = fallback.Height;
    // Fitting comes last, so that it covers the fallback values as well as the stored ones.
    return fit_on_screen(window, screen);
}

// A missing help file is only noted in the memo; the path stays in `settings`, and loading goes
// on.
void LoadHelpFileSetting(const Section& files) {
    settings.HelpFile = files.text("HelpFile", settings.HelpFile);
    if (file_exists(settings.HelpFile)) return;
    ui::add_to_main_memo(
        "Help file kovalt.chm not found. You might want to search for it and put a copy in the folder where kovalt "
        "resides.");
}

void LoadPictoraSetting(const Section& files) {
    // Without a stored path the program is looked for beside the executable.
    settings.Pictora = files.text("Pictora", join_path(ExePath(), "pictora.exe"));
    if (program_exists(settings.Pictora)) return;
    ui::add_to_main_memo(
        "Pictora program not found. You might want to search for it and place a copy in the folder were kovalt "
        "resides.");
}

// Keeps the scratch folder if it takes files; otherwise goes through `system_folders` for a
// writable one and makes the suite's folder inside it. May therefore change
// `settings.ScratchPath`, which must be set before the call. If none will do, the path tried last
// stays in place and the memo tells the user; nothing is thrown.
void CheckScratchFolder() {
    if (IsFolderWritable(settings.ScratchPath)) return;
    for (const auto system_folder : system_folders) {
        const std::string folder = system_folder();
        if (!IsFolderWritable(folder)) continue;
        settings.ScratchPath = suite_folder_in(folder);
        if (!create_folders(settings.ScratchPath)) break;  // Said below, for the user to see to.
        // Our folder can be there and still refuse files, as on a read-only copy of the settings.
        if (IsFolderWritable(settings.ScratchPath)) return;
    }
    ui::add_to_main_memo(
        "ERROR: Unable to find a writeable directory for scratch files. Use Options|Scratch Folder to fix this.");
}

// Keys that are absent leave most of the general settings at the values they had before the call,
// while the paths fall back to an empty text or a default folder.
void LoadIniSettings(const IniFile& ini) {
    const Section general{ini, "General"};
    settings.Decimals = general.integer("Decimals", settings.Decimals);
    settings.ColumnWidth = general.integer("ColumnWidth", settings.ColumnWidth);
    settings.PageWidth = general.integer("PageWidth", settings.PageWidth);
    settings.UnicodeLabels = general.flag("UnicodeLabels", settings.UnicodeLabels);
    settings.Dendrograms = general.flag("Dendrograms", settings.Dendrograms);
    load_file_version(general);

    const Section files{ini, "Files"};
    settings.OutputDir = files.text("OutputDir", "");
    LoadHelpFileSetting(files);
    settings.ScratchPath = files.text("ScratchPath", AppDataDir());
    // Has to follow the line above, since it tests that path and may replace it, and a later save
    // then stores the replacement.
    CheckScratchFolder();
    LoadPictoraSetting(files);
    settings.Pajek = files.text("Pajek", "");
    settings.Mage = files.text("Mage", "");
    settings.TextEditor = files.text("TextEditor", "");
}

// Takes "True" and "False" in either case, or a number: "0" is false, and "1" or "-1" is true.
// Other text throws, which ends the loading.
bool registry_boolean(const std::string& text) {
    if (EqualNoCase(text, "True")) return true;
    if (EqualNoCase(text, "False")) return false;
    if (const std::optional<double> number = parse_real(text)) return *number != 0;
    throw Error("'" + text + "' is not a valid boolean value");
}

// Settings that are not read here, such as PageWidth and Dendrograms, keep the values they had.
void LoadRegistrySettings(const IniFile& registry) {
    const Section key{registry, kovalt_registry_key};
    settings.DataFiles = key.text("DataFiles", "none");
    settings.ScratchPath = key.text("ScratchPath", AppDataDir());
    settings.Decimals = key.integer("Decimals", settings.Decimals);
    // A negative width is raised to 0: a stored -3 becomes 0.
    settings.ColumnWidth = std::max(0, key.integer("ColumnWidth", settings.ColumnWidth));
    settings.OutputDir = key.text("OutputDir", "");
    settings.UnicodeLabels = registry_boolean(key.text("UnicodeLabels", "True"));
    load_file_version(key);
    settings.HelpFile = key.text("HelpFile", settings.HelpFile);
}

// The current user's registry is asked first, so it wins over the machine's. Either of the two
// keys is enough, and the values then come from that one root; the two are never mixed.
std::optional<IniFile> registry_of_earlier_version() {
    for (const RegistryRoot root : {RegistryRoot::current_user, RegistryRoot::local_machine}) {
        IniFile registry = read_registry(root);
        if (registry.has_section(kovalt_registry_key) || registry.has_section(main_form_registry_key)) return registry;
    }
    return std::nullopt;
}

/// A setting that the file keeps as it is, without a check on loading that would need a step of its own.
struct StoredSetting {
    std::string_view section;
    std::string_view key;
    std::variant<std::string Settings::*, int Settings::*, bool Settings::*> member;
};

/// In the order the file is written.
const StoredSetting stored_settings[] = {
    {"Files", "OutputDir", &Settings::OutputDir},
    {"Files", "ScratchPath", &Settings::ScratchPath},
    {"Files", "HelpFile", &Settings::HelpFile},
    {"Files", "Pictora", &Settings::Pictora},
    {"Files", "Mage", &Settings::Mage},
    {"Files", "Pajek", &Settings::Pajek},
    {"Files", "TextEditor", &Settings::TextEditor},
    {"Files", "DataFiles", &Settings::DataFiles},
    {"Files", "FoldersFile", &Settings::FoldersFile},
    {"General", "Decimals", &Settings::Decimals},
    {"General", "ColumnWidth", &Settings::ColumnWidth},
    {"General", "PageWidth", &Settings::PageWidth},
    {"General", "FileVersion", &Settings::FileVersion},
    {"General", "FileVersionMethod", &Settings::FileVersionMethod},
    {"General", "UnicodeLabels", &Settings::UnicodeLabels},
    {"General", "Dendrograms", &Settings::Dendrograms},
};

std::string value_text(const std::string& value) { return value; }
std::string value_text(int value) { return std::to_string(value); }
// Writes "1" or "0". A char pointer would also choose this overload, as its conversion to bool
// ranks above building a std::string, so pass only the types of the members.
std::string value_text(bool value) { return std::to_string(int{value}); }

/// In the order the file is written.
const std::pair<std::string_view, int WindowGeometry::*> window_keys[] = {
    {"Height", &WindowGeometry::Height},
    {"Width", &WindowGeometry::Width},
    {"Left", &WindowGeometry::Left},
    {"Top", &WindowGeometry::Top},
};

/// A value that a save writes, and whether this program has changed it since it last read or wrote the file. The
/// window's place is one value, so that a window is never placed where one program moved it at the size that another
/// gave it.
struct SavedValue {
    std::string_view section;
    std::string_view key;
    std::string text;
    bool changed_here;
};

// Pairs each value's present text with whether it differs from the snapshot. The four window keys
// share one answer: if only Left went from 10 to 50, Height, Width and Top count as changed here
// too.
std::vector<SavedValue> saved_values(const Settings& kept, const WindowGeometry& window,
                                     const WindowGeometry& kept_window) {
    std::vector<SavedValue> values;
    for (const StoredSetting& stored : stored_settings) {
        // The variant holds a pointer to member, whose type picks the matching `value_text`; a
        // setting of a further type needs both a variant alternative and an overload.
        std::visit(
            [&](auto member) {
                values.push_back(
                    {stored.section, stored.key, value_text(settings.*member), settings.*member != kept.*member});
            },
            stored.member);
    }
    for (const auto& [key, member] : window_keys)
        values.push_back({"MainForm", key, value_text(window.*member), window != kept_window});
    return values;
}

}  // namespace

WindowGeometry fit_on_screen(WindowGeometry window, ScreenSize screen) {
    // Left of or above the screen, a window can be out of reach altogether.
    window.Left = std::max(window.Left, screen.left);
    window.Top = std::max(window.Top, screen.top);
    // The sum is made in 64 bits, as stored numbers may be near the limit of int and would
    // overflow. With a screen 1000 wide from 0 and a frame of 10, a window at 600 with width 500
    // reaches 1110, so it moves to 0 and gets width 990. One that ends exactly at 1000 is left
    // alone.
    if (std::int64_t{window.Left} + window.Width + screen.frame_width > std::int64_t{screen.left} + screen.width) {
        window.Left = screen.left;
        window.Width = screen.width - screen.frame_width;
    }
    if (std::int64_t{window.Top} + window.Height + screen.frame_height > std::int64_t{screen.top} + screen.height) {
        window.Top = screen.top;
        window.Height = screen.height - screen.frame_height;
    }
    return window;
}

// Must run before the first save, as it sets up the file contents and the snapshot that a save
// compares with.
WindowGeometry SettingsStore::load(const WindowGeometry& current, ScreenSize screen) {
    const bool stored = file_exists(IniFileName());
    read_.emplace(IniFileName());
    if (stored) {
        LoadIniSettings(*read_);
        const WindowGeometry window = LoadMainFormGeometry({*read_, "MainForm"}, current, screen);
        keep(window);
        return window;
    }
    if (const std::optional<IniFile> registry = registry_of_earlier_version()) {
        LoadRegistrySettings(*registry);
        // The registry's window falls back to 400 by 200 at the corner 0, 0, not to `current`.
        const WindowGeometry window =
            LoadMainFormGeometry({*registry, main_form_registry_key}, {.Width = 400, .Height = 200}, screen);
        // The snapshot comes before the save, so that the save counts none of the values just
        // loaded as this program's own changes.
        keep(window);
        SaveIniSettings(window);
        return window;
    }
    try {
        const UpdateLock lock(IniFileName());
        // Asked again under the lock, because another program may have created the file since the
        // first test; that file is then not overwritten.
        if (!file_exists(IniFileName())) read_->save();
    } catch (const FileError&) {
        CheckScratchFolder();  // The logs were to go into that same folder.
        throw;
    }
    keep(current);
    return current;
}

void SettingsStore::keep(const WindowGeometry& window) {
    kept_ = settings;
    window_ = window;
}

// The lock is held to the end of the function, so that reading the file, merging into it and
// writing it are one step to other programs that take the same lock.
void SettingsStore::SaveIniSettings(const WindowGeometry& window) {
    const UpdateLock lock(IniFileName());
    IniFile standing(IniFileName());
    // True if the file now holds a text that differs from the one last read: "3" then and "5" now.
    // A key that is gone from the file does not count, and before any load nothing does.
    const auto changed_elsewhere = [&](std::string_view section, std::string_view key) {
        const std::optional<std::string> text = standing.read(section, key);
        return text && read_ && text != read_->read(section, key);
    };
    // Worked out before the loop, since the loop writes into `standing`, and a window key written
    // there would then look like another program's change.
    const bool moved_elsewhere =
        std::ranges::any_of(window_keys, [&](const auto& entry) { return changed_elsewhere("MainForm", entry.first); });
    for (const auto& [section, key, text, changed_here] : saved_values(kept_, window, window_)) {
        const bool elsewhere = section == "MainForm" ? moved_elsewhere : changed_elsewhere(section, key);
        if (elsewhere && !changed_here) continue;
        standing.write(section, key, text);
    }
    standing.save();
    read_ = std::move(standing);
    keep(window);
}

}  // namespace kovalt
