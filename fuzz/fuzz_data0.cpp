// libFuzzer driver: arbitrary bytes as a data0 file, and as one formula for the sanitizer.
#include "importers/FormulaSanitizer.h"
#include "importers/dbEQ36v96_read.h"
#include "fuzz_quiet.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_quiet_importers();

    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    dbEQ36v96_read reader;
    const int code = reader.fmEQ3v1996_text(QString::fromLatin1(bytes));
    if (code != 0 && code != 1 && code != 111 && code != 112 && code != 120 && code != 130)
        __builtin_trap();
    // Every refusal names its line.
    if (code != 0 && !reader.failure().startsWith(QLatin1String("line ")))
        __builtin_trap();

    static const FormulaSanitizer sanitizer;
    std::string out;
    std::string error;
    if (!sanitizer.trySanitizeStrict(bytes.left(256).toStdString(), out, &error) && !out.empty())
        __builtin_trap();
    return 0;
}
