#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dataset/dataset_writer.h"

namespace kovalt {

/// The file side of a dataset class: the dataset being read, and the one being written in separate steps.
class tkvdataset {
public:
    tkvdataset() = default;
    explicit tkvdataset(const SaveOptions& conventions) : options(conventions) {}

    /// A dataset is being read or written.
    bool is_open() const { return infile_ || writer_; }

    void loadhdr(std::string_view name, tmat& m);
    /// The dataset whose header was loaded last. Throws Error if it has been closed.
    ufile& infile();
    /// Undoes any change that a computation made to the shape of m since the header was loaded.
    void restore_shape(tmat& m);
    void closeinfile() { infile_.reset(); }

    /// A type other than nodt becomes that of the saves from now on. With none at all, single precision does.
    void set_outdt(datatype outdt);
    void savehdr(std::string_view name, const tmat& m, datatype outdt = datatype::nodt);
    /// An empty name stands for the last one. Cells that precede any header keep the type they have in memory.
    template <class M>
    void savedat(std::string_view name, const M& m) {
        if constexpr (requires { typename M::value_type; }) {
            if (options.dt == datatype::nodt) options.dt = datatype_of<typename M::value_type>;
        }
        writer(name).append(m);
        commit_if_complete();
    }
    /// Throws FileError, dropping what was written, if the header or some of its matrices never came.
    void closeoutfile();
    /// A whole dataset was saved under this name, which an empty one now stands for.
    void saved_as(std::string_view name) {
        if (!writer_ && !name.empty()) outfn_ = name;
    }

    /// How this object saves; its generation also decides how it loads.
    SaveOptions options;

private:
    DatasetWriter& writer(std::string_view name);
    void commit_if_complete();

    std::optional<ufile> infile_;
    std::string outfn_;
    std::optional<DatasetWriter> writer_;
    std::optional<DatasetHeader> outheader_;
};

}  // namespace kovalt
