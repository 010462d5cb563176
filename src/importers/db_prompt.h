#pragma once
// Questions and notices that the importers' writers put to the user, behind a seam:
// the program installs the message-box version (src/dbtools), while the headless
// build step and tests answer without a dialog.

#include <QString>

class db_prompt
{
public:
    virtual ~db_prompt() = default;
    // A notice with a single "OK" button.
    virtual void inform(const QString &text) = 0;
    // A question with "OK" and Cancel; true for OK.
    virtual bool confirm(const QString &text) = 0;
    // Wait cursor on or off while the writer works.
    virtual void busy(bool) {}

    // The prompt that writers use when none is given; a headless one answering OK
    // until the program installs its own. The caller keeps ownership.
    static db_prompt *installed();
    static void install(db_prompt *prompt);
};

// Answers every question with a fixed reply and logs every notice.
class db_prompt_headless : public db_prompt
{
public:
    explicit db_prompt_headless(bool reply = true) : answer(reply) {}
    void inform(const QString &text) override;
    bool confirm(const QString &text) override;

    int informed = 0;   // notices received
    int asked = 0;      // questions received
    QString last;       // text of the last notice or question

private:
    bool answer;
};
