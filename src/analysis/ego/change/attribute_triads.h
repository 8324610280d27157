#pragma once

#include "analysis/ego/change/triad_change.h"
#include "core/labels.h"
#include "core/matrix.h"

namespace kovalt {

/// The triads of TriadChange with brokerage split by the categories of an attribute: "x-y-z" for a broker of category
/// y between alters of categories x and z, x not after z in text order. The categories are the values in order of
/// first appearance; the list runs E0A0, E0A1, E1A0, E1A1, then the x-y-z of each y in turn, then E2A1.
class AttributeTriadChange {
public:
    AttributeTriadChange(TriadChange triads, const tivec& attribute);
    AttributeTriadChange(const tsmat& first, const tsmat& second, const tivec& attribute, TieDirection ego_ties,
                         AlterTie alter_ties)
        : AttributeTriadChange(TriadChange(first, second, ego_ties, alter_ties), attribute) {}

    const tstrvec& combos() const { return combos_; }
    /// Rows the category at the first period, columns at the second; sums to (n - 1)(n - 2)/2.
    tdmat of(int ego);

private:
    int brokerage(int a, int broker, int b) const;

    TriadChange triads_;
    tvec<std::string> texts_;
    tstrvec combos_;
    /// For each triple of category codes, its brokerage category.
    std::vector<int> broker_category_;
    tivec code_;
    int k_ = 0;
};

}  // namespace kovalt
