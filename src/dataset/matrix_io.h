#pragma once

#include "core/matrix.h"
#include "core/matrix3.h"
#include "storage/staged_dataset.h"
#include "storage/ufile.h"

// How each kind of matrix meets a data file. A new kind needs a loadmat overload beside its class; it needs a savemat
// only where it can do better than reading its rows as reals.

namespace kovalt {

enum class Extent { whole, selection };

/// Gives m the shape, title and labels of a header, and no cells.
void copyheadertomat(const DatasetHeader& header, tmat& m);
/// The header of a matrix or of its selected part. Where labels fall short, default labels fill up.
DatasetHeader header_of(const tmat& m, Extent extent = Extent::whole);

/// Reads the next matrix into m, which has its shape already. The newer generation loads bytes as 0 or 1.
template <class T>
void loadmat(DenseMatrix<T>& m, ufile& f);
/// Reads the next nm() matrices.
void loadmat(tsmat3& m, ufile& f);

void savemat(const tmat& m, StagedDataset& f);
template <class T>
void savemat(const DenseMatrix<T>& m, StagedDataset& f);
void savemat(const tsmat3& m, StagedDataset& f);

/// Writes the selected rows and columns (and matrices of a tsmat3), in the order of the selections.
void savematdsl(const tmat& m, StagedDataset& f);
template <class T>
void savematdsl(const DenseMatrix<T>& m, StagedDataset& f);
void savematdsl(const tsmat3& m, StagedDataset& f);

}  // namespace kovalt
