/*
 * One process-wide pointer picks the prompt; install(nullptr) brings back the built-in fallback,
 * whose counters and last text carry on from its earlier use.
 */
#include "db_prompt.h"

#include <QDebug>

namespace {
db_prompt *current = nullptr;
}

db_prompt *db_prompt::installed()
{
    static db_prompt_headless fallback(true);
    return current ? current : &fallback;
}

void db_prompt::install(db_prompt *prompt) { current = prompt; }

void db_prompt_headless::inform(const QString &text)
{
    ++informed;
    last = text;
    qDebug().noquote() << "DP WRITE : " << text;
}

bool db_prompt_headless::confirm(const QString &text)
{
    ++asked;
    last = text;
    return answer;
}
