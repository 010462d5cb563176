#pragma once
// Small helpers shared by the engine's transfer and condition code.

#include "foundation/data_struct.h"
#include "foundation/eqn_functions.h"
#include "foundation/sim_data.h"
#include "sim_records.h"

#include <QString>

#include <string>

namespace sim0D_internal {

// UTF-8 of a name; species and reaction names are mostly ASCII, which is copied
// directly (a run converts hundreds of them); the loop is plain enough to vectorise.
inline std::string u8(const QString &s)
{
    const std::size_t n = std::size_t(s.size());
    const char16_t *c = reinterpret_cast<const char16_t *>(s.constData());
    std::string out(n, '\0');
    char *o = out.data();
    char16_t any = 0;
    for (std::size_t i = 0; i < n; ++i) {
        any |= c[i];
        o[i] = char(c[i]);
    }
    if (any >= 0x80)
        return s.toStdString();
    return out;
}

// Species position of the first species of that name, or -9.
inline int speciesIndex(const sim_model &m, const std::string &name)
{
    for (int i = 0; i < m.nspecies; ++i) {
        if (m.solutes[std::size_t(i)].name == name)
            return i;
    }
    return tovu_not_found;
}

// The batch's gas that is O2, as the reported Eh recognises it.
inline bool isO2Gas(const sim_data *sd, const QString &name)
{
    return eqn_functions::is_O2_gas(sd, name);
}


} // namespace sim0D_internal
