#pragma once

#include <string>

namespace kovalt {

enum class OutputMode { overwrite, append };

/// The program-wide options. The shell loads and stores them; everything else reads them when it needs them.
struct Settings {
    /// Negative: that many decimals, and none where every value is whole.
    int Decimals = -3;
    /// 0: worked out from the values.
    int ColumnWidth = 0;
    int PageWidth = 4096;
    int FileVersion = 6404;
    /// 1: version 6000 unless a dimension needs 6404.
    int FileVersionMethod = 0;
    bool UnicodeLabels = true;
    bool Dendrograms = true;

    std::string OutputDir;
    std::string ScratchPath;
    std::string HelpFile;
    std::string Pictora;
    std::string Mage;
    std::string Pajek;
    /// None: reports open in the suite's own viewer.
    std::string TextEditor;
    std::string DataFiles;
    std::string FoldersFile;

    // These last for one run of the program.
    bool DisplayFullPathnames = true;
    bool SmartDefaultNames = false;
    OutputMode output_mode = OutputMode::overwrite;
    std::string LastDataset;
    /// A second remembered name, which a few older commands share among themselves.
    std::string LastMenuDataset;
    /// What tables show for a missing cell.
    std::string missing_text;
};

inline Settings settings;

/// `Decimals` as tables print it. A setting of more places than any table can show, as a damaged settings file or
/// a slip of the finger gives, prints as the default does instead of writing a table without end.
inline int printed_decimals() {
    constexpr int most_decimals = 20;
    const int d = settings.Decimals;
    return d < -most_decimals || d > most_decimals ? Settings{}.Decimals : d;
}

/// `ColumnWidth` as tables print it. No number needs a field wider than this, even with the most decimals; a wider
/// setting prints as the default does instead of filling the disk with blanks.
inline int printed_column_width() {
    constexpr int widest_column = 255;
    const int w = settings.ColumnWidth;
    return w < -widest_column || w > widest_column ? Settings{}.ColumnWidth : w;
}

}  // namespace kovalt
