/*
 * Keeps one dataset open for reading and builds another in steps. The header and the matrices of a
 * save may come in either order: whichever is first creates the writer, and each step then checks
 * whether both the header and all its matrices are there, and commits if so. Until then nothing is
 * committed, and closing gives up the partial save with an error.
 */
#include "dataset/kvdataset.h"

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"

namespace kovalt {

void tkvdataset::loadhdr(std::string_view name, tmat& m) {
    infile_.emplace(name, options.generation);
    copyheadertomat(infile_->header(), m);
}

ufile& tkvdataset::infile() {
    if (!infile_) throw Error("No dataset is open for reading.");
    return *infile_;
}

void tkvdataset::restore_shape(tmat& m) {
    const DatasetHeader& header = infile().header();
    if (m.nr() != header.nr() || m.nc() != header.nc() || m.nm() != header.nm())
        m.setdim(header.nr(), header.nc(), header.nm());
}

void tkvdataset::set_outdt(datatype outdt) {
    if (outdt != datatype::nodt) options.dt = outdt;
    if (options.dt == datatype::nodt) options.dt = datatype::singledt;
}

void tkvdataset::savehdr(std::string_view name, const tmat& m, datatype outdt) {
    // The type must be settled first, since writer() hands the options to a new DatasetWriter.
    set_outdt(outdt);
    writer(name);
    outheader_ = header_of(m, options.extent);
    commit_if_complete();
}

void tkvdataset::closeoutfile() {
    // A completed save has already given up its writer, so one that is still here is incomplete.
    if (!writer_) return;
    // Copied before the reset, which destroys the writer that knows the path.
    const std::string path = writer_->cells().path();
    writer_.reset();
    outheader_.reset();
    throw FileError(fmt::format("Unable to save {}: the dataset is incomplete.", path));
}

DatasetWriter& tkvdataset::writer(std::string_view name) {
    if (!name.empty()) {
        // Paths are compared resolved, so another spelling of the same file continues the save. A
        // different file makes closeoutfile throw, and outfn_ then keeps the old name.
        if (writer_ && resolve_path(files_to_write(name).header) != resolve_path(writer_->cells().path()))
            closeoutfile();
        outfn_ = name;
    }
    if (!writer_) writer_.emplace(outfn_, options);
    return *writer_;
}

void tkvdataset::commit_if_complete() {
    // Cells without a header wait here, as does a header whose matrices are not all written.
    if (!outheader_ || !writer_->cells().completes(*outheader_)) return;
    // Taken out first, so that the next save starts afresh even if this one fails.
    DatasetWriter writer = *std::exchange(writer_, std::nullopt);
    DatasetHeader header = *std::exchange(outheader_, std::nullopt);
    writer.cells().commit(std::move(header), options.header);
}

}  // namespace kovalt
