#include "algebra/functions/functions.h"
#include "formats/dl/import.h"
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
    const std::string data_file = file.header.record.dfn;
    try {
        file.follow_datafile();
    } catch (const FileError&) {
        throw Error("Unable to import data file " + data_file);
    }
    ImportDLMatrices(call.output, file);
}

}  // namespace kovalt::algebra
