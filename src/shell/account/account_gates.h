#pragma once
// The account's modal questions and its way out, behind one seam: the program shows real
// boxes, tests install their own answers so that nothing waits for a click.

#include <QPoint>
#include <QString>

#include <optional>

class account_gates
{
public:
    virtual ~account_gates() = default;

    // A parentless modal box with two action buttons; true when `accept` was pressed.
    // Placed at `pos` when given.
    virtual bool confirm(const QString &text, const QString &accept, const QString &reject,
                         std::optional<QPoint> pos);
    // Ends the application's event loop (through the shell's own way out).
    virtual void quit();

    // The gates in force: the installed ones, else the real boxes.
    static account_gates &current();
    // Installs gates (not owned); nullptr goes back to the real boxes.
    static void install(account_gates *gates);
};
