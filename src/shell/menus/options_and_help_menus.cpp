#include "shell/commands.h"
#include "shell/menus/menus.h"

namespace kovalt {

// clang-format off
MenuItem visualize_menu() {
    return menu("&Visualize", {
        item("&Pictora", "Draw4Click", unbuilt),
        item("&Pajek", "Pajek3Click", unbuilt),
    });
}

MenuItem options_menu() {
    return menu("&Options", {
        item("Display &Graphical Dendrograms", "DisplayGraphicalDendrograms1Click", unbuilt).shows(&Settings::Dendrograms),
        item("Display &Full Pathnames", "DisplayFullPathnames1Click", unbuilt).shows(&Settings::DisplayFullPathnames),
        item("&Smart Default Names", "SmartDefaultNames1Click", unbuilt).shows(&Settings::SmartDefaultNames),
        item("&Unicode labels", "LongLabels1Click", unbuilt).shows(&Settings::UnicodeLabels),
        item("KOVALT File Type", "KOVALTFileType1Click", unbuilt),
        separator,
        item("&Decimal places", "Decimalplaces1Click", unbuilt).records("decimalplaces1click"),
        item("&Width of columns", "Widthofcolumns1Click", unbuilt),
        separator,
        item("&Page Size ...", "PageSize1Click", unbuilt),
        item("Scratch  Fol&der ...", "ScratchFolder1Click", unbuilt),
        item("&Output folder", "Outputfolder1Click", unbuilt),
        item("&Helper Applications", "HelperApplications1Click", unbuilt),
        item("test", "test2Click", unbuilt).hidden(),
        item("Repeat command", "Repeat1Click", RepeatLastCommand).key("Alt+Backspace"),
    });
}

MenuItem help_menu() {
    return menu("&Help", {
        item("&Help Topics", "HelpTopics1Click", unbuilt).key("F1"),
        item("Identify help file", "Locatehelpfile1Click", unbuilt),
        item("&Getting started (README)", "Tutorial1Click", unbuilt),
        item("&Documentation", "Textbook1Click", unbuilt),
        item("Technical &support", "Technicalsupport1Click", unbuilt),
        separator,
        item("&About", "About1Click", unbuilt).records("about1click"),
    });
}
// clang-format on

}  // namespace kovalt
