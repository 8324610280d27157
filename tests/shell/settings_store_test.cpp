#include "shell/settings_store.h"

#include "base/registry.h"
#include "base/settings.h"
#include "base/startup.h"
#include "platform/error.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "support/sandbox.h"
#include "ui/main_memo.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr WindowGeometry designed{.Left = 10, .Top = 20, .Width = 730, .Height = 460};

class StoredSettings : public Sandbox {
protected:
    StoredSettings() {
        set_builtin_paths();
        ui::connect_main_memo([this](std::string_view line) { memo.emplace_back(line); });
    }
    ~StoredSettings() override { ui::connect_main_memo({}); }

    WindowGeometry start() {
        settings = {};
        set_builtin_paths();
        store = {};
        return store.load(designed, {1920, 1080});
    }

    SettingsStore store;
    std::vector<std::string> memo;
};

TEST_F(StoredSettings, WhatOneRunChangesTheNextOneFinds) {
    EXPECT_EQ(start(), designed);
    EXPECT_EQ(read_bytes(IniFileName()), "");
    EXPECT_THAT(memo, testing::IsEmpty());
    // Reports open in the suite's own viewer until the user names an editor.
    EXPECT_EQ(settings.TextEditor, "");

    settings.Decimals = 5;
    settings.ColumnWidth = -7;
    settings.PageWidth = 80;
    settings.FileVersion = 5000;
    settings.FileVersionMethod = 1;
    settings.UnicodeLabels = settings.Dendrograms = false;
    settings.OutputDir = "/résultats";
    settings.ScratchPath = folder.path();
    settings.HelpFile = "h";
    settings.Pictora = "p";
    settings.Mage = "m";
    settings.Pajek = "j";
    settings.TextEditor = "t";
    const auto stored = [](const Settings& s) {
        return std::tuple(s.Decimals, s.ColumnWidth, s.PageWidth, s.FileVersion, s.FileVersionMethod, s.UnicodeLabels,
                          s.Dendrograms, s.OutputDir, s.ScratchPath, s.HelpFile, s.Pictora, s.Mage, s.Pajek,
                          s.TextEditor);
    };
    const auto chosen = stored(settings);
    store.SaveIniSettings({1, 2, 300, 400});

    EXPECT_EQ(start(), (WindowGeometry{1, 2, 300, 400}));
    EXPECT_EQ(stored(settings), chosen);
    EXPECT_THAT(memo,
                ElementsAre(StartsWith("Help file kovalt.chm not found."), StartsWith("Pictora program not found.")));
}

TEST_F(StoredSettings, ASaveWritesEachSectionsKeysInTheirFixedOrder) {
    start();
    settings.OutputDir = "o";
    settings.ScratchPath = "s";
    settings.HelpFile = "h";
    settings.Pictora = "p";
    settings.Mage = "m";
    settings.Pajek = "j";
    settings.TextEditor = "t";
    settings.DataFiles = "d";
    settings.FoldersFile = "f";
    settings.Decimals = 5;
    settings.ColumnWidth = -7;
    settings.PageWidth = 80;
    settings.FileVersion = 5000;
    settings.FileVersionMethod = 1;
    settings.UnicodeLabels = false;
    settings.Dendrograms = true;
    store.SaveIniSettings({1, 2, 300, 400});

    std::string text = read_bytes(IniFileName());
    std::erase(text, '\r');
    EXPECT_EQ(
        text,
        "[Files]\nOutputDir=o\nScratchPath=s\nHelpFile=h\nPictora=p\nMage=m\nPajek=j\nTextEditor=t\nDataFiles=d\n"
        "FoldersFile=f\n\n[General]\nDecimals=5\nColumnWidth=-7\nPageWidth=80\nFileVersion=5000\n"
        "FileVersionMethod=1\nUnicodeLabels=0\nDendrograms=1\n\n[MainForm]\nHeight=400\nWidth=300\nLeft=1\nTop=2\n\n");
}

TEST_F(StoredSettings, AHandEditedFileIsMadeUsableAndKeepsWhatIsNotOurs) {
    write_bytes(IniFileName(),
                "[Mine]\nkeep=this\n[general]\ndecimals=two\nFileVersion=6001\nPageWidth=9\n\xFF\x01\n"
                "[Files]\nScratchPath=/no/such/folder\nDataFiles=/ignored\n"
                "[MainForm]\nLeft=1500\nWidth=800\nTop=2147483647\n");
    EXPECT_EQ(start(), (WindowGeometry{0, 0, 1920, 1080}));
    EXPECT_EQ(settings.Decimals, -3);
    EXPECT_EQ(settings.FileVersion, 6404);
    EXPECT_EQ(settings.PageWidth, 9);
    EXPECT_EQ(settings.ScratchPath, AppDataDir());
    EXPECT_THAT(settings.DataFiles, testing::EndsWith("/kovalt data"));
    EXPECT_EQ(settings.TextEditor, "");

    store.SaveIniSettings(designed);
    EXPECT_THAT(read_bytes(IniFileName()), HasSubstr("keep=this"));
}

TEST_F(StoredSettings, ASettingsFolderThatRefusesFilesLeavesTheScratchFilesToTheTemporaryFolder) {
    const std::string temporary = folder.path() + "/temporary";
    ASSERT_TRUE(create_folders(temporary));
    const char* const system_temporary = std::getenv("TMPDIR");
    const std::optional<std::string> restored =
        system_temporary != nullptr ? std::optional<std::string>(system_temporary) : std::nullopt;
    setenv("TMPDIR", temporary.c_str(), 1);
    std::filesystem::remove_all(AppDataDir());
    std::filesystem::create_directory_symlink("/proc", AppDataDir());

    EXPECT_THROW(start(), FileError);
    restored ? setenv("TMPDIR", restored->c_str(), 1) : unsetenv("TMPDIR");
    EXPECT_EQ(settings.ScratchPath, suite_folder_in(temporary));
    EXPECT_TRUE(IsFolderWritable(settings.ScratchPath));
    EXPECT_THAT(memo, testing::IsEmpty());
}

TEST_F(StoredSettings, TheRegistryOfAnEarlierVersionIsImportedOnce) {
    WriteRegistryInteger("Decimals", 6);
    WriteRegistryInteger("ColumnWidth", -4);
    WriteRegistryString("UnicodeLabels", "0");
    WriteRegistryString("Top", "50", main_form_registry_key);
    EXPECT_EQ(start(), (WindowGeometry{0, 50, 400, 200}));
    EXPECT_EQ(settings.ColumnWidth, 0);
    EXPECT_FALSE(settings.UnicodeLabels);
    EXPECT_EQ(settings.DataFiles, "none");

    WriteRegistryInteger("Decimals", 1);
    start();
    EXPECT_EQ(settings.Decimals, 6);
}

}  // namespace
}  // namespace kovalt::test
