// Plot settings store, the appearance panel, the panel base and the control heights.

#include "panel_test_support.h"
#include "charts2d/PlotAppearancePanel.h"
#include "charts2d/PlotPanelBase.h"
#include "charts2d/PlotSettingsManager.h"
#include "tovu_test.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using panel_test::store;

namespace {

// The key is the full path, scope included. sync() writes the value out before returning, so a
// manager created afterwards reads it.
void put(const QString &key, const QVariant &value)
{
    QSettings s = store();
    s.setValue(key, value);
    s.sync();
}

// The spin box of a form row, found by its label text.
template <typename T>
T *field(QWidget *panel, const QString &label)
{
    // A label counts only if its buddy is of type T, so a plain caption with the same text is
    // passed over. The first match wins, and the texts in the tests must equal the panel's labels
    // exactly.
    for (QLabel *l : panel->findChildren<QLabel *>())
        if (l->text() == label)
            if (auto *w = qobject_cast<T *>(l->buddy()))
                return w;
    return nullptr;
}

} // namespace

// The tests share one settings store, reached directly through store() and put() or through a
// PlotSettingsManager for a scope. Checking one route against the other shows which keys are
// really written.
class test_plot_settings : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before each test function and each data row, so no row sees keys left
    // by another.
    void init()
    {
        QSettings s = store();
        s.clear();
        s.sync();
    }

    void defaults_when_nothing_is_stored()
    {
        const PlotSettings p = PlotSettingsManager(QStringLiteral("radar")).load();
        // Comparing whole lists checks related fields in one go; the order inside both lists must
        // match.
        QCOMPARE(QList<int>({p.titlePointSize, p.subtitlePointSize, p.axisLabelPointSize,
                             p.tickLabelPointSize, p.legendPointSize}),
                 QList<int>({16, 11, 14, 11, 11}));
        QCOMPARE(QList<int>({p.minimumLeftMargin, p.minimumRightMargin, p.minimumTopMargin,
                             p.minimumBottomMargin, p.rangeMode, p.defaultFormat}),
                 QList<int>({40, 20, 20, 40, 0, 0}));
        QCOMPARE(QList<double>({p.paddingFraction, p.defaultMinimum, p.defaultMaximum, p.rasterScale}),
                 QList<double>({0.05, 0.0, 1.0, 2.0}));
        QVERIFY(p.automaticMargins && p.showGrid && p.showLegend && p.transparentPng);
        QVERIFY(store().allKeys().isEmpty()); // loading writes nothing
    }

    // Each row stores one raw value and names what load() must return. What happens to a bad value
    // differs by key: some are clamped, some fall back to a fixed value and some pass unchanged.
    void read_limits_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        // Title sizes are clamped to 6 to 72.
        QTest::newRow("title 4") << "fonts/titlePointSize" << QVariant(4) << QVariant(6);
        QTest::newRow("title 100") << "fonts/titlePointSize" << QVariant(100) << QVariant(72);
        // Text that is no number gives the default 16. A plain conversion would give 0, which
        // clamping would turn into 6.
        QTest::newRow("title text") << "fonts/titlePointSize" << QVariant("large") << QVariant(16);
        QTest::newRow("legend text keeps 11") << "fonts/legendPointSize" << QVariant("x") << QVariant(11);
        QTest::newRow("margin -5 kept") << "layout/minimumLeftMargin" << QVariant(-5) << QVariant(-5);
        // For margins, text reads as 0 and not as the default 40, and negative numbers pass, so
        // code that uses margins must cope with both.
        QTest::newRow("margin text") << "layout/minimumLeftMargin" << QVariant("wide") << QVariant(0);
        // A range mode outside 0 to 2 becomes 0 instead of the nearest valid mode; 3 does not turn
        // into 2.
        QTest::newRow("range mode 3") << "range/mode" << QVariant(3) << QVariant(0);
        QTest::newRow("range mode -1") << "range/mode" << QVariant(-1) << QVariant(0);
        QTest::newRow("range mode 2 kept") << "range/mode" << QVariant(2) << QVariant(2);
        QTest::newRow("padding 1.5") << "range/paddingFraction" << QVariant(1.5) << QVariant(1.0);
        QTest::newRow("padding -0.2") << "range/paddingFraction" << QVariant(-0.2) << QVariant(0.0);
        // This must come out as 0.0, so that no NaN reaches the padding calculation.
        QTest::newRow("padding text") << "range/paddingFraction" << QVariant("nan") << QVariant(0.0);
        // Unlike the range mode, the export format goes to the nearest end of 0 to 2: 7 gives 2
        // and -3 gives 0.
        QTest::newRow("format 7") << "export/defaultFormat" << QVariant(7) << QVariant(2);
        QTest::newRow("format -3") << "export/defaultFormat" << QVariant(-3) << QVariant(0);
        QTest::newRow("scale 0.25") << "export/rasterScale" << QVariant(0.25) << QVariant(0.5);
        QTest::newRow("scale 20") << "export/rasterScale" << QVariant(20) << QVariant(8.0);
        QTest::newRow("minimum unlimited") << "range/defaultMinimum" << QVariant(-1e9) << QVariant(-1e9);
        // Text-based settings files hand booleans back as strings, so the word "false" must read
        // as false and not as a non-empty, true string.
        QTest::newRow("grid as text") << "appearance/showGrid" << QVariant("false") << QVariant(false);
    }
    void read_limits()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        put(QStringLiteral("plots/scatter/") + key, stored);
        const PlotSettings p = PlotSettingsManager(QStringLiteral("scatter")).load();
        // Maps each stored key to the field it fills. A new key in the data rows needs an entry
        // here, or value() returns an invalid QVariant and the row fails.
        const QMap<QString, QVariant> fields = {
            {"fonts/titlePointSize", p.titlePointSize},
            {"fonts/legendPointSize", p.legendPointSize},
            {"layout/minimumLeftMargin", p.minimumLeftMargin},
            {"range/mode", p.rangeMode},
            {"range/paddingFraction", p.paddingFraction},
            {"export/defaultFormat", p.defaultFormat},
            {"export/rasterScale", p.rasterScale},
            {"range/defaultMinimum", p.defaultMinimum},
            {"appearance/showGrid", p.showGrid}};
        QCOMPARE(fields.value(key), read);
    }

    void save_load_round_trip_and_scopes()
    {
        // Each value set here differs from its default, so a field that save() or load() dropped
        // would show up as the default.
        PlotSettings p;
        p.titlePointSize = 20;
        p.legendPointSize = 7;
        p.automaticMargins = false;
        p.minimumTopMargin = 3;
        p.rangeMode = 2;
        p.paddingFraction = 0.3;
        p.defaultMinimum = -4;
        p.defaultMaximum = 9;
        p.showGrid = false;
        p.defaultFormat = 1;
        p.rasterScale = 3.5;
        p.transparentPng = false;
        PlotSettingsManager(QStringLiteral("scatter")).save(p);

        // A second manager does the reading, so the values must come from the store and not from
        // the memory of the first.
        const PlotSettings q = PlotSettingsManager(QStringLiteral("scatter")).load();
        QCOMPARE(q.titlePointSize, 20);
        QCOMPARE(q.legendPointSize, 7);
        QCOMPARE(q.automaticMargins, false);
        QCOMPARE(q.minimumTopMargin, 3);
        QCOMPARE(q.rangeMode, 2);
        QCOMPARE(q.paddingFraction, 0.3);
        QCOMPARE(q.defaultMinimum, -4.0);
        QCOMPARE(q.defaultMaximum, 9.0);
        QCOMPARE(q.showGrid, false);
        QCOMPARE(q.defaultFormat, 1);
        QCOMPARE(q.rasterScale, 3.5);
        QCOMPARE(q.transparentPng, false);
        QCOMPARE(store().value("plots/scatter/fonts/titlePointSize").toInt(), 20);
        // save() writes all 19 settings, also the ones left at their defaults. A new setting
        // changes this number here and in the clear test below.
        QCOMPARE(store().allKeys().filter("plots/scatter/").size(), 19);

        // Another scope never sees them.
        QCOMPARE(PlotSettingsManager(QStringLiteral("radar")).load().titlePointSize, 16);
    }

    void clear_removes_the_whole_group_only()
    {
        PlotSettingsManager(QStringLiteral("bar")).save(PlotSettings());
        // This key is not among the 19 that save() writes, so clear() has to remove the group as a
        // whole and not key by key.
        put("plots/bar/invertYAxis", true);
        PlotSettingsManager(QStringLiteral("radar")).save(PlotSettings());
        PlotSettingsManager(QStringLiteral("bar")).clear();
        QVERIFY(store().allKeys().filter("plots/bar/").isEmpty());
        QCOMPARE(store().allKeys().filter("plots/radar/").size(), 19);
    }

    void appearance_panel_writes_on_each_edit_only()
    {
        put("plots/radar/fonts/titlePointSize", 60); // shown clamped to the editor's 48
        PlotAppearancePanel panel(QStringLiteral("radar"));
        QSignalSpy changed(&panel, &PlotAppearancePanel::settingsChanged);
        // Building the panel shows 48 in place of 60 but must not write it back; the store still
        // holds just the key put there above.
        QCOMPARE(store().allKeys(), QStringList({"plots/radar/fonts/titlePointSize"}));
        QCOMPARE(changed.count(), 0);

        auto *title = field<QSpinBox>(&panel, "Title");
        auto *padding = field<QDoubleSpinBox>(&panel, "Auto-range padding");
        auto *left = field<QSpinBox>(&panel, "Minimum left");
        QVERIFY(title && padding && left);
        QCOMPARE(title->value(), 48);
        // Automatic margins are on by default, and while they are, the minimum margins cannot be
        // edited.
        QVERIFY(!left->isEnabled());

        title->setValue(30);
        // One edit gives one save and one signal. The value is stored at once, with no apply step.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(PlotSettingsManager("radar").load().titlePointSize, 30);
        padding->setValue(12.5);
        QCOMPARE(changed.count(), 2);
        // The editor shows percent and the store holds a fraction: 12.5 / 100 = 0.125.
        QCOMPARE(PlotSettingsManager("radar").load().paddingFraction, 0.125);

        // findChild returns the first check box it meets, so this relies on the automatic margin
        // switch coming before other check boxes in the panel.
        auto *automatic = panel.findChild<QCheckBox *>();
        automatic->setChecked(false);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(PlotSettingsManager("radar").load().automaticMargins, false);
        QVERIFY(left->isEnabled());
        automatic->setChecked(true);
        QVERIFY(!left->isEnabled());
    }

    void appearance_panel_keeps_what_others_saved()
    {
        PlotAppearancePanel panel(QStringLiteral("bar"));
        // The chart panel saves the legend switch and an export format of its own meanwhile.
        PlotSettings p = PlotSettingsManager("bar").load();
        // The panel was built before this save, so the values it loaded at the start are now out
        // of date.
        p.showLegend = false;
        p.defaultFormat = 2;
        p.legendPointSize = 20;
        PlotSettingsManager("bar").save(p);

        QSignalSpy changed(&panel, &PlotAppearancePanel::settingsChanged);
        panel.reload();
        // Refilling the editors changes their values but must not count as an edit; otherwise a
        // reload would announce changes nobody made.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(field<QSpinBox>(&panel, "Legend")->value(), 20);

        // Editing one field must keep the rest as stored. Had the panel written defaults,
        // showLegend would be true again and defaultFormat 0.
        field<QSpinBox>(&panel, "Subtitle")->setValue(9);
        const PlotSettings q = PlotSettingsManager("bar").load();
        QCOMPARE(q.subtitlePointSize, 9);
        QCOMPARE(q.showLegend, false);
        QCOMPARE(q.defaultFormat, 2);
    }

    void empty_scope_is_common()
    {
        // The braces matter: with parentheses around QString() this line would declare a function
        // instead of a panel.
        PlotAppearancePanel panel{QString()};
        field<QSpinBox>(&panel, "Tick Marks")->setValue(13);
        QCOMPARE(PlotSettingsManager("common").load().tickLabelPointSize, 13);
        // The pattern matches scopes that do not begin with c, and also an empty scope, where a
        // second slash follows the first.
        QVERIFY(store().allKeys().filter(QRegularExpression("^plots/[^c]")).isEmpty());
    }

    void control_heights()
    {
        PlotAppearancePanel panel(QStringLiteral("radar"));
        // QAbstractSpinBox covers both the whole-number and the decimal editors.
        for (QWidget *w : panel.findChildren<QWidget *>())
            if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QCheckBox *>(w))
                QCOMPARE(w->minimumHeight(), 24);

        QWidget root;
        auto *outer = new QGroupBox(&root);
        // The controls sit at different depths, so the heights are applied only if the helper
        // descends through nested group boxes.
        auto *inner = new QGroupBox(outer);
        auto *check = new QCheckBox(inner);
        auto *combo = new QComboBox(inner);
        auto *edit = new QLineEdit(outer);
        auto *label = new QLabel(inner);
        auto *table = new QTableView(&root);
        PlotUiMetrics::applyStandardControlHeights(&root);
        QCOMPARE(check->minimumHeight(), 24);
        QCOMPARE(combo->minimumHeight(), 24);
        QCOMPARE(edit->minimumHeight(), 24);
        // Labels and tables are no single-line inputs and keep their minimum height of 0.
        QCOMPARE(label->minimumHeight(), 0);
        QCOMPARE(table->minimumHeight(), 0);
        // A null root is allowed and does nothing.
        PlotUiMetrics::applyStandardControlHeights(nullptr);
    }

    void panel_base_close_request()
    {
        PlotPanelBase panel(StackedBar);
        panel.show();
        QSignalSpy closing(&panel, &PlotPanelBase::signal_close_panel);
        // The panel lives on the stack and is read again after the request, so closing may hide it
        // but must not delete it.
        panel.requestPanelClose();
        QCOMPARE(closing.count(), 1);
        QVERIFY(panel.isHidden());
        QCOMPARE(panel.canvasType(), StackedBar);
    }
};

TOVU_TEST_MAIN(test_plot_settings)
#include "test_plot_settings.moc"
