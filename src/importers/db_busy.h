#pragma once
// The wait cursor of one read or write, held for the life of a scope: shown once when
// the guard is made and restored once however the scope ends, so an early return
// never leaves the cursor pushed and a nested import never pushes it twice.

#include "db_prompt.h"

class db_busy
{
public:
    explicit db_busy(db_prompt *prompt) : shown(prompt)
    {
        if (shown)
            shown->busy(true);
    }
    ~db_busy()
    {
        if (shown)
            shown->busy(false);
    }
    db_busy(const db_busy &) = delete;
    db_busy &operator=(const db_busy &) = delete;

private:
    db_prompt *shown;
};
