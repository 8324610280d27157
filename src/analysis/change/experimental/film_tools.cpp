/*
 * Five commands over the persons-by-films dataset "ab", which hand results on through saved
 * datasets rather than in memory. Two turn lists of labels into positions: films go to "sample",
 * persons to "head" and "headind". Another takes a year from each film label and saves the years
 * as "seq". The last loads "ab", "sample" and "seq" and saves six crew measures per sampled film
 * as "internals", so the sample and the sequence have to be made first, from the same "ab".
 * Positions count from 1 and stand for rows or columns of "ab".
 */
#include "analysis/change/experimental/commands.h"
#include "analysis/change/experimental/crew_measures.h"
#include "base/number_text.h"
#include "base/text_file.h"
#include "core/label_lookup.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"

namespace kovalt {
namespace {

constexpr std::string_view persons_by_films = "ab";
const tdisplayoptions listed_counts{.pw = 80, .w = 10, .d = 0};

/// Whole numbers that a 16-bit cell may not hold are saved in 32 bits.
datatype integer_cells(const tmat& m) {
    // One cell settles the type for the whole matrix: 32767 still fits, while a film position of
    // 32768 moves all cells to 32 bits.
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (std::abs(m.fget(i, j)) > INT16_MAX) return datatype::integerdt;
        }
    }
    return datatype::smallintdt;
}

void save_counts(std::string_view name, const tsmat& m) { save_dataset(name, m, integer_cells(m)); }

/// The labels' first positions among `labels`, reporting those that are not there.
tsmat found_positions(Log& log, const std::vector<std::string>& wanted, const tstrvec& labels,
                      std::string_view not_found) {
    tstrvec lines;
    for (const std::string& line : wanted) lines.append(line);
    // Position 0 marks a label that was not found. Such a line is logged and gets no row, so the
    // result may be shorter than `wanted`; a label wanted twice gets two rows.
    const tivec positions = positions_of(lines, labels, LetterCase::significant);
    std::vector<int> kept;
    for (int k = 1; k <= positions.n(); ++k) {
        if (positions[k] == 0) {
            log.println("{}0 {}", not_found, lines[k]);
        } else {
            kept.push_back(k);
        }
    }
    tsmat found(static_cast<int>(kept.size()), 1);
    for (int r = 1; r <= found.nr(); ++r) {
        found(r, 1) = static_cast<float>(positions[kept[r - 1]]);
        found.rdvn.append(lines[kept[r - 1]]);
    }
    return found;
}

/// A year from the last four characters of a film's label.
std::optional<int> film_year(std::string_view label) {
    // A label shorter than four characters is read whole: the unsigned size() - 4 would wrap round
    // and make substr throw.
    return parse_integer(label.substr(label.size() < 4 ? 0 : label.size() - 4));
}

}  // namespace

void CheckFilmLabelCodes() {
    logfile log("Look for bad data");
    log.footer.clear();
    log.report([&] {
        const tsmat ab = load_header(persons_by_films);
        for (int code = 1; code <= 250; ++code) {
            // Padding makes code 7 search for "007", not for any 7. The digits may stand anywhere,
            // so a label ending in 1995 is listed under 199.
            const std::string digits = fmt::format("{:03}", code);
            for (int j = 1; j <= ab.nc(); ++j) {
                const std::string label = ab.cdvn.labelget(j);
                if (label.find(digits) != std::string::npos) log.println("{}| {}", digits, label);
            }
            log.println("----------------------");
        }
    });
}

void CreateFilmSample() {
    logfile log("Create Sample");
    log.footer.clear();
    log.report([&] {
        const tsmat ab = load_header(persons_by_films);
        std::vector<std::string> chosen;
        for (int j = 1; j <= ab.nc(); ++j) {
            const std::string label = ab.cdvn.labelget(j);
            const std::size_t l = label.size();
            // The length is tested first because l is unsigned and l - 5 would wrap round for a
            // shorter label.
            if (l >= 5 && label[l - 5] == '7' && label[l - 4] == '9') chosen.push_back(label);
        }
        write_lines("sample.txt", chosen);
        // The positions are looked up from the file just written, so the write has to come first.
        // Films with the same label get the position of the first one.
        tsmat sample = found_positions(log, read_lines("sample.txt"), ab.cdvn, "");
        log.println("{}", sample.nr());
        display(log, sample, listed_counts);
        save_counts("sample", sample);
    });
}

void CreateFilmSequence() {
    logfile log("Create chronological sequence");
    log.footer.clear();
    log.report([&] {
        log.println("loading hdr");
        const tsmat ab = load_header(persons_by_films);
        log.println("hdr loaded");
        tsvec years(ab.nc());
        for (int j = 1; j <= ab.nc(); ++j) {
            const std::string label = ab.cdvn.labelget(j);
            const std::optional<int> year = film_year(label);
            // A film without a readable year keeps its place with year 0, so that element j goes
            // on matching column j of "ab".
            years[j] = static_cast<float>(year.value_or(0));
            if (!year)
                log.println("Error:  Film #{}:{}|{}", j, label, label.substr(label.size() < 4 ? 0 : label.size() - 4));
        }
        WriteVectorDataset("seq", years,
                           {.dt = datatype::smallintdt,
                            .element_labels = ab.cdvn,
                            .vector_label = "Seq",
                            .title = "Chronological order"});
        log.println("saved year sort");
    });
}

void CreateFilmHeadSample() {
    logfile log("Create Head");
    log.footer.clear();
    log.report([&] {
        const tsmat ab = load_header(persons_by_films);
        tsmat head = found_positions(log, read_lines("execs.txt"), ab.rdvn, "error: ");
        tsmat listed(ab.nr(), 1);
        listed.rdvn = ab.rdvn;
        // `head` has one row per line of execs.txt that was found, `listed` one per person of
        // "ab". A name given twice makes two rows in `head` but sets the same cell here.
        for (int k = 1; k <= head.nr(); ++k) listed(static_cast<int>(head(k, 1)), 1) = 1;
        log.println("{}", head.nr());
        display(log, head, listed_counts);
        display(log, listed, listed_counts);
        save_counts("head", head);
        save_counts("headind", listed);
    });
}

void RunFilmInternalMeasures() {
    logfile log("Internal Measures");
    log.footer.clear();
    log.report([&] {
        const timat ab = load_dataset<timat>(persons_by_films);
        log.println("loaded main dataset: {} persons by {} films.", ab.nr(), ab.nc());
        const tsmat sample = load_dataset("sample");
        log.println("{} films in the present-day sample.", sample.nr());
        const tsmat seq = load_dataset("seq");
        log.println("{} films in the chronology vector.", seq.nr());
        tivec years(seq.nr());
        for (int j = 1; j <= seq.nr(); ++j) years[j] = static_cast<int>(seq(j, 1));

        tsmat internals(sample.nr(), 6);
        internals.cdvn = tstrvec{"Size", "Density", "AvgTie", "CloseTies", "Collab", "Concent"};
        for (int i = 1; i <= sample.nr(); ++i) {
            checkpoint(i - 1, sample.nr());
            const int f = static_cast<int>(sample(i, 1));
            const CrewMeasures crew = crew_measures(ab, years, f);
            log.println(" {} {} {}", i, f, crew.size);
            // Density can be 0 although close pairs exist, as two members who never met may share
            // an earlier colleague. Scientific notation shows values that two decimals would print
            // as zero.
            if (crew.size >= 2 && crew.density < 0.0001 && crew.close_pairs > 0)
                log.println("{} {:E} {:E}", i, crew.density, static_cast<double>(crew.close_pairs));
            // The order has to match the column labels given to `internals` above.
            const double row[] = {static_cast<double>(crew.size),
                                  crew.density,
                                  crew.average_tie,
                                  crew.close_ties,
                                  crew.collaboration,
                                  crew.concentration};
            for (int c = 1; c <= 6; ++c) internals.fput(i, c, row[c - 1]);
            internals.rdvn.append(ab.cdvn.labelget(f));
        }
        save_dataset("internals", internals);
        display(log, internals, {.pw = 80, .w = 10, .d = 2});
    });
}

}  // namespace kovalt
