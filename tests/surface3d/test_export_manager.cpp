// Surface plots: the export options manager (stored options, the options dialog, exports and
// the notices of every failure).

#include "surface3d/ExportManager.h"
#include "dialog_gates_script.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>

namespace {

// Plants an option in the store under the prefix the manager uses, as if an earlier session had
// left it there.
void put(const QString &key, const QVariant &value)
{
    QSettings s;
    s.setValue(QStringLiteral("PlotExport/") + key, value);
    s.sync();
}

// A key that was not written gives an invalid QVariant, which is how a test tells "nothing stored"
// from a stored 0.
QVariant stored(const QString &key)
{
    return QSettings().value(QStringLiteral("PlotExport/") + key);
}

// A small widget to export.
struct Picture : QWidget {
    // Fixed size and one flat colour, so an exported image can be checked by its size and by any
    // single pixel. Without the automatic fill the palette colour would not be painted.
    Picture()
    {
        resize(120, 80);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(20, 140, 60));
        setPalette(p);
    }
};

// Accepts the dialog after giving a test a look at its form.
std::function<int(QDialog *)> accept(std::function<void(QDialog *)> look = {})
{
    // The callback is captured by value because the dialog opens later, after the argument of this
    // function has gone.
    return [look](QDialog *d) {
        if (look)
            look(d);
        // Accepting first makes result() return the accepted code, which is the answer the gate
        // passes on.
        d->accept();
        return d->result();
    };
}

} // namespace

class test_export_manager : public QObject
{
    Q_OBJECT

private slots:
    // A successful export stores its options, so without this a test would start from what the one
    // before it left.
    void init()
    {
        QSettings s;
        s.clear();
        s.sync();
    }

    void options_round_trip()
    {
        ExportManager m;
        // With an empty store the read gives the defaults checked below.
        m.settings_read();
        QCOMPARE(m.imageDpi, 300);
        QCOMPARE(m.pdfPageSize, QStringLiteral("Letter"));
        QCOMPARE(m.decimalSymbol, QLatin1Char('.'));
        m.format = ExportPdf;
        m.textDelimiter = QStringLiteral(";");
        m.decimalSymbol = QLatin1Char(',');
        m.pdfLandscape = false;
        m.settings_write();
        QCOMPARE(stored(QStringLiteral("format")).toInt(), 2);
        QCOMPARE(stored(QStringLiteral("text/decimalSymbol")).toString(), QStringLiteral(","));
        QCOMPARE(stored(QStringLiteral("pdf/landscape")).toBool(), false);

        // An empty stored symbol falls back to the point, while the delimiter written by the first
        // manager is still read as it was. A longer text such as "ab" counts by its first
        // character.
        put(QStringLiteral("text/decimalSymbol"), QString());
        ExportManager n;
        n.settings_read();
        QCOMPARE(n.decimalSymbol, QLatin1Char('.'));
        QCOMPARE(n.textDelimiter, QStringLiteral(";"));
        put(QStringLiteral("text/decimalSymbol"), QStringLiteral("ab"));
        n.settings_read();
        QCOMPARE(n.decimalSymbol, QLatin1Char('a'));
    }

    // The ending is compared without regard to case, and a name that already fits is kept as
    // typed. A wrong ending is not replaced but added to, so "chart.png" as a JPEG becomes
    // "chart.png.jpg". A format number outside the known ones is treated as PNG.
    void suffixes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::newRow("PNG") << 0 << "chart" << "chart.png";
        QTest::newRow("JPEG kept") << 1 << "chart.JPEG" << "chart.JPEG";
        QTest::newRow("JPG added") << 1 << "chart.png" << "chart.png.jpg";
        QTest::newRow("PDF in capitals") << 2 << "chart.PDF" << "chart.PDF";
        QTest::newRow("unknown format") << 9 << "chart" << "chart.png";
    }
    void suffixes()
    {
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(QString, written);
        QCOMPARE(ExportManager::withSuffix(name, format), written);
    }

    void exports_write_files()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        Picture picture;
        ExportManager m;

        // No settings are read here, so the manager's initial values alone must give a working PNG
        // export.
        QVERIFY(m.exportPlot(&picture, dir.filePath(QStringLiteral("chart")), false));
        const QImage png(dir.filePath(QStringLiteral("chart.png")));
        QCOMPARE(png.size(), picture.size());
        // The default 300 dpi in dots per metre: 300 / 0.0254 = 11811.02, kept as 11811.
        QCOMPARE(png.dotsPerMeterX(), 11811);
        QCOMPARE(png.pixelColor(5, 5), QColor(20, 140, 60));
        QCOMPARE(stored(QStringLiteral("format")).toInt(), 0); // stored after the success

        // The overload with a format exports in that format and, on success, makes it the stored
        // one: the 0 of the PNG above turns into 1.
        QVERIFY(m.exportPlot(&picture, ExportJpg, dir.filePath(QStringLiteral("chart.JPEG")), false));
        QVERIFY(!QImage(dir.filePath(QStringLiteral("chart.JPEG"))).isNull());
        QCOMPARE(stored(QStringLiteral("format")).toInt(), 1);

        // A low resolution and a page size in lower case in the store must not stop a PDF from
        // being written.
        put(QStringLiteral("pdf/dpi"), 50);
        put(QStringLiteral("pdf/pageSize"), QStringLiteral("a4"));
        QVERIFY(m.exportPlot(&picture, ExportPdf, dir.filePath(QStringLiteral("chart.PDF")), false));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("chart.PDF"))));

        // No name: a save dialog starting at the default name.
        gates.saveAnswers << dir.filePath(QStringLiteral("asked"));
        m.format = ExportPng;
        // The single scripted answer is used up by this call and gains its suffix afterwards,
        // "asked" becoming "asked.png". The next call finds no answer left, which counts as a
        // cancelled dialog.
        QVERIFY(m.performExport(&picture, QString()));
        QCOMPARE(gates.fileStarts.last(), QStringLiteral("surface_plot.png"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("asked.png"))));
        QVERIFY(!m.performExport(&picture, QString())); // cancelled: silent
        QVERIFY(gates.boxes.isEmpty());
    }

    void every_failure_says_why()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        Picture picture;
        ExportManager m;
        m.settings_read();

        // The name is valid here, so the missing widget alone causes the refusal.
        QVERIFY(!m.performExport(nullptr, dir.filePath(QStringLiteral("x"))));
        QCOMPARE(gates.boxes.last().text, QStringLiteral("No plot is available to export."));
        QCOMPARE(gates.boxes.last().kind, dialog_gates::icon::warning);

        m.format = ExportSvg;
        QVERIFY(!m.performExport(&picture, dir.filePath(QStringLiteral("x"))));
        QCOMPARE(gates.boxes.last().text,
                 QStringLiteral("This export format is not implemented for the 3-D surface plot yet."));
        // An unsupported format is an information, not a warning, and no empty file may be left
        // behind.
        QCOMPARE(gates.boxes.last().kind, dialog_gates::icon::information);
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.svg"))));

        // The temporary folder has no subfolder "none", so the writer fails on opening the file.
        // The same trick serves the PDF below.
        m.format = ExportPng;
        QVERIFY(!m.performExport(&picture, dir.filePath(QStringLiteral("none/x"))));
        QVERIFY(gates.boxes.last().text.startsWith(QStringLiteral("Unable to write the image:\n")));
        m.format = ExportPdf;
        QVERIFY(!m.performExport(&picture, dir.filePath(QStringLiteral("none/x"))));
        QCOMPARE(gates.boxes.last().text, QStringLiteral("Unable to create the PDF document."));
        // Four failures, four boxes: none is reported twice and none is silent.
        QCOMPARE(gates.boxes.size(), 4);

        // Nothing is stored after a failure.
        QVERIFY(!m.exportPlot(&picture, ExportSvg, dir.filePath(QStringLiteral("x")), false));
        // The store was emptied before this test and reading the settings wrote nothing, so a
        // valid value here could only come from a failed export.
        QVERIFY(!stored(QStringLiteral("format")).isValid());
    }

    void options_dialog()
    {
        dialog_gates_script gates;
        QTemporaryDir dir;
        Picture picture;
        // Values the form cannot show as they are: the dialog has to bring them into its own
        // range. Format 3 is the SVG one.
        put(QStringLiteral("pdf/dpi"), 50);
        put(QStringLiteral("pdf/pageSize"), QStringLiteral("a4"));
        put(QStringLiteral("format"), 3);
        ExportManager m;

        // Cancelled: false and nothing stored, though the export would work.
        QVERIFY(!m.exportPlot(&picture, dir.filePath(QStringLiteral("c")), true));
        QCOMPARE(gates.dialogs, QStringList{QStringLiteral("QDialog")});
        // Still 50, not the corrected value, so the cancelled dialog wrote nothing back.
        QCOMPARE(stored(QStringLiteral("pdf/dpi")).toInt(), 50);

        // Both start at values that the checks below reject, so the test also fails if the
        // callback does not run.
        int page = -1;
        bool transparentEnabled = true;
        gates.onDialog = accept([&](QDialog *d) {
            page = d->findChild<QStackedWidget *>(QStringLiteral("optionsStackedWidget"))->currentIndex();
            transparentEnabled = d->findChild<QCheckBox *>(QStringLiteral("transparentCheckBox"))->isEnabled();
        });
        m.settings_read();
        QVERIFY(m.showExportDialog(&picture));
        QCOMPARE(page, 2); // the SVG page
        QVERIFY(!transparentEnabled);
        // The stored 50 comes back raised to 72 once the dialog is accepted.
        QCOMPARE(m.pdfDpi, 72);
        QCOMPARE(m.pdfPageSize, QStringLiteral("Letter")); // "a4" matched no item

        // Moves from the stored SVG to PNG inside the dialog, which shows that the export follows
        // the form and not the format read before.
        gates.onDialog = accept([](QDialog *d) {
            d->findChild<QComboBox *>(QStringLiteral("formatComboBox"))->setCurrentIndex(0);
            d->findChild<QSpinBox *>(QStringLiteral("dpiSpinBox"))->setValue(150);
        });
        QVERIFY(m.exportPlot(&picture, dir.filePath(QStringLiteral("d")), true));
        // 150 / 0.0254 = 5905.51, and adding 0.5 before the cut to int rounds it to 5906.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("d.png"))).dotsPerMeterX(), int(150 / 0.0254 + 0.5));
        QCOMPARE(stored(QStringLiteral("image/dpi")).toInt(), 150);
        // The PDF resolution is stored in its corrected form as well, although a PNG was written.
        QCOMPARE(stored(QStringLiteral("pdf/dpi")).toInt(), 72);
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this .cpp and not in
// a header.
TOVU_TEST_MAIN(test_export_manager)
#include "test_export_manager.moc"
