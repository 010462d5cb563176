#pragma once
// A prompt for importer tests: answers questions with a fixed reply and records every
// notice, question and wait-cursor change, so a test can check that the cursor is
// shown once and always restored.

#include "importers/db_prompt.h"

#include <QList>
#include <QString>

class counting_prompt : public db_prompt
{
public:
    explicit counting_prompt(bool reply = true) : answer(reply) {}

    void inform(const QString &text) override { notices.append(text); }
    bool confirm(const QString &text) override
    {
        questions.append(text);
        return answer;
    }
    void busy(bool on) override
    {
        depth += on ? 1 : -1;
        shown += on ? 1 : 0;
        deepest = depth > deepest ? depth : deepest;
    }

    QList<QString> notices;
    QList<QString> questions;
    int depth = 0;   // wait cursors pushed and not restored
    int shown = 0;   // times the wait cursor was pushed
    int deepest = 0; // most wait cursors pushed at once

private:
    bool answer;
};
