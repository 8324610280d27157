/*
 * Finds the questions and nodes of a questionnaire in its header rows, then reads any respondent's
 * row as a matrix of ties. The constructor fixes the column range of each question and the node
 * list; perceived_network only looks names up, so every respondent's matrix has the same rows and
 * columns.
 */
#include "formats/exchange/workbooks/css_questionnaire.h"

#include <algorithm>

#include "base/strings.h"

namespace kovalt {
namespace {

bool same_letters(std::string_view a, std::string_view b) {
    // Texts of different length are unequal, so a header's tail shorter than the phrase cannot
    // match.
    return std::ranges::equal(a, b, [](char x, char y) { return lower_case(x) == lower_case(y); });
}

}  // namespace

std::string question_node(std::string_view header, std::string_view phrase) {
    std::string rest;
    for (std::size_t at = 0; at < header.size();) {
        // An empty phrase would match everywhere without moving `at`, and the loop would not end.
        if (!phrase.empty() && same_letters(header.substr(at, phrase.size()), phrase)) {
            at += phrase.size();
        } else {
            rest += header[at++];
        }
    }
    const std::size_t begin = rest.find_first_not_of("\t ,");
    if (begin == std::string::npos) return {};
    // For "Who would Ann ask" and the phrase "Who would" this gives "Ann". If no separator
    // follows, the count is larger than what is left and substr stops at the end.
    return rest.substr(begin, rest.find_first_of("\t ,", begin) - begin);
}

CssQuestionnaire::CssQuestionnaire(const tstringdb& sheet, const CssLayout& layout) : sheet_(sheet), layout_(layout) {
    const int last = sheet.colcount() - 1;
    for (int c = 0; c <= last; ++c) {
        const std::string header = sheet.getvalue(c, layout.question_row);
        if (header.empty() || !header.starts_with(layout.phrase)) continue;
        // Each question first runs to the last column and is shortened when the next one opens:
        // with questions at columns 1 and 4 of 0 to 9, they cover 1 to 3 and 4 to 9.
        if (!questions_.empty()) questions_.back().stop = c - 1;
        questions_.push_back({c, last, question_node(header, layout.phrase)});
        if (!questions_.back().node.empty()) nodes_.appendifnew(questions_.back().node);
    }
    if (questions_.empty()) return;
    for (int c = questions_.front().start; c <= last; ++c) {
        const std::string alter = Trim(sheet.getvalue(c, layout.alters_row));
        if (!alter.empty()) nodes_.appendifnew(alter);
    }
}

std::vector<int> CssQuestionnaire::respondent_rows() const {
    std::vector<int> rows;
    for (int r = layout_.first_respondent_row; r < sheet_.rowcount(); ++r) rows.push_back(r);
    return rows;
}

std::string CssQuestionnaire::respondent(int row) const {
    return Trim(sheet_.getvalue(layout_.respondent_column, row));
}

tsmat CssQuestionnaire::perceived_network(int row) const {
    const int n = nodes_.n();
    tsmat m(n, n);
    m.rdvn = nodes();
    m.cdvn = m.rdvn;
    for (const CssQuestion& question : questions_) {
        const int r = question.node.empty() ? 0 : nodes_.lookup(question.node);
        // A question without a node still bounds its neighbours but adds no ties.
        if (r == 0) continue;
        for (int c = question.start; c <= question.stop; ++c) {
            const std::string answer = sheet_.getvalue(c, row);
            if (const int named = answer.empty() ? 0 : nodes_.lookup(answer); named != 0) m(r, named) = 1;
        }
    }
    return m;
}

}  // namespace kovalt
