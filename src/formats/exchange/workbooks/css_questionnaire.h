#pragma once

#include <string>
#include <vector>

#include "core/matrix.h"
#include "core/value_index.h"
#include "table/string_table.h"

namespace kovalt {

/// Where a questionnaire lies on its worksheet, in the table's rows and columns from 0. A column of the question row
/// whose text begins with the phrase opens a question about the node that the rest of the text names; the question
/// runs to the column before the next one. The alters row names the nodes that can be answered, and each row from
/// the first respondent row on holds one respondent's answers: the names of the nodes chosen, under each question.
struct CssLayout {
    int first_respondent_row = 2;
    int question_row = 0;
    int alters_row = 1;
    int respondent_column = 0;
    std::string phrase = "Who would";
};

struct CssQuestion {
    /// The columns of its answers, both included.
    int start = 0, stop = 0;
    /// May be empty, when the header holds the phrase alone.
    std::string node;
};

/// A questionnaire read as a cognitive social structure: each respondent's view of the ties among the nodes, where
/// an answer naming node c to the question about node r is the tie from r to c.
///
/// Texts are compared exactly. A question's node and the alters are trimmed of blanks, an answer is taken as it
/// stands, and an answer that names no node is no tie. Cost: linear in the table's cells, each name found by hash.
class CssQuestionnaire {
public:
    CssQuestionnaire(const tstringdb& sheet, const CssLayout& layout);

    const std::vector<CssQuestion>& questions() const { return questions_; }
    /// The questions' nodes in column order, then the further alters from the first question's column on.
    tstrvec nodes() const { return nodes_.values(); }
    /// The table's rows from the first respondent row to its last.
    std::vector<int> respondent_rows() const;
    /// The id in that row's respondent column, trimmed.
    std::string respondent(int row) const;
    /// The respondent's view in that row: nodes by nodes, 1 for each tie, else 0, with the nodes as labels.
    tsmat perceived_network(int row) const;

private:
    const tstringdb& sheet_;
    CssLayout layout_;
    std::vector<CssQuestion> questions_;
    LabelIndex nodes_;
};

/// The first word of a question's header once the phrase is taken out wherever it occurs, case ignored; words are
/// separated by tabs, blanks and commas. Empty if no word remains.
std::string question_node(std::string_view header, std::string_view phrase);

}  // namespace kovalt
