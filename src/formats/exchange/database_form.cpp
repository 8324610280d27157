/*
 * Connects the database store to the user: a form collects a dataset name, an output name and a
 * description of each dimension, then loads the dataset and passes it to savetsmat3. The display
 * command goes the other way, printing matrices from either kind of storage into a log.
 */
#include "base/settings.h"
#include "dataset/dataset.h"
#include "formats/exchange/commands.h"
#include "formats/exchange/database_store.h"
#include "platform/paths.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TSaveAsDb final : public ui::Form {
public:
    TSaveAsDb() : Form("  Convert KOVALT ##h,##d files to kovdb ") {
        constexpr std::string_view hint = R"(Entities indexed, such as "women" or "events" or "organizations")";
        add(group("Files", InputFn, OutputFn));
        add(group("Data dimensions", ui::note("Your data are ?-way, ?-mode"), RowMode.hint(hint), ColMode.hint(hint),
                  LevMode.hint(hint)));
        add(RadioGroup1);
        OKBtn.set_name("BitBtn1");
        OutputFn.follow(InputFn, database_extension, ui::Stem::with_folder);
        ColMode.follow(RowMode, "", ui::Stem::as_typed);
    }

private:
    void run() override {
        // The braces fill DatabaseNotes by position. The three modes are all strings, so a swapped
        // pair would still compile and label the wrong dimension.
        savetsmat3(load_dataset<tsmat3>(InputFn.text()), OutputFn.text(),
                   {RowMode.text(), ColMode.text(), LevMode.text(), RadioGroup1.as<Proximity>()});
    }

    ui::InputDataset InputFn{"InputFn", "Input ##h/##d files:"};
    ui::OutputFile OutputFn{"OutputFn", "Output kovdb file:", "", {.filter = "Databases|*.kovdb"}};
    ui::Edit RowMode{"RowMode", "Rows represent", "Actors"};
    ui::Edit ColMode{"ColMode", "Columns represent", "Actors"};
    ui::Edit LevMode{"LevMode", "Levels represent", "Relations"};
    // The choice ends up as an integer in tbHeader, where loadtsmat3 takes any value but 0 for
    // dissimilarities.
    ui::RadioGroup RadioGroup1{
        "RadioGroup1", "Data are ...",
        ui::items_for<Proximity>("Similarities|Directly related to their interpretation|Positive association",
                                 "Dissimilarities|Inversely related to their interpretation|Negative association")};
};

}  // namespace

void ShowSaveAsDb() { ui::show<TSaveAsDb>(); }

void DisplayDatasetOrDb(const std::string& name) {
    tlogfile log("DISPLAY", standard_footer);
    log.putstr("Input dataset:", name);
    log.lf(2);
    // Only the database's existence decides: if it cannot be read, loadtsmat3 throws and the
    // dataset of that name is not tried. The modes and proximity stored with it are dropped here.
    const tsmat3 m = file_exists(DatabaseFileName(name)) ? loadtsmat3(name).matrices : load_dataset<tsmat3>(name);
    displayasmatrix(log, m, {.w = printed_column_width(), .d = printed_decimals()});
    log.lf();
    log.browse();
}

}  // namespace kovalt
