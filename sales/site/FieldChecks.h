#pragma once

#include <QString>

namespace quendra {

// What the master-data fields accept, with the message each refusal shows.
class FieldChecks
{
public:
    // "DD/MM" with a day that month can have (29/02 included); a box left
    // blank ("  /  ") means no birthday and passes.
    static bool birthdayValid(const QString &text);
    // Empty passes; otherwise one "@" with a name before it and a domain with
    // a dot after it, no spaces.
    static bool emailValid(const QString &text);
    // Nothing typed in a masked box: no letter or digit among its literals.
    static bool isBlank(const QString &text);
    static bool digitsOnly(const QString &text);

    static QString badBirthday();
    static QString badEmail(const QString &text);
    static QString incomplete(const QString &caption);
};

} // namespace quendra
