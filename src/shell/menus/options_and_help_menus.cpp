/*
 * Builds the Options and Help menus, each as a single expression returned by value. Most Options
 * rows either run a Switch function and name a Settings member through shows, or run an Ask
 * function. Nothing is switched, asked or opened during building, since the members are only named
 * and the actions only passed on.
 */
#include "shell/commands.h"
#include "shell/menus/menus.h"
#include "transform/commands.h"

namespace kovalt {

// clang-format off
MenuItem options_menu() {
    // In the first four rows the Switch function and the Settings member given to shows are two
    // separate arguments, and nothing in the row ties them together, so change both when a row
    // moves to another setting. The handler name is no guide to the setting: LongLabels1Click
    // belongs to the row that runs SwitchUnicodeLabels and shows UnicodeLabels. The test row is
    // hidden but still carries its handler name and action.
    return menu("&Options", {
        item("Display &Graphical Dendrograms", "DisplayGraphicalDendrograms1Click", SwitchDendrograms).shows(&Settings::Dendrograms),
        item("Display &Full Pathnames", "DisplayFullPathnames1Click", SwitchFullPathnames).shows(&Settings::DisplayFullPathnames),
        item("&Smart Default Names", "SmartDefaultNames1Click", SwitchSmartDefaultNames).shows(&Settings::SmartDefaultNames),
        item("&Unicode labels", "LongLabels1Click", SwitchUnicodeLabels).shows(&Settings::UnicodeLabels),
        item("KOVALT File Type", "KOVALTFileType1Click", AskFileVersion),
        separator,
        item("&Decimal places", "Decimalplaces1Click", AskDecimalPlaces).records("decimalplaces1click"),
        item("&Width of columns", "Widthofcolumns1Click", AskColumnWidth),
        separator,
        item("&Page Size ...", "PageSize1Click", AskPageSize),
        item("Scratch  Fol&der ...", "ScratchFolder1Click", AskScratchFolder),
        item("&Output folder", "Outputfolder1Click", AskOutputFolder),
        item("&Helper Applications", "HelperApplications1Click", AskHelperPrograms),
        item("test", "test2Click", ShowDissimilarities).hidden(),
        item("Repeat command", "Repeat1Click", RepeatLastCommand).key("Alt+Backspace"),
    });
}

// Returns a newly built tree on each call and holds nothing between calls, so the caller owns what
// it gets and can change it without affecting a later call.
MenuItem help_menu() {
    // Handler names here do not describe the action: Tutorial1Click runs OpenReadme and
    // Textbook1Click runs OpenDocumentation. Keep the handler text when only the caption changes,
    // because the two are independent arguments. F1 is taken by the Help Topics row, so another
    // row given that key would compete with it.
    return menu("&Help", {
        item("&Help Topics", "HelpTopics1Click", ShowHelpTopics).key("F1"),
        item("Identify help file", "Locatehelpfile1Click", AskHelpFile),
        item("&Getting started (README)", "Tutorial1Click", OpenReadme),
        item("&Documentation", "Textbook1Click", OpenDocumentation),
        item("Technical &support", "Technicalsupport1Click", ShowTechnicalSupport),
        separator,
        item("&About", "About1Click", ShowAboutBox).records("about1click"),
    });
}
// clang-format on

}  // namespace kovalt
