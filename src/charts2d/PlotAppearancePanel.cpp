/*
 * Builds a scrolling form of spin boxes and one check box and keeps it in step with the stored
 * plot settings of one scope. Loading runs from the settings manager into the settings member and
 * then into the widgets, with their signals blocked. An edit runs the other way: all widgets are
 * read into the member, its fields are laid over a newly loaded record, that record is saved, and
 * settingsChanged() goes out last. The widgets must exist before either path runs, which is why
 * the constructor builds the form first.
 */
#include "PlotAppearancePanel.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// QSpinBox clamps what it is given: a size of 60 from the settings would show as 48, and the next
// edit of any field would save 48.
QSpinBox *fontSpin(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(6, 48);
    spin->setSuffix(PlotAppearancePanel::tr(" pt"));
    return spin;
}

QSpinBox *marginSpin(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(0, 300);
    spin->setSuffix(PlotAppearancePanel::tr(" px"));
    return spin;
}

// Values are rounded to eight decimals, so 1e-9 becomes 0. With keyboard tracking off, a
// half-typed number does not count as a change.
QDoubleSpinBox *rangeSpin(QWidget *parent)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setRange(-1e100, 1e100);
    spin->setDecimals(8);
    spin->setKeyboardTracking(false);
    return spin;
}

} // namespace

// buildUi() also connects the edit signals, so reload() relies on its signal blocking to fill the
// form without saving. The height pass comes last, when the controls exist.
PlotAppearancePanel::PlotAppearancePanel(const QString &scopeName, QWidget *parent)
    : QWidget(parent), scope(scopeName)
{
    buildUi();
    reload();
    PlotUiMetrics::applyStandardControlHeights(this);
}

// Loading and saving both take the scope from here, so they cannot drift apart. The member itself
// stays empty, and settingsScope() returns it that way.
QString PlotAppearancePanel::effectiveScope() const
{
    return scope.isEmpty() ? QStringLiteral("common") : scope;
}

// Each widget gets a Qt parent, which deletes it; the member pointers only refer to them.
void PlotAppearancePanel::buildUi()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    scroll->setWidget(content);

    auto *fonts = new QGroupBox(content);
    auto *fontForm = new QFormLayout(fonts);
    titleFontSpin = fontSpin(fonts);
    subtitleFontSpin = fontSpin(fonts);
    axisLabelFontSpin = fontSpin(fonts);
    tickLabelFontSpin = fontSpin(fonts);
    legendFontSpin = fontSpin(fonts);
    fontForm->addRow(tr("Title"), titleFontSpin);
    fontForm->addRow(tr("Subtitle"), subtitleFontSpin);
    fontForm->addRow(tr("Axis Labels"), axisLabelFontSpin);
    fontForm->addRow(tr("Tick Marks"), tickLabelFontSpin);
    fontForm->addRow(tr("Legend"), legendFontSpin);
    column->addWidget(fonts);

    auto *margins = new QGroupBox(content);
    auto *marginForm = new QFormLayout(margins);
    automaticMarginsCheck = new QCheckBox(tr("Automatic margins"), margins);
    minimumLeftSpin = marginSpin(margins);
    minimumRightSpin = marginSpin(margins);
    minimumTopSpin = marginSpin(margins);
    minimumBottomSpin = marginSpin(margins);
    marginForm->addRow(automaticMarginsCheck);
    marginForm->addRow(tr("Minimum left"), minimumLeftSpin);
    marginForm->addRow(tr("Minimum right"), minimumRightSpin);
    marginForm->addRow(tr("Minimum top"), minimumTopSpin);
    marginForm->addRow(tr("Minimum bottom"), minimumBottomSpin);
    column->addWidget(margins);

    auto *range = new QGroupBox(content);
    auto *rangeForm = new QFormLayout(range);
    // The percentage shown here is stored as a fraction, so 0 to 50 % stands for 0 to 0.5.
    paddingSpin = new QDoubleSpinBox(range);
    paddingSpin->setRange(0.0, 50.0);
    paddingSpin->setDecimals(1);
    paddingSpin->setSuffix(tr(" %"));
    paddingSpin->setKeyboardTracking(false);
    defaultMinimumSpin = rangeSpin(range);
    defaultMaximumSpin = rangeSpin(range);
    rangeForm->addRow(tr("Auto-range padding"), paddingSpin);
    rangeForm->addRow(new QLabel(tr("Default"), range));
    rangeForm->addRow(tr("Max"), defaultMaximumSpin);
    rangeForm->addRow(tr("Min"), defaultMinimumSpin);
    column->addWidget(range);
    column->addStretch(1);

    // Connecting comes after all the widgets and ranges are set. setRange(6, 48) lifts a new spin
    // box from 0 to 6 and emits valueChanged; with the slot already connected, that would read
    // editors that are still null.
    for (QSpinBox *spin : {titleFontSpin, subtitleFontSpin, axisLabelFontSpin, tickLabelFontSpin,
                           legendFontSpin, minimumLeftSpin, minimumRightSpin, minimumTopSpin,
                           minimumBottomSpin})
        connect(spin, &QSpinBox::valueChanged, this, &PlotAppearancePanel::persistAndNotify);
    // Typing 12.5 into one of these gives a single save, on Enter or loss of focus, instead of one
    // for each valid stage of the text.
    for (QDoubleSpinBox *spin : {paddingSpin, defaultMinimumSpin, defaultMaximumSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &PlotAppearancePanel::persistAndNotify);
    connect(automaticMarginsCheck, &QCheckBox::toggled, this, [this](bool on) {
        persistAndNotify();
        enableMarginEditors(!on);
    });
}

// Disabled boxes keep their values and are still stored, so the minimums return unchanged when
// automatic margins are switched off.
void PlotAppearancePanel::enableMarginEditors(bool on)
{
    for (QSpinBox *spin : {minimumLeftSpin, minimumRightSpin, minimumTopSpin, minimumBottomSpin})
        spin->setEnabled(on);
}

// Without the blocking, the first setValue() that changes a box would call persistAndNotify(),
// which reads every widget. The editors not yet filled would then overwrite the loaded settings
// with their old values, and these would be saved.
void PlotAppearancePanel::loadWidgetsFromSettings()
{
    const QList<QWidget *> editors = {
        titleFontSpin, subtitleFontSpin, axisLabelFontSpin, tickLabelFontSpin, legendFontSpin,
        automaticMarginsCheck, minimumLeftSpin, minimumRightSpin, minimumTopSpin,
        minimumBottomSpin, paddingSpin, defaultMinimumSpin, defaultMaximumSpin};
    // The earlier state of each editor is kept by index and put back at the end, so a block set by
    // other code outlasts this call.
    QList<bool> wasBlocked;
    for (QWidget *w : editors)
        wasBlocked << w->blockSignals(true);

    titleFontSpin->setValue(settings.titlePointSize);
    subtitleFontSpin->setValue(settings.subtitlePointSize);
    axisLabelFontSpin->setValue(settings.axisLabelPointSize);
    tickLabelFontSpin->setValue(settings.tickLabelPointSize);
    legendFontSpin->setValue(settings.legendPointSize);
    automaticMarginsCheck->setChecked(settings.automaticMargins);
    minimumLeftSpin->setValue(settings.minimumLeftMargin);
    minimumRightSpin->setValue(settings.minimumRightMargin);
    minimumTopSpin->setValue(settings.minimumTopMargin);
    minimumBottomSpin->setValue(settings.minimumBottomMargin);
    // The toggled handler cannot run while signals are blocked, so the margin boxes are enabled or
    // disabled here directly.
    enableMarginEditors(!settings.automaticMargins);
    // A fraction of 0.05 shows as 5.0 %. The box holds one decimal: 0.0512 shows as 5.1 and is
    // stored as 0.051 at the next edit of any field.
    paddingSpin->setValue(settings.paddingFraction * 100.0);
    defaultMinimumSpin->setValue(settings.defaultMinimum);
    defaultMaximumSpin->setValue(settings.defaultMaximum);

    for (int i = 0; i < editors.size(); ++i)
        editors[i]->blockSignals(wasBlocked[i]);
}

// Reads all the editors, whichever one changed. Fields without a widget here keep the values they
// had in settings.
void PlotAppearancePanel::storeWidgetsToSettings()
{
    settings.titlePointSize = titleFontSpin->value();
    settings.subtitlePointSize = subtitleFontSpin->value();
    settings.axisLabelPointSize = axisLabelFontSpin->value();
    settings.tickLabelPointSize = tickLabelFontSpin->value();
    settings.legendPointSize = legendFontSpin->value();
    settings.automaticMargins = automaticMarginsCheck->isChecked();
    settings.minimumLeftMargin = minimumLeftSpin->value();
    settings.minimumRightMargin = minimumRightSpin->value();
    settings.minimumTopMargin = minimumTopSpin->value();
    settings.minimumBottomMargin = minimumBottomSpin->value();
    settings.paddingFraction = paddingSpin->value() / 100.0;
    settings.defaultMinimum = defaultMinimumSpin->value();
    settings.defaultMaximum = defaultMaximumSpin->value();
}

// A field added to this panel needs a line in the load, in the store and in the copy below; left
// out of the copy, its edit would be lost when settings takes over the stored record.
void PlotAppearancePanel::persistAndNotify()
{
    storeWidgetsToSettings();
    // The chart panel saves the legend, grid and export fields itself: keep what it stored
    // last and lay only this panel's fields over it.
    const PlotSettingsManager manager(effectiveScope());
    PlotSettings stored = manager.load();
    stored.titlePointSize = settings.titlePointSize;
    stored.subtitlePointSize = settings.subtitlePointSize;
    stored.axisLabelPointSize = settings.axisLabelPointSize;
    stored.tickLabelPointSize = settings.tickLabelPointSize;
    stored.legendPointSize = settings.legendPointSize;
    stored.automaticMargins = settings.automaticMargins;
    stored.minimumLeftMargin = settings.minimumLeftMargin;
    stored.minimumRightMargin = settings.minimumRightMargin;
    stored.minimumTopMargin = settings.minimumTopMargin;
    stored.minimumBottomMargin = settings.minimumBottomMargin;
    stored.paddingFraction = settings.paddingFraction;
    stored.defaultMinimum = settings.defaultMinimum;
    stored.defaultMaximum = settings.defaultMaximum;
    manager.save(stored);
    // Taking the merged record also brings in the fields saved elsewhere. The signal follows the
    // save, so a listener that loads the scope again finds the new values.
    settings = stored;
    emit settingsChanged();
}

// The load replaces the whole member, and it must come first because the widgets are filled from
// that member alone.
void PlotAppearancePanel::reload()
{
    settings = PlotSettingsManager(effectiveScope()).load();
    loadWidgetsFromSettings();
}
