// The export and clipboard controls of the chart panels: preferences, file names, the boxes
// after an export, and the exact clipboard texts.

#include "dialog_gates_script.h"
#include "panel_test_support.h"
#include "charts2d/PlotDataText.h"
#include "charts2d/PlotExportControls.h"
#include "charts2d/PlotSettingsManager.h"
#include "charts2d/ScatterPlotWidget.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <limits>

using panel_test::store;

namespace {

// A panel as the chart panels build it: a group box layout that receives the rows, and a chart.
struct Panel {
    // Declared first because the layout and the chart are created with its address. It also owns
    // both as their Qt parent and deletes them with the panel.
    QWidget widget;
    QVBoxLayout *layout = new QVBoxLayout(&widget);
    ScatterPlotWidget *chart = new ScatterPlotWidget(&widget);
    PlotExportControls *controls = nullptr;

    explicit Panel(PlotCanvasType type)
    {
        // resize() cannot go below a widget's minimum size, so the minimum is lifted first. The
        // expected image sizes in the tests all start from 400 x 300.
        chart->setMinimumSize(0, 0);
        chart->resize(400, 300);
        // The chart is a scatter plot whatever the type; what differs between panels here is the
        // profile, with its settings scope, file name and messages.
        controls = new PlotExportControls(PlotExportControls::profile(type), &widget, chart, layout);
    }
};

} // namespace

// Each test clears the settings, scripts the answers of the dialogs, drives the controls as a user
// would and then looks at the file, the stored settings, the boxes shown or the clipboard.
// Preferences are looked at both through PlotSettingsManager and as raw keys in the store, because
// the two can differ.
class test_plot_export_controls : public QObject
{
    Q_OBJECT

    QTemporaryDir tmp;

private slots:
    // Runs before every test and every data row, so no row sees preferences stored by another. The
    // sync writes the cleared state out before another settings object reads it.
    void init()
    {
        QSettings s = store();
        s.clear();
        s.sync();
    }

    void suffixes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("png capitals stay") << 0 << "chart.PNG" << "chart.PNG";
        QTest::newRow("png added") << 0 << "chart" << "chart.png";
        QTest::newRow("jpeg stays") << 1 << "chart.jpeg" << "chart.jpeg";
        QTest::newRow("jpg capitals stay") << 1 << "chart.JPG" << "chart.JPG";
        // A suffix of another format is kept and the right one added behind it, so a name with
        // dots in it loses nothing. Matching suffixes are recognised in any case and left as
        // typed.
        QTest::newRow("jpg after png") << 1 << "chart.png" << "chart.png.jpg";
        QTest::newRow("pdf mixed case stays") << 2 << "chart.Pdf" << "chart.Pdf";
        QTest::newRow("pdf added") << 2 << "chart.txt" << "chart.txt.pdf";
    }
    void suffixes()
    {
        QFETCH(int, format);
        QFETCH(QString, typed);
        // The numbers are the same as the positions in the format box: 0 PNG, 1 JPG, 2 PDF.
        const QString saved = format == 0   ? PlotExportControls::withPngSuffix(typed)
                              : format == 1 ? PlotExportControls::withJpgSuffix(typed)
                                            : PlotExportControls::withPdfSuffix(typed);
        QTEST(saved, "saved");
    }

    void scale_texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("scale");
        QTest::newRow("empty") << "" << 1.0;
        QTest::newRow("not a number") << "abc" << 1.0;
        // Numbers are held between 0.25 and 8, while text that is no number counts as 1.
        QTest::newRow("above 8") << "20" << 8.0;
        QTest::newRow("below 0.25") << "0.1" << 0.25;
        QTest::newRow("as typed") << "0.3" << 0.3;
    }
    void scale_texts()
    {
        QFETCH(QString, text);
        QTEST(PlotExportControls::parseScale(text), "scale");
    }

    void controls_show_the_stored_preferences()
    {
        PlotSettings p;
        p.defaultFormat = 1;
        p.rasterScale = 3.5;
        p.transparentPng = false;
        // Must be saved before the panel is built, because the controls read the stored values
        // while they are constructed.
        PlotSettingsManager("bar").save(p);
        const QStringList before = store().allKeys();

        Panel panel(StackedBar);
        PlotExportControls &c = *panel.controls;
        QCOMPARE(c.formatCombo->currentIndex(), 1);
        QCOMPARE(c.scaleEdit->text(), QString("3.5"));
        QVERIFY(!c.transparentCheck->isChecked());
        // The stored format is JPG, which has no transparency, so the box is greyed out while
        // still showing the stored state.
        QVERIFY(!c.transparentCheck->isEnabled());
        QCOMPARE(c.formatCombo->minimumHeight(), 24);
        // Filling the controls changes their values; that must not be taken for user input and add
        // keys to the store.
        QCOMPARE(store().allKeys(), before);
        QCOMPARE(PlotSettingsManager("bar").load().rasterScale, 3.5); // nothing written back

        // A fresh scope shows the defaults: PNG, "2", transparent.
        Panel radar(Radar);
        QCOMPARE(radar.controls->scaleEdit->text(), QString("2"));
        QVERIFY(radar.controls->transparentCheck->isChecked() && radar.controls->transparentCheck->isEnabled());
    }

    void format_switch_keeps_the_transparency_state()
    {
        Panel panel(Scatter);
        PlotExportControls &c = *panel.controls;
        c.transparentCheck->setChecked(false);
        c.formatCombo->setCurrentIndex(2);
        // Choosing PDF disables the box without touching its tick, and the new format is stored at
        // once, with no export needed.
        QVERIFY(!c.transparentCheck->isEnabled());
        QVERIFY(!c.transparentCheck->isChecked());
        QCOMPARE(PlotSettingsManager("scatter").load().defaultFormat, 2);
        c.formatCombo->setCurrentIndex(0);
        QVERIFY(c.transparentCheck->isEnabled());
        // Coming back to PNG must not tick the box again or store true for it.
        QVERIFY(!c.transparentCheck->isChecked());
        QCOMPARE(PlotSettingsManager("scatter").load().transparentPng, false);
    }

    void export_uses_what_the_controls_show_data()
    {
        QTest::addColumn<QString>("scaleText");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("stored");
        QTest::newRow("default 2") << "2.0" << QSize(800, 600) << 2.0;
        QTest::newRow("empty field") << "" << QSize(400, 300) << 1.0;
        // 0.3 is allowed in the field and stored as typed, but the export uses at least 0.5: 400 x
        // 300 becomes 200 x 150.
        QTest::newRow("0.3 exports at 0.5") << "0.3" << QSize(200, 150) << 0.3;
    }
    void export_uses_what_the_controls_show()
    {
        QFETCH(QString, scaleText);
        QFETCH(QSize, size);
        QFETCH(double, stored);
        // Takes the place of the real dialogs while it lives, so it must exist before the button
        // is clicked. A name in saveAnswers is what the save dialog returns, and boxes collects
        // the messages.
        dialog_gates_script gates;
        const QString typed = tmp.filePath(QStringLiteral("scaled"));
        gates.saveAnswers << typed;
        Panel panel(Scatter);
        panel.controls->scaleEdit->setText(scaleText);
        panel.controls->exportButton->click();

        QCOMPARE(QImage(typed + ".png").size(), size);
        // load() raises the scale to at least 0.5, while the raw key checked next keeps what was
        // typed. For the last row that is 0.5 here and 0.3 there.
        QCOMPARE(PlotSettingsManager("scatter").load().rasterScale, std::max(stored, 0.5));
        QCOMPARE(store().value("plots/scatter/export/rasterScale").toDouble(), stored);
        // The field is not rewritten with the parsed number; an empty one stays empty although 1
        // was used.
        QCOMPARE(panel.controls->scaleEdit->text(), scaleText);
        QCOMPARE(gates.fileStarts, QStringList({"scatter_plot.png"}));
        // The scatter panel says where the file went.
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes[0].kind, dialog_gates::icon::information);
        QCOMPARE(gates.boxes[0].title, QString("Export PNG"));
        // The message has to name the file really written, with the suffix that was added to the
        // typed name.
        QCOMPARE(gates.boxes[0].text, "Saved:\n" + typed + ".png");
    }

    void jpeg_is_always_opaque()
    {
        dialog_gates_script gates;
        gates.saveAnswers << tmp.filePath("photo.jpeg");
        Panel panel(Radar);
        // Ticked while PNG is still selected, so the tick is there when the format changes to JPG
        // and the export has to ignore it.
        panel.controls->transparentCheck->setChecked(true);
        panel.controls->formatCombo->setCurrentIndex(1);
        panel.controls->exportSelectedFormat();
        const QImage image(tmp.filePath("photo.jpeg"));
        // The settings were cleared, so the default scale of 2 applies.
        QCOMPARE(image.size(), QSize(800, 600));
        QCOMPARE(QColor(image.pixel(0, 0)), QColor(Qt::white));
        QVERIFY(gates.boxes.isEmpty()); // the radar panel is silent on success
    }

    void failed_exports_show_a_critical_box_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QList<QPair<int, QString>> panels{{Radar, "radar"}, {Scatter, "scatter"}, {StackedBar, "bar"}};
        for (const auto &[type, name] : panels) {
            QTest::addRow("%s png", qPrintable(name)) << type << 0 << "Export PNG" << "Failed to save PNG.";
            QTest::addRow("%s jpg", qPrintable(name)) << type << 1 << "Export JPG" << "Failed to save JPG.";
            QTest::addRow("%s pdf", qPrintable(name)) << type << 2 << "Export PDF" << "Failed to save PDF.";
        }
    }
    void failed_exports_show_a_critical_box()
    {
        QFETCH(int, type);
        QFETCH(int, format);
        dialog_gates_script gates;
        // The dialog is answered with a name in a folder that does not exist, so the failure comes
        // from writing and not from a cancelled dialog.
        gates.saveAnswers << tmp.filePath("no/such/folder/chart");
        // The braces are needed: with round ones this line would declare a function named panel.
        Panel panel{PlotCanvasType(type)};
        panel.controls->formatCombo->setCurrentIndex(format);
        panel.controls->exportSelectedFormat();
        QCOMPARE(gates.boxes.size(), 1);
        QCOMPARE(gates.boxes[0].kind, dialog_gates::icon::critical);
        QTEST(gates.boxes[0].title, "title");
        QTEST(gates.boxes[0].text, "text");
    }

    void cancelled_dialog_is_silent()
    {
        // With no answer scripted, each save dialog comes back as cancelled.
        dialog_gates_script gates;
        Panel panel(Scatter);
        panel.controls->exportPng();
        panel.controls->exportJpg();
        panel.controls->exportPdf();
        // The three suggested names show that each dialog was really opened; otherwise the missing
        // boxes would prove nothing.
        QCOMPARE(gates.fileStarts, QStringList({"scatter_plot.png", "scatter_plot.jpg", "scatter_plot.pdf"}));
        QVERIFY(gates.boxes.isEmpty());
    }

    void pdf_export_writes_one_page()
    {
        dialog_gates_script gates;
        gates.saveAnswers << tmp.filePath("page");
        Panel panel(StackedBar);
        panel.controls->exportPdf();
        QFile pdf(tmp.filePath("page.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Every PDF file starts with these five characters, so the file was written as a PDF and
        // not just named like one.
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(gates.boxes.isEmpty());
    }

    void radar_table_text()
    {
        QTableWidget table(1, 4);
        table.setHorizontalHeaderLabels({"Name", "Visible", "Na", "K"});
        table.setItem(0, 0, new QTableWidgetItem("W1"));
        auto *check = new QTableWidgetItem;
        // A cell with a check state has no text of its own; it is written as 1 or 0.
        check->setCheckState(Qt::Checked);
        table.setItem(0, 1, check);
        table.setItem(0, 2, new QTableWidgetItem("0.5"));
        table.setItem(0, 3, new QTableWidgetItem("0.02"));
        QCOMPARE(PlotDataText::table(&table), QString("Name\tVisible\tNa\tK\nW1\t1\t0.5\t0.02\n"));
        check->setCheckState(Qt::Unchecked);
        // takeItem hands the item over to the caller, hence the delete. The empty cell must still
        // leave its tab, so that the columns stay aligned.
        delete table.takeItem(0, 3);
        QCOMPARE(PlotDataText::table(&table), QString("Name\tVisible\tNa\tK\nW1\t0\t0.5\t\n"));
    }

    void scatter_text()
    {
        ScatterPlotWidget::Series a;
        a.name = "Sample A";
        ScatterPlotWidget::Series hidden;
        hidden.name = "B";
        hidden.visible = false;
        const double inf = std::numeric_limits<double>::infinity();
        // The third number of a point picks the series name. Hidden series are written as well, an
        // index with no series (-1 and 2 here) appears as the number itself, and values that are
        // not finite leave their field empty.
        const QString text = PlotDataText::scatter(
            {a, hidden}, {{0.1, 1.0 / 3.0, 0}, {2, 3, 1}, {5, 6, -1}, {7, 8, 2}, {-inf, qQNaN(), 0}});
        QCOMPARE(text, QString("series\tx\ty\n"
                               "Sample A\t0.1\t0.333333333333333\n"
                               "B\t2\t3\n"
                               "-1\t5\t6\n"
                               "2\t7\t8\n"
                               "Sample A\t\t\n"));
    }

    void bar_text()
    {
        using Chart = StackedBarChartWidget;
        Chart::BarGroup shown{"Ca", {{"Ca++", 8.2, QColor(), true}, {"CaSO4", 0.7, QColor(), false}}, true};
        Chart::BarGroup hidden{"S", {{"SO4--", 4.5, QColor(), true}, {"log0", -qInf(), QColor(), true}}, false};
        // The last column is 1 only if the group and the item are both visible, so the items of
        // the hidden group S get 0 despite their own true. The infinite value becomes an empty
        // field.
        QCOMPARE(PlotDataText::bars({shown, hidden}),
                 QString("group\titem\tvalue\tvisible\n"
                         "Ca\tCa++\t8.2\t1\n"
                         "Ca\tCaSO4\t0.7\t0\n"
                         "S\tSO4--\t4.5\t0\n"
                         "S\tlog0\t\t0\n"));
    }

    void copy_buttons_fill_the_clipboard()
    {
        Panel panel(Scatter);
        panel.controls->setDataText([] { return QStringLiteral("series\tx\ty\n"); });
        panel.controls->copyDataButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("series\tx\ty\n"));
        panel.controls->copyImageButton->click();
        // The copied image has the size of the chart on screen; the default export scale of 2 does
        // not apply to it.
        QCOMPARE(QGuiApplication::clipboard()->image().size(), QSize(400, 300));
    }
};

TOVU_TEST_MAIN(test_plot_export_controls)
#include "test_plot_export_controls.moc"
