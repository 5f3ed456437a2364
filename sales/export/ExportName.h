#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace quendra {

// The dates of an export, in order whichever way they were picked.
struct ExportRange
{
    QDate from;
    QDate to;

    static ExportRange ordered(const QDate &a, const QDate &b);
};

// "exp_<branch>_<d_m_yyyy>_a_<d_m_yyyy>": the base name of the dump, its
// compressed file and the upload. Built only from digits and "_", so it can
// never name another folder.
class ExportName
{
public:
    // The branch code as the name carries it: digits only, else nullopt.
    static std::optional<QString> branchCode(const QVariant &stored);
    static QString of(const QString &branch, const ExportRange &range);
    // The import call's dates: year-month-day with "-", no zero padding.
    static QString formDate(const QDate &date);
};

} // namespace quendra
