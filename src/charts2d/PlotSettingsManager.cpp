/*
 * Keeps chart preferences in the settings store and evens out control heights. load, save and
 * clear each open their own store object, enter the scope's group, work and leave it, so nothing
 * is cached and a load sees the last save. Limits are applied on reading only: save writes what it
 * is given, and an out-of-range value is pulled in at the next load.
 */
#include "PlotSettingsManager.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace {

// Load, save and clear must go through this one place, or they would work on different stores.
QSettings store()
{
    return QSettings(QStringLiteral("Corvane"), QStringLiteral("Tovu"));
}

// Font sizes keep their default unless the stored value is a whole number.
int readFontSize(const QSettings &s, const char *key, int fallback)
{
    bool ok = false;
    // The clamp follows the conversion: a stored 100 gives 72 and 3 gives 6, while text such as
    // "big" gives the fallback.
    const int v = s.value(QLatin1String(key), fallback).toInt(&ok);
    return ok ? std::clamp(v, 6, 72) : fallback;
}

// NaN is caught first because std::clamp would hand it back unchanged. With limits 0.5 and 8, NaN
// gives 0.5 and 12 gives 8.
double clampedDouble(double v, double lo, double hi)
{
    return std::isnan(v) ? lo : std::clamp(v, lo, hi);
}

} // namespace

PlotSettingsManager::PlotSettingsManager(const QString &scope) : scopeName(scope) {}

PlotSettingsManager::~PlotSettingsManager() = default;

QString PlotSettingsManager::group() const
{
    return QStringLiteral("plots/") + scopeName;
}

PlotSettings PlotSettingsManager::load() const
{
    // The record starts out with the defaults, and each read passes the field's present value as
    // the fallback for a missing key.
    PlotSettings p;
    QSettings s = store();
    s.beginGroup(group());
    p.titlePointSize = readFontSize(s, "fonts/titlePointSize", p.titlePointSize);
    p.subtitlePointSize = readFontSize(s, "fonts/subtitlePointSize", p.subtitlePointSize);
    p.axisLabelPointSize = readFontSize(s, "fonts/axisLabelPointSize", p.axisLabelPointSize);
    p.tickLabelPointSize = readFontSize(s, "fonts/tickLabelPointSize", p.tickLabelPointSize);
    p.legendPointSize = readFontSize(s, "fonts/legendPointSize", p.legendPointSize);
    p.automaticMargins = s.value("layout/automaticMargins", p.automaticMargins).toBool();
    // The four margins are taken without limits; stored text that is no number converts to 0, not
    // to the default.
    p.minimumLeftMargin = s.value("layout/minimumLeftMargin", p.minimumLeftMargin).toInt();
    p.minimumRightMargin = s.value("layout/minimumRightMargin", p.minimumRightMargin).toInt();
    p.minimumTopMargin = s.value("layout/minimumTopMargin", p.minimumTopMargin).toInt();
    p.minimumBottomMargin = s.value("layout/minimumBottomMargin", p.minimumBottomMargin).toInt();
    const int mode = s.value("range/mode", p.rangeMode).toInt();
    // Any mode but 1 and 2 falls back to 0, so a stored 7 loads as 0.
    p.rangeMode = (mode == 1 || mode == 2) ? mode : 0;
    p.paddingFraction =
        clampedDouble(s.value("range/paddingFraction", p.paddingFraction).toDouble(), 0.0, 1.0);
    p.defaultMinimum = s.value("range/defaultMinimum", p.defaultMinimum).toDouble();
    p.defaultMaximum = s.value("range/defaultMaximum", p.defaultMaximum).toDouble();
    p.showGrid = s.value("appearance/showGrid", p.showGrid).toBool();
    p.showLegend = s.value("appearance/showLegend", p.showLegend).toBool();
    p.defaultFormat = std::clamp(s.value("export/defaultFormat", p.defaultFormat).toInt(), 0, 2);
    p.rasterScale =
        clampedDouble(s.value("export/rasterScale", p.rasterScale).toDouble(), 0.5, 8.0);
    p.transparentPng = s.value("export/transparentPng", p.transparentPng).toBool();
    s.endGroup();
    return p;
}

// The key names must match those in load exactly; a key spelled differently would silently load as
// its default.
void PlotSettingsManager::save(const PlotSettings &p) const
{
    QSettings s = store();
    s.beginGroup(group());
    s.setValue("fonts/titlePointSize", p.titlePointSize);
    s.setValue("fonts/subtitlePointSize", p.subtitlePointSize);
    s.setValue("fonts/axisLabelPointSize", p.axisLabelPointSize);
    s.setValue("fonts/tickLabelPointSize", p.tickLabelPointSize);
    s.setValue("fonts/legendPointSize", p.legendPointSize);
    s.setValue("layout/automaticMargins", p.automaticMargins);
    s.setValue("layout/minimumLeftMargin", p.minimumLeftMargin);
    s.setValue("layout/minimumRightMargin", p.minimumRightMargin);
    s.setValue("layout/minimumTopMargin", p.minimumTopMargin);
    s.setValue("layout/minimumBottomMargin", p.minimumBottomMargin);
    s.setValue("range/mode", p.rangeMode);
    s.setValue("range/paddingFraction", p.paddingFraction);
    s.setValue("range/defaultMinimum", p.defaultMinimum);
    s.setValue("range/defaultMaximum", p.defaultMaximum);
    s.setValue("appearance/showGrid", p.showGrid);
    s.setValue("appearance/showLegend", p.showLegend);
    s.setValue("export/defaultFormat", p.defaultFormat);
    s.setValue("export/rasterScale", p.rasterScale);
    s.setValue("export/transparentPng", p.transparentPng);
    s.endGroup();
    // Pushes the changes to permanent storage now instead of leaving that to the event loop or the
    // destructor.
    s.sync();
}

void PlotSettingsManager::clear() const
{
    QSettings s = store();
    // The open group confines the removal to this scope, so other chart kinds keep their settings.
    s.beginGroup(group());
    s.remove(QString());
    s.endGroup();
    s.sync();
}

void PlotUiMetrics::applyStandardControlHeights(QWidget *root)
{
    if (!root)
        return;
    // The search covers all descendants that exist now but not root itself, so call this after the
    // form is built.
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
            qobject_cast<QLineEdit *>(w) || qobject_cast<QSpinBox *>(w) || qobject_cast<QDoubleSpinBox *>(w))
            w->setMinimumHeight(standardControlHeight);
    }
}
