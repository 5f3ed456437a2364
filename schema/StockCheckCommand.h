#pragma once

#include <QSqlDatabase>
#include <QTextStream>

namespace quendra::schema {

// "quendra-db check-stock [--reparar]": the stock summary set against the
// history it summarises, every difference reported in Spanish, and with
// --reparar the summary rebuilt from the history.
class StockCheckCommand
{
public:
    // Exit code when differences were found and left alone.
    static constexpr int kDiffers = 3;

    // `description` names the database in messages; returns the exit code.
    static int run(const QSqlDatabase &db, bool repair, const QString &description,
                   QTextStream &out, QTextStream &err);
};

} // namespace quendra::schema
