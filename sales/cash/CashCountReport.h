#pragma once

#include "CashCountStore.h"

#include <QVariantMap>

class QWidget;

namespace quendra {

class MainWindowBase;

// The printed cash count: one of four report files by whether the drawer
// came out short and whether the count is voided; a shortfall is announced
// before it prints.
class CashCountReport
{
public:
    static QString fileFor(const CashCountRow &row);
    // The warning shown before a short count prints.
    static QString shortfallText(Money difference);
    // A number as the general format writes it: no group separators, no
    // trailing zeros ("-12.5", "-100").
    static QString generalNumber(Money value);
    // The report's DAT_CDE row: the count, its derived figures and names.
    static QVariantMap viewRow(const QSqlDatabase &db, const CashCountRow &row);

    // Loads and prints the count (after whatever stored it has committed).
    // Errors are shown over `parent`; returns the PDF the run left in the
    // report folder, if the settings ask for one.
    static QString print(MainWindowBase &main, QWidget *parent, qint64 countId);
};

} // namespace quendra
