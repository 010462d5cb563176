/*
 * Looks up a fixed colour table by theme index and writes its colours into the caller's style list
 * in place. apply takes its table from colors, so changing a table there changes both.
 */
#include "GraphColorThemes.h"

#include <algorithm>

QList<QColor> GraphColorThemes::colors(int theme)
{
    switch (theme) {
    case 0:
        return {QColor(0, 170, 127), QColor(85, 170, 0), QColor(0, 140, 140), QColor(110, 170, 70)};
    case 1:
        return {QColor(57, 255, 20), QColor(0, 230, 118), QColor(118, 255, 3), QColor(0, 200, 120)};
    case 3:
        return {QColor(230, 126, 34), QColor(243, 156, 18), QColor(211, 84, 0), QColor(241, 196, 15)};
    case 4:
        return {QColor(241, 196, 15), QColor(255, 214, 10), QColor(230, 180, 0), QColor(255, 235, 59)};
    case 5:
        return {QColor(52, 152, 219), QColor(41, 128, 185), QColor(93, 173, 226), QColor(30, 100, 180)};
    case 6:
        return {QColor(155, 89, 182), QColor(142, 68, 173), QColor(175, 122, 197), QColor(108, 52, 131)};
    case 7:
        return {QColor(96, 125, 139), QColor(120, 120, 120), QColor(149, 165, 166), QColor(80, 80, 80)};
    // Index 2 and any index without a case of its own get this eight-colour table; the other
    // tables hold four.
    default:
        return {QColor(52, 152, 219), QColor(230, 126, 34), QColor(46, 204, 113), QColor(155, 89, 182),
                QColor(241, 196, 15), QColor(231, 76, 60), QColor(26, 188, 156), QColor(127, 140, 141)};
    }
}

void GraphColorThemes::apply(QList<GraphSurfaceSeriesStyle> &styles, int theme, bool selectedOnly,
                             int selected)
{
    if (styles.isEmpty())
        return;
    const QList<QColor> table = colors(theme);
    if (selectedOnly) {
        // The empty list has already returned, so the upper bound is at least 0, as clamp needs.
        // With six styles and a four-colour table, selected 9 becomes 5 and takes colour 5 % 4 =
        // 1.
        const int s = std::clamp(selected, 0, int(styles.size()) - 1);
        styles[s].color = table[s % table.size()];
        return;
    }
    for (qsizetype k = 0; k < styles.size(); ++k)
        styles[k].color = table[k % table.size()];
}
