#pragma once

#include <concepts>
#include <optional>
#include <ranges>
#include <string_view>

#include "core/matrix3.h"
#include "dataset/dataset_writer.h"
#include "dataset/kvdataset.h"
#include "dataset/matrix_io.h"

// Every routine here throws FileError, naming the file, when a dataset cannot be read or written.

namespace kovalt {

/// A matrix of any kind with a loadmat overload, bound to the datasets it is read from and written to.
/// Copying or assigning a matrix leaves the files where they are, so `m = transposed(m)` may stand inside a loop.
template <class M>
class with_dataset : public M {
public:
    using M::M;
    with_dataset() = default;
    with_dataset(M matrix) : M(std::move(matrix)) {}
    with_dataset(const with_dataset& other) : M(other), ds(other.ds.options) {}
    with_dataset(with_dataset&&) = default;
    /// Only a dataset that is being read or written brings its files along.
    with_dataset& operator=(with_dataset&& other) {
        if (other.ds.is_open()) ds = std::move(other.ds);
        return *this = static_cast<M&&>(other);
    }
    with_dataset& operator=(const with_dataset& other) { return *this = static_cast<const M&>(other); }
    with_dataset& operator=(const M& matrix) { return *this = M(matrix); }
    with_dataset& operator=(M&& matrix) {
        M::operator=(std::move(matrix));
        return *this;
    }

    /// Takes the shape, title and labels, and no cells. The dataset stays readable even if it is then replaced.
    void loadhdr(std::string_view name) { ds.loadhdr(name, *this); }
    /// Reads the next matrix (a tsmat3: all of them), in the header's shape.
    void loaddat() {
        ds.restore_shape(*this);
        loadmat(static_cast<M&>(*this), ds.infile());
    }
    void loaddat(int k) {
        ds.infile().seekmatrix(k);
        loaddat();
    }
    /// The header and the first matrix.
    void load(std::string_view name) {
        loadhdr(name);
        loaddat();
        ds.closeinfile();
    }

    /// `for (int k : m.matrices())` loads each matrix in turn.
    auto matrices() { return matrices(one2n(ds.infile().header().nm())); }
    auto matrices(tivec chosen) {
        const auto loading = [this](int k) {
            loaddat(k);
            return k;
        };
        return std::move(chosen) | std::views::transform(loading);
    }

    /// Hands the loaded matrix, without copying its cells, to a routine that changes them. The header stays.
    [[nodiscard]] M take_matrix() {
        M taken = std::move(static_cast<M&>(*this));
        this->copydef(taken);
        this->title = taken.title;
        return taken;
    }

    /// A header for nm() matrices, and one matrix more, in either order. The dataset appears once both are complete.
    /// New code is better served by a DatasetWriter, which counts the matrices itself.
    void savehdr(std::string_view name, datatype outdt = datatype::nodt) { ds.savehdr(name, *this, outdt); }
    void savedat(std::string_view name = {}) { ds.savedat(name, static_cast<const M&>(*this)); }

    /// The matrices in memory as a whole dataset. Without a type, that of the last save, at first single precision.
    void save(std::string_view name, datatype outdt = datatype::nodt) {
        ds.set_outdt(outdt);
        save_dataset(name, static_cast<const M&>(*this), ds.options);
        ds.saved_as(name);
    }
    /// The selected part, in single precision.
    void savedsl(std::string_view name) const { save_dataset(name, *this, {.extent = Extent::selection}); }

    tkvdataset ds;
};

using tsmatds = with_dataset<tsmat>;
using tsmat3ds = with_dataset<tsmat3>;
using timatds = with_dataset<timat>;
using tbmatds = with_dataset<tbmat>;
using tdmatds = with_dataset<tdmat>;

/// The shape, title and labels of a dataset, as a matrix without cells.
tsmat load_header(std::string_view name);

struct DatasetShape {
    int nr;
    int nc;
    int nm;
    friend bool operator==(const DatasetShape&, const DatasetShape&) = default;
};

/// The shape of a dataset that can be read, and none, silently, for one that is missing or damaged. For a form that
/// reacts to names as they are typed.
std::optional<DatasetShape> DatasetDimensions(std::string_view name);

/// The cell type that the header names. Only the header is read.
datatype ReadHeaderDatatype(std::string_view name);

/// The header and the first matrix (a tsmat3: all of them).
template <class M = tsmat>
M load_dataset(std::string_view name) {
    constexpr bool is_dataset = requires(M matrix) { matrix.ds; };
    std::conditional_t<is_dataset, M, with_dataset<M>> m;
    m.load(name);
    return m;
}

/// A dataset whose header is loaded, ready for `for (int k : m.matrices())`.
template <class Dataset = tsmatds>
Dataset open_dataset(std::string_view name) {
    Dataset m;
    m.loadhdr(name);
    return m;
}

/// Throws the Refusal "ERROR: Matrix is not square.".
void require_square(const tmat& m);

}  // namespace kovalt
