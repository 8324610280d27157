#pragma once

#include <string>
#include <string_view>

namespace kovalt {

// The shell's own commands.

// The main window and its folder.
void CloseMainWindow();
void RepeatLastCommand();
void PickCurrentFolder();
void AskCurrentFolder();
void EnterListedFolder();
void EnterDataFolder();

// Folders and datasets.
void CreateNewFolder();
void CopyDataset();
void RenameDataset();
void DeleteDatasets();
void DisplayChosenDataset();

// Options.
void SwitchDendrograms();
void SwitchFullPathnames();
void SwitchSmartDefaultNames();
void SwitchUnicodeLabels();
void AskColumnWidth();
void AskDecimalPlaces();
void AskFileVersion();
void AskPageSize();
void AskLogFileOptions();
void AskScratchFolder();
void AskOutputFolder();
void AskHelpFile();
void AskHelperPrograms();
void SetUpPrinter();

// Logs and text files.
void ViewPreviousOutput();
void CopyOutputLog();
void AppendOutputLog();
void DescribeTextFile();
/// The configured editor if it starts, else our own.
void StartTextEditor();
void StartTextEditorInShownFolder();

// Helper programs.
/// Asks where the program is unless `path` leads to it. False if the user cancels.
[[nodiscard]] bool locate_helper(std::string_view name, const std::string& path);
void StartPictora();
void ExportForMage();
void ExportForPajek();

// Help.
void ShowHelpTopics();
void OpenReadme();
void OpenDocumentation();
void ShowTechnicalSupport();
void ShowAboutBox();

// Developers' forms. No row of the command table leads to the last three.
void ShowTestGrid();
void ShowTestUnicode();
void ShowVisualizer();
void ShowTeamPicker();
void ShowTextDisplay();

}  // namespace kovalt
