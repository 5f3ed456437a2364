#pragma once

#include "MonthlyFiles.h"

#include <QSqlDatabase>
#include <QTextStream>
#include <optional>

namespace quendra::taxreports {

// "quendra-db dgii 607|608 AAAA-MM [--salida ARCHIVO]": one month's file
// written where asked, or under its standard name in the current folder; the
// warnings are printed and do not stop it.
class TaxFileCommand
{
public:
    struct Request
    {
        MonthlyFiles::Kind kind = MonthlyFiles::Kind::Sales;
        QDate month;
        QString output; // empty: the standard name in the current folder
        int legalTipSurcharge = 0;
    };

    // "607" / "608" and "AAAA-MM"; nothing when either is not one.
    static std::optional<Request> parse(const QString &kind, const QString &month);
    // Writes the whole file or leaves any file already there as it was. Returns
    // the exit code. Throws DbError.
    static int run(const QSqlDatabase &db, const Request &request, QTextStream &out,
                   QTextStream &err);
    // Saves `contents` in one piece; the error text, empty when saved.
    static QString save(const QString &path, const QByteArray &contents);
};

} // namespace quendra::taxreports
