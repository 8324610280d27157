/*
 * Applies the transitive pass to each matrix of a network dataset and writes the results as one
 * integer dataset. The run opens the input, checks its shape, takes the matrices one by one
 * through transitivize into the writer, and closes with a header derived from the input.
 */
#include "dataset/dataset.h"
#include "dataset/input_checks.h"
#include "datasetops/graphs/commands.h"
#include "datasetops/graphs/transitivize.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TTransitivize final : public ui::Form {
public:
    TTransitivize() : Form(" Transitivize", 4129) {
        add(group("Files", InputFn, OutputFn), group("Method", Method));
        OutputFn.follow(InputFn, "-transit");
        require(InputFn, "Input dataset does not exist.");
    }

private:
    void run() override {
        tlogfile log("Transitivize", standard_footer);
        log.report(
            [&] {
                timatds x = open_dataset<timatds>(InputFn.text());
                // Checked before the writer is made, so a refused shape stops the run ahead of the
                // output.
                require_network_shape(x, InputFn.text());
                timat y;
                DatasetWriter writer(OutputFn.text(), datatype::integerdt);
                for (const int k : x.matrices()) {
                    checkpoint(k, x.nm());
                    // The same y is reused on each turn, so after the loop it holds the result for
                    // the last matrix, which is the one displayed.
                    y = transitivize(x, Method.as<TransitiveMethod>());
                    writer.append(y);
                }
                timat header;
                header.copydef(x);
                header.title.clear();
                writer.finish(header);
                displayasmatrix(log, y);
            },
            AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "Input network dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Dataset:"};
    // The choices follow the order of the TransitiveMethod enumerators, to which run converts the
    // selection.
    ui::RadioGroup Method{"Method",
                          "",
                          {"Union       - if xij=1 and xjk=1, then new matrix Y will have yij =1, yjk=1 and yik=1",
                           "Outcome  - if xij=1 and xjk=1, then Y will have yik=1, yjk=0 and yik=0",
                           "Changed  - if xij=1 and xjk=1 and xik=0, then Y will have yik=1, yjk=1 and yik=1"}};
};

}  // namespace

void ShowTransitivize() { ui::show<TTransitivize>(); }

}  // namespace kovalt
