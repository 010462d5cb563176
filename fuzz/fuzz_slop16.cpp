// libFuzzer driver: arbitrary bytes as a SLOP16 data file, once as they are and once cut
// in six and set into the six blocks after their headings.
#include "importers/dbSlop16.h"
#include "fuzz_quiet.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Each call uses its own reader, so nothing from the raw pass can reach the framed one.
void readOnce(const QString &text)
{
    dbSlop16 slop;
    const int code = slop.dbSlop16_read_text(text);
    if (code != 0 && code != 1001 && code != 1101 && code != 1102 && code != 1401)
        __builtin_trap();
    // Every refusal names its line.
    if (code != 0 && !slop.failure().startsWith(QLatin1String("line ")))
        __builtin_trap();
    for (const QList<slop16_pt *> *list : {&slop.list_minerals0, &slop.list_minerals1, &slop.list_minerals2,
                                           &slop.list_minerals3}) {
        // A mineral with n transitions has n + 1 phases: an entry of list_minerals2 needs three
        // items in each of its three lists. The check also runs after a refused read, so entries
        // left by a partial read must keep these sizes too.
        const qsizetype phases = list == &slop.list_minerals0 ? 1 : list == &slop.list_minerals1 ? 2
                                 : list == &slop.list_minerals2 ? 3 : 4;
        for (const slop16_pt *m : *list)
            if (m->ai.size() != phases || m->Tti.size() != phases || m->dPdTti.size() != phases)
                __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_quiet_importers();

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    readOnce(text);

    const QString stars = QStringLiteral("**********\n");
    const char *const headings[] = {"minerals that do not undergo phase transitions", "one phase transition",
                                    "two phase transitions", "three phase transitions", "gases", "aqueous species"};
    // The division rounds down and the sixth slice takes the remainder: 20 characters give five
    // slices of 3 and a last one of 5. Text under six characters puts everything in the last
    // block.
    const qsizetype part = text.size() / 6;
    QString framed;
    for (int b = 0; b < 6; ++b) {
        // A star line closes the previous block, so the first heading has none before it.
        if (b > 0)
            framed += stars;
        framed += QLatin1String(headings[b]) + QLatin1Char('\n') + stars
                  + (b < 5 ? text.mid(b * part, part) : text.mid(5 * part)) + QLatin1Char('\n');
    }
    readOnce(framed);
    return 0;
}
