#pragma once

#include <QString>
#include <functional>

namespace quendra {

// The tax authority's registry file: one taxpayer per line, fields separated
// by "|", the number in the first field and the name in the second, in Latin-1
// or UTF-8. A number matches only as a whole first field, so a phone number or
// another record's field that happens to contain it is never taken.
class TaxRegistryFile
{
public:
    struct Result
    {
        bool found = false;
        QString name;
        QString error; // set when the file could not be read; names the file
    };
    // Called now and then with the bytes searched so far and the file size.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    static Result find(const QString &path, const QString &digits, const Progress &progress = {});
};

} // namespace quendra
