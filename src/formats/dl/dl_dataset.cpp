/*
 * Reads and writes DL files through one object that keeps the header, the place of each
 * dimension's labels and the open file. Reading goes from open through read_header and
 * follow_datafile to one of the load methods, which uses up the input. Writing goes from savehdr
 * through a savemat for each matrix to closeall. The positions found by reading a header are also
 * those used when the same object writes, unless the caller changes them.
 */
#include "formats/dl/dl_dataset.h"

#include "base/strings.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/user.h"

namespace kovalt {
namespace {

constexpr std::array dimensions{Dimension::rows, Dimension::columns, Dimension::matrices};

bool is_half_matrix(DLFormat format) { return format == DLFormat::lowerhalf || format == DLFormat::upperhalf; }

void write_keywords(TextSink& out, const tmat& m, const dlrecord& record) {
    out.put("DL");
    // A square matrix of 5 gives "n = 5", one of 5 by 4 gives "nr = 5, nc = 4"; the number of
    // matrices is added only from two on.
    out.write(m.IsSquare() ? fmt::format("n = {}", m.nr()) : fmt::format("nr = {}, nc = {}", m.nr(), m.nc()));
    out.put(m.nm() > 1 ? fmt::format(" nm = {}", m.nm()) : "");
    if (!m.title.empty()) out.println("Title = \"{}\"", m.title);
    const LocalTime today = local_time();
    out.println("Comment = \"File created {}/{}/{}\"", today.month, today.day, today.year);
    // Only full and half matrices can be told that their diagonal is absent, and only lists of
    // ties that they are symmetric.
    const bool has_diagonal = record.format == DLFormat::fullmatrix || is_half_matrix(record.format);
    out.println("Format = {}{}", DLFormatName(record.format),
                has_diagonal && !record.diagonal ? " Diagonal absent" : "");
    out.println("Sym = {} Alpha = {} {}", record.symmet && lists_ties(record.format) ? "yes" : "no",
                record.alpha ? "yes" : "no", record.rec2zero ? "Recodena = yes" : "RecodeNA = no");
}

}  // namespace

void tdldataset::loadhdr(std::string_view path) {
    open(path);
    read_header();
    follow_datafile();
}

void tdldataset::open(std::string_view path) {
    input_ = TextReader(path);
    input_path_ = path;
    messages.clear();
}

void tdldataset::read_header() {
    header = ReadDLHeader(input_);
    for (const Dimension d : dimensions) {
        const bool listed = !header.description.labels(d).isempty();
        if (header.record.embeds(d)) {
            // Labels can be both in the header and among the data, so the two are asked
            // separately.
            position(d) = listed ? LabelPosition::listed_and_embedded : LabelPosition::embedded;
        } else {
            position(d) = listed ? LabelPosition::listed : LabelPosition::none;
        }
    }
}

void tdldataset::follow_datafile() {
    const std::string& name = header.record.dfn;
    if (name.empty()) return;
    if (file_exists(name)) {
        // From here on the input is the data file, and a later warning names that file. If it does
        // not exist, the input stays where the header ended and the messages go into the loaded
        // data.
        open(name);
        header.data_follow = true;
    } else {
        messages = {"File " + name + " does not exist. If intended name contains",
                    "spaces, try enclosing it in full quotes. Then rerun IMPORT."};
    }
}

DLData tdldataset::loaddata(const DLReadOptions& options) {
    DLData data = loadunchecked(options);
    check_label_counts(data, options);
    // This comes last because it takes off the marks that tell cut labels apart.
    data.settle_labels();
    return data;
}

DLData tdldataset::loadunchecked(const DLReadOptions& options) {
    // The reader is moved out, so a second load needs the file opened and its header read again.
    TextReader text = std::exchange(input_, {});
    DLData data = read_dl_matrices(header, text, options);
    // Messages about the data file go before those of the reader.
    data.messages.insert(data.messages.begin(), messages.begin(), messages.end());
    if (data.ends_early) {
        show_warning(fmt::format("WARNING: File {} holds fewer values than its header declares.", input_path_));
    }
    return data;
}

/// The header announces embedded labels only where the data will have them.
void tdldataset::settle_positions() {
    dlrecord& record = header.record;
    const bool has_no_ids = is_half_matrix(record.format) || record.format == DLFormat::nodelist1b;
    const auto embeds = [&](Dimension d) {
        // The comparisons rely on the order of LabelPosition: none, listed, embedded,
        // listed_and_embedded.
        if (position(d) < LabelPosition::embedded || header.description.labels(d).isempty()) return false;
        // These layouts have no room for row and column ids. Labels meant to be embedded are
        // listed in the header instead, so they are not lost, and position() keeps that change
        // after the save.
        if (has_no_ids && d != Dimension::matrices) position(d) = LabelPosition::listed;
        return position(d) >= LabelPosition::embedded;
    };
    record.erl = embeds(Dimension::rows);
    record.ecl = embeds(Dimension::columns);
    record.ell = embeds(Dimension::matrices);
}

void tdldataset::write_labels(Dimension d, std::string_view word) {
    const tstrvec& labels = header.description.labels(d);
    if (labels.isempty()) return;
    if (position(d) == LabelPosition::listed || position(d) == LabelPosition::listed_and_embedded) {
        output_->println("{} labels:", word);
        for (int k = 1; k <= header.description.size(d); ++k) output_->put(QuoteDLLabel(labels.labelget(k)));
    }
    if (header.record.embeds(d)) output_->println("{} labels embedded", word);
}

void tdldataset::savehdr(std::string_view path) {
    // Must come first: the label lines below depend on the positions and flags it sets.
    settle_positions();
    output_.emplace(path);
    matrices_saved_ = 0;
    write_keywords(*output_, header.description, header.record);
    write_labels(Dimension::rows, "Row");
    write_labels(Dimension::columns, "Col");
    write_labels(Dimension::matrices, "Mat");
    output_->put("DATA:");
}

void tdldataset::savehdr(std::string_view path, const tmat& m) {
    header.description.setdim(m.nr(), m.nc(), m.nm());
    header.description.copylabels(m);
    // A dimension set to none is raised to listed, so the labels of m are written; embedded ones
    // stay embedded.
    for (LabelPosition& place : positions_) place = std::max(place, LabelPosition::listed);
    savehdr(path);
}

void tdldataset::savemat(const tmat& m) {
    if (!output_) throw Error("A DL file needs its header before its data.");
    // Counted before use, as labels start at 1. savehdr sets the count back to 0.
    ++matrices_saved_;
    if (header.record.ell)
        output_->put(QuoteDLLabel(header.description.mdvn.labelget(matrices_saved_), LabelPlace::token));
    WriteDLTmat(*output_, m, header.record, style);
}

void tdldataset::closeall() {
    input_ = {};
    if (output_) output_->close();
    // Without an output, a further savemat throws until the next savehdr.
    output_.reset();
}

void tdldataset::save(std::string_view path, const tmat& m) {
    tsmat one;
    one.copydef(m);
    one.setnm(1);
    // Empty matrix labels in both places keep labels of an earlier file out of this one;
    // settle_positions then embeds none for matrices.
    one.mdvn = header.description.mdvn = {};
    savehdr(path, one);
    savemat(m);
    closeall();
}

}  // namespace kovalt
