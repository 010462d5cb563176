#pragma once
// The constraint table of an EQ3NR ".3i" input file (its "Aqueous Basis Species" block):
// read by the example generator and by the tests that speciate the EQ3NR test waters.

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTextStream>

namespace eq3nr {

// One constraint line of the input: species, value and unit.
struct constraint
{
    QString species;
    double value = 0.0;
    QString unit;
};

// The constraints in file order; none when the file cannot be read.
inline QList<constraint> read_constraints(const QString &path)
{
    QList<constraint> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&f);
    bool inBlock = false;
    static const QRegularExpression row(R"(^\|(\S+)\s*\|\s*([-+0-9.Ee]+)\|([^|\s]+)\s*\|)");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("|Aqueous Basis Species")))
            inBlock = true;
        else if (inBlock && line.startsWith(QLatin1Char('*')))
            break;
        else if (inBlock)
            if (const auto m = row.match(line); m.hasMatch())
                out.append({m.captured(1), m.captured(2).toDouble(), m.captured(3)});
    }
    return out;
}

} // namespace eq3nr
