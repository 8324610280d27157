#include "datasetops/convert/commands.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Reading a project file is not defined, so OK reads and writes nothing.
class TConvertPajToKov final : public ui::Form {
public:
    TConvertPajToKov() : Form("  Convert .Paj to KOVALT data", 4129) { add(group("Files", InputNetFn, NetFn, AttrFn)); }

private:
    ui::InputFile InputNetFn{"InputNetFn", "Input Pajek .paj file:"};
    ui::OutputDataset NetFn{"NetFn", "Output Network Dataset:"};
    ui::OutputDataset AttrFn{"AttrFn", "Output Attribute Dataset:"};
};

}  // namespace

void ShowProjectConversion() { ui::show<TConvertPajToKov>(); }

}  // namespace kovalt
