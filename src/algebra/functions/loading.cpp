/*
 * Turns outside files into datasets saved under the call's output name: DL text through one
 * function, a spreadsheet through the other. The conversion itself is left to the DL importer and
 * the grid editor.
 */
#include "algebra/functions/functions.h"
#include "editors/grid_editor/grid_book.h"
#include "editors/grid_editor/grid_files.h"
#include "formats/dl/import.h"
#include "platform/paths.h"
#include "platform/progress.h"

namespace kovalt::algebra {

void AlgLoadDl(Call& call) {
    const std::string name = call.required("Syntax is <outfile> = loaddl(<textfile>");
    tdldataset file;
    try {
        file.open(name);
    } catch (const FileError&) {
        throw Error("Unable to open file " + name);
    }
    try {
        file.read_header();
    } catch (const Error& error) {
        throw Error("Unable to import header of file " + name + ": " + error.what());
    }
    // Copied before the data file is followed, so the message below can name it whatever a failed
    // call does to the header.
    const std::string data_file = file.header.record.dfn;
    try {
        file.follow_datafile();
    } catch (const FileError&) {
        throw Error("Unable to import data file " + data_file);
    }
    ImportDLMatrices(call.output, file);
}

void AlgLoadWorkbook(Call& call) {
    std::string path = call.required("Syntax is <outfile> = loadx(<spreadsheet file>)");
    // A name such as sales becomes sales.xls before the type check, while sales.xlsx stays as it
    // is.
    if (extension_of(path).empty()) path += ".xls";
    // The editor would load nothing from a text file, and then save the sheets it had before.
    if (GetExtType(extension_of(path)) != exttype::xls)
        throw Refusal("ERROR: " + path + " is not a spreadsheet file (.xls or .xlsx).");
    grid_editor_loadfile(path);
    grid_editor_saveallkovalt(call.output);
}

}  // namespace kovalt::algebra
