#pragma once
// The writers' prompt as message boxes without parent, placed beside the Data Parser
// (settings "DBParser" x and y, plus 150), with the wait cursor while writing.

#include "importers/db_prompt.h"

class db_prompt_box : public db_prompt
{
public:
    void inform(const QString &text) override;
    bool confirm(const QString &text) override;
    void busy(bool on) override;

    // Makes the message boxes the writers' default prompt; the program calls it once
    // at start-up (until then writers answer their question with OK).
    static void install_default();
};
