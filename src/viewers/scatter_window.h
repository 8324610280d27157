#pragma once

#include <QMainWindow>

#include "viewers/picture_output.h"
#include "viewers/scatter_picture.h"
#include "viewers/scatter_plot.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace kovalt {

class ScatterChart;

/// The scatter-plot viewer: one window for the whole run, which keeps its coordinates when it closes.
class TScatterPlotViewerDlg final : public QMainWindow {
public:
    TScatterPlotViewerDlg();

    void setcoord(const tsmat& coordinates, bool copy_labels, int layer);
    void show_scaling_plot(int red_label);
    /// Plots the chosen layer and dimensions afresh, undoing flips and drags.
    void pDrawButtonClick();

private:
    void lay_out();
    QWidget* panel();
    void add_menu_and_tools();
    void connect_controls();
    void setboxes();
    ScatterChoice choice() const;
    /// The chart as it stands, for a picture of its size.
    Paint painting() const;
    void repaint_chart();

    void New1Click();
    void Open1Click();
    void copytoclipboard();
    void Saveas1Click();
    void Print1Click();

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    ScatterPlot plot_;
    ScatterLook look_;

    ScatterChart* Chart1;
    QComboBox* pMatrixComboBox;
    QComboBox* pXcombobox;
    QComboBox* pYcombobox;
    QCheckBox* pScalesVisible;
    QCheckBox* pPointLabels;
    QCheckBox* pUniformAxes;
    QSpinBox* pMargins;
    QSpinBox* pLabelPosition;
    QSpinBox* pLabelSize;
    QCheckBox* CheckBox1;
    QCheckBox* pCenter;
    QLineEdit* inputfn;
    QLabel* StatusBar1;
};

}  // namespace kovalt
