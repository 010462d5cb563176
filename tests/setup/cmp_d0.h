#pragma once
// A line reader of an EQ3/6 "data0" file, just enough to derive expected chemical systems
// from the file itself: per species block its section, name, elements and reaction species.
// Independent of the importer on purpose, so that a test can check the loaded database
// and the collection rules against the source.

#include <QFile>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>

namespace cmp_d0 {

struct block
{
    QString section;                       // "basis", "aux", "aqueous", "solid", "liquid", "gas"...
    QString name;
    QHash<QString, double> elements;       // element symbol -> atoms
    QList<QPair<QString, double>> species; // reaction species with coefficients, first the block's own
};

inline QList<block> read(const QString &path)
{
    static const QHash<QString, QString> sections{
        {"basis species", "basis"}, {"auxiliary basis species", "aux"}, {"aqueous species", "aqueous"},
        {"solids", "solid"},        {"liquids", "liquid"},               {"gases", "gas"},
        {"solid solutions", "ss"},  {"references", "references"}};
    QList<block> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    const QStringList lines = QTextStream(&f).readAll().split('\n');
    QString section;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (sections.contains(line)) {
            section = sections.value(line);
            continue;
        }
        if (!line.startsWith("+----") || section.isEmpty() || i + 1 >= lines.size())
            continue;
        const QString head = lines.at(i + 1);
        if (head.startsWith('+') || sections.contains(head) || head.trimmed().isEmpty())
            continue;
        block b;
        b.section = section;
        b.name = head.split(' ', Qt::SkipEmptyParts).value(0);
        // "n element(s):" and "n species in ... reaction:" open lists of (number, name) pairs.
        enum { none, elements, species } mode = none;
        qsizetype j = i + 2;
        for (; j < lines.size() && !lines.at(j).startsWith("+----"); ++j) {
            const QString &t = lines.at(j);
            if (t.contains("element(s):")) {
                mode = elements;
            } else if (t.contains("species in") && t.contains("reaction")) {
                mode = species;
            } else if (t.startsWith('*')) {
                mode = none;
            } else if (mode != none) {
                const QStringList tokens = t.split(' ', Qt::SkipEmptyParts);
                for (qsizetype k = 0; k + 1 < tokens.size(); k += 2) {
                    bool ok = false;
                    const double v = tokens.at(k).toDouble(&ok);
                    if (!ok)
                        break;
                    if (mode == elements)
                        b.elements.insert(tokens.at(k + 1), v);
                    else
                        b.species.append({tokens.at(k + 1), v});
                }
            }
        }
        out.append(b);
        i = j - 1;
    }
    return out;
}

} // namespace cmp_d0
