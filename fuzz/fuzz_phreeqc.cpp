// libFuzzer driver: arbitrary bytes as a PHREEQC database, once as they are and once cut
// in three and set into the keyword blocks, so that entries reach post-processing; and a
// short slice as one formula and one charge spelling.
#include "importers/dbPHQC3_read.h"
#include "fuzz_quiet.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void readOnce(const QString &text)
{
    dbPHQC3_read reader;
    reader.setSolutesDBPath(QString()); // no reference database, no settings
    const int code = reader.fmPHQC3_text(text);
    if (code != 0 && code != 1001 && code != 1101 && code != 1201 && code != 1301 && code != 1302 && code != 1401)
        __builtin_trap();
    // Every refusal names its line.
    if (code != 0 && !reader.failure().startsWith(QLatin1String("line ")))
        __builtin_trap();
    // A read that failed transfers nothing.
    if (code != 0 && (!reader.solutes.isEmpty() || !reader.rxns_aqueous.isEmpty()))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_quiet_importers();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    readOnce(text);

    const qsizetype third = text.size() / 3;
    readOnce(QStringLiteral("SOLUTION_MASTER_SPECIES\nH H+ -1 H 1.008\nO H2O 0 O 16\n") + text.left(third)
             + QStringLiteral("\nredox-uncoupled\nSOLUTION_SPECIES\nH+ = H+\n") + text.mid(third, third)
             + QStringLiteral("\nPHASES\n") + text.mid(2 * third) + QStringLiteral("\nGAS_BINARY_PARAMETERS\n"));

    dbPHQC3_read parser;
    const QString slice = text.left(64);
    one_comp_elements *comp = parser.parse_compElements(slice);
    if (comp->count != comp->element.size() || comp->stoich.size() != comp->element.size())
        __builtin_trap();
    const double charge = parser.set_solute_charge(slice);
    if (charge > 99.0 || charge < -99.0)
        __builtin_trap();
    return 0;
}
