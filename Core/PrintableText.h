#pragma once

#include <QString>

// Network names come from the air: before one reaches a terminal or a log line, every control
// character and every bidirectional override is made visible as an escape, and a backslash is
// doubled so that an escape in the name itself cannot pass for one of ours.
class PrintableText
{
public:
    static QString escaped(const QString &text);
    // How many terminal columns the text takes: two for a wide character such as 東 or ☕, none
    // for a combining mark. Under a locale that does not know a character, it counts as one.
    static int terminalWidth(const QString &text);
};
