#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "base/text_sink.h"
#include "core/labels.h"
#include "core/matrix.h"
#include "core/sorting.h"
#include "core/value_index.h"

namespace kovalt {

/// The order of a table's rows: as coded; by the text of the value, so "10" precedes "2"; the most frequent first.
enum class tsortby { sNone, sValue, sFreq };

struct Heterogeneity {
    /// The heterogeneity index: 1 minus the sum of the squared shares.
    double het = missing;
    /// The index of qualitative variation: het as a share of its maximum for that many categories.
    double iqv = missing;
};

/// Of categories with the given weights, those of weight 0 included. Missing unless the total is positive.
Heterogeneity heterogeneity_of(const tdvec& weights);

/// The table "Frequencies": a labelled row for each weight, with the columns "Freq" and "Prop".
tsmat frequency_table(const tstrvec& labels, const tdvec& weights, tsortby sortby);

/// A counted value as a label. A missing real is "NA".
inline std::string tostring(double value) { return is_missing(value) ? "NA" : FloatToStr(value); }
inline std::string tostring(int value) { return std::to_string(value); }
inline std::string tostring(std::string text) { return text; }

/// Sums a weight for each distinct value, in constant time per case. The values have the codes 1, 2, 3, ... in order
/// of first appearance, until a sort renumbers them. Texts are compared exactly.
template <class T>
class tfrequencies {
public:
    /// Returns the value's code.
    int addcase(const T& value, double weight = 1) {
        const int code = index_.appendifnew(value);
        if (code > weights_.n()) weights_.append(0);
        return add_to(code, weight);
    }
    /// Ignores a value that has no code, and returns 0 for it.
    int addcaseexisting(const T& value, double weight = 1) {
        const int code = getcode(value);
        return code == 0 ? 0 : add_to(code, weight);
    }

    void clear() { *this = {}; }
    /// Keeps the values and their codes.
    void clearfreq() {
        weights_.fill(0);
        total_ = 0;
    }

    /// The number of distinct values.
    int readn() const { return index_.n(); }
    double gettotal() const { return total_; }
    /// By code.
    const tvec<T>& values() const { return index_.values(); }
    /// 0 for a value that was never added.
    int getcode(const T& value) const { return index_.lookup(value); }
    double getfreq(int code) const { return weights_.at(code); }
    /// 0 unless the total is positive.
    double getprop(int code) const { return total_ > 0 ? getfreq(code) / total_ : 0; }
    /// The most frequent value, of equals the one with the lowest code; T{} if there is none.
    T getlargestcat() const {
        return weights_.isempty() ? T{} : values().data()[std::ranges::max_element(weights_) - weights_.begin()];
    }
    Heterogeneity getheterogeneity() const { return heterogeneity_of(weights_); }

    void sortbyvalue(Order order = Order::ascending) { renumber(sort_order(values(), order)); }
    void sortbyfreq(Order order = Order::descending) { renumber(codes_by_freq(order)); }
    /// The codes in the order that sortbyfreq gives them, the values staying where they are.
    [[nodiscard]] tivec codes_by_freq(Order order = Order::descending) const { return sort_order(weights_, order); }

    /// The frequency_table. A value's row is table.rdvn.lookup(tostring(value)).
    tsmat calc(tsortby sortby = tsortby::sNone) const {
        tstrvec labels;
        for (const T& value : values()) labels.append(tostring(value));
        return frequency_table(labels, weights_, sortby);
    }

private:
    int add_to(int code, double weight) {
        weights_[code] += weight;
        total_ += weight;
        return code;
    }

    void renumber(const tivec& old_codes) {
        tfrequencies sorted;
        for (const int code : old_codes) sorted.addcase(values()[code], weights_[code]);
        *this = std::move(sorted);
    }

    ValueIndex<T> index_;
    tdvec weights_;
    double total_ = 0;
};

using tfreq = tfrequencies<std::string>;
using tifreq = tfrequencies<int>;

/// Counts a text unless it is empty. Returns its code, or 0.
inline int build(tfreq& counts, const std::string& text) { return text.empty() ? 0 : counts.addcase(text); }

/// The categories of a variable, and the code of each case.
template <class T>
struct Tabulation {
    tfrequencies<T> categories;
    tivec map;
};

/// Codes in order of first appearance; an empty text is not counted and has the code 0.
Tabulation<std::string> codevector(const tstrvec& cases);
/// Codes in ascending order of value.
Tabulation<int> tabulate(const tivec& cases);

/// The table "Frequencies" in ascending order of value, with the columns "Frequency" and "Proportion".
tsmat saveasmatrix(tifreq counts);

/// Saves the frequency_table, in order of code and without a title.
void save(const tfreq& counts, std::string_view name);

struct FrequencyLayout {
    std::string title = "Frequencies";
    /// The headings of the values, counts and proportions.
    std::string vlab = "Value", flab = "Freq", plab = "Prop";
    int width = 12;
    /// The older commands have an empty line before the title.
    bool empty_line_first = true;
};

/// A line for each value, in order of code. Prints nothing if nothing was counted.
void display(TextSink& out, const tfreq& counts, const FrequencyLayout& layout = {});

/// Counts words without regard to case, each under the spelling met first. An empty text is no word.
class tstringcounter {
public:
    void addcase(const std::string& word);
    /// The most frequent first; equals in alphabetical order.
    [[nodiscard]] tfreq sortbyfrequency() const;

private:
    tfreq folded_;
    tstrvec spellings_;
};

}  // namespace kovalt
