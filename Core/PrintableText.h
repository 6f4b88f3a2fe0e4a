#pragma once

#include <QString>

// Network names come from the air: before one reaches a terminal or a log line, every control
// character and every bidirectional override is made visible as an escape, and a backslash is
// doubled so that an escape in the name itself cannot pass for one of ours.
class PrintableText
{
public:
    static QString escaped(const QString &text);
    // The same, and every format character too (joiners, zero-width spaces, U+061C) and any
    // lone surrogate: for text that must read as exactly the code points it holds, a table's
    // column or a MAC address, where an invisible character could make two look alike.
    static QString strictlyEscaped(const QString &text);
    // For text a person copies by typing it, a pass phrase or a name: the text itself, a
    // backslash as one, when every character shows; strictly escaped when any would not.
    static QString typable(const QString &text);
    // A lone surrogate cannot be written as UTF-8, and strict JSON readers refuse its escape:
    // each becomes U+FFFD.
    static QString withoutLoneSurrogates(const QString &text);
    // How many terminal columns the text takes: two for a wide character such as 東 or ☕, none
    // for a combining mark. Under a locale that does not know a character, it counts as one.
    static int terminalWidth(const QString &text);
};
