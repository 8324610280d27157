#include "numeric/similarity/profile_similarity.h"

#include <algorithm>
#include <array>

#include "core/transpose.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr std::array mode_names{"Ignore",
                                "Retain1 (single count)",
                                "Retain2 (double count)",
                                "Reciprocal1 (single count)",
                                "Reciprocal2 (double count)",
                                "Retain",
                                "Reciprocal"};

/// Two profiles side by side.
class ProfilePair {
public:
    void clear() { x_.clear(), y_.clear(); }

    /// Appends rows a and b. The mode is ignore, retain or reciprocal.
    void append(const tsmat& m, int a, int b, ProfileDiagonal mode) {
        if (mode == ProfileDiagonal::ignore) {
            append_without(x_, m.row(a), a, b);
            append_without(y_, m.row(b), a, b);
            return;
        }
        const std::size_t start = y_.size();
        x_.insert(x_.end(), m.row(a).begin(), m.row(a).end());
        y_.insert(y_.end(), m.row(b).begin(), m.row(b).end());
        if (mode == ProfileDiagonal::reciprocal) std::swap(y_[start + a - 1], y_[start + b - 1]);
    }

    double compare(ProfileMeasure measure) const { return measure(x_, y_); }

private:
    static void append_without(std::vector<double>& profile, std::span<const float> row, int a, int b) {
        const auto [low, high] = std::minmax(a, b);
        profile.insert(profile.end(), row.begin(), row.begin() + low - 1);
        if (low < high) profile.insert(profile.end(), row.begin() + low, row.begin() + high - 1);
        profile.insert(profile.end(), row.begin() + high, row.end());
    }

    std::vector<double> x_, y_;
};

/// A matrix whose rows are a segment of the profiles.
struct Segment {
    tsmat rows;
    ProfileDiagonal mode;
};

std::vector<Segment> segments_of(tsmat3 data, const ProfileOptions& options) {
    const ProfileDiagonal row_mode = without_transpose(options.diagonal);
    const bool counts_twice =
        options.diagonal == ProfileDiagonal::retain2 || options.diagonal == ProfileDiagonal::reciprocal2;
    std::vector<Segment> segments;
    for (tsmat& m : data.levels()) {
        segments.push_back({std::move(m), row_mode});
        if (counts_twice || options.include_transpose) {
            segments.push_back({transposeof(segments.back().rows), counts_twice ? row_mode : ProfileDiagonal::ignore});
        }
    }
    return segments;
}

}  // namespace

std::string ProfileDiagonalModeName(ProfileDiagonal mode) { return mode_names.at(static_cast<std::size_t>(mode)); }

std::vector<std::string> offered_diagonal_modes() {
    return {mode_names.begin(), mode_names.begin() + static_cast<int>(ProfileDiagonal::retain)};
}

ProfileDiagonal without_transpose(ProfileDiagonal mode) {
    using enum ProfileDiagonal;
    if (mode == retain1 || mode == retain2) return retain;
    if (mode == reciprocal1 || mode == reciprocal2) return reciprocal;
    return mode;
}

tsmat BuildProfileSimilarityMatrix(tsmat3 data, const ProfileOptions& options) {
    check_square(data);
    const int n = data.nr();
    const std::vector<Segment> segments = segments_of(std::move(data), options);
    tsmat result(n, n);
    ProfilePair profiles;
    for (int a = 1; a <= n; ++a) {
        checkpoint(std::int64_t{a} * (options.symmetric ? a : n), std::int64_t{n} * n);
        for (int b = 1; b <= (options.symmetric ? a : n); ++b) {
            profiles.clear();
            for (const auto& [rows, mode] : segments) profiles.append(rows, a, b, mode);
            result(a, b) = static_cast<float>(profiles.compare(options.measure));
            if (options.symmetric) result(b, a) = result(a, b);
        }
    }
    return result;
}

}  // namespace kovalt
