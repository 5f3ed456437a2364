#pragma once

#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "keypad/OrderEntryContext.h"

#include <QDialog>
#include <functional>
#include <memory>

// A program folder with a small menu, the station's clock and random numbers
// fixed, and the messages recorded.
//
//   1 PLATOS           presentations: 1 GUISOS (10 POLLO GUISADO 300.00 zone 1,
//                      11 RES GUISADA 425.00 zone 1), 2 AGUA sold as its product
//                      (12 AGUA 50.00 zone 2), 3 JUGO DE named in front
//                      (13 CHINOLA 125.00 zone 2)
//   2 BEBIDAS          direct: 20 REFRESCO 75.00 zone 2, stock checked, minimum 5
//   3 INGREDIENTES EXTRA  direct: 30 EXTRA QUESO 50.00 zone 3
//   comments 1 SIN SAL, 2 BIEN COCIDO
class OrderEntryFixture
{
public:
    static constexpr int WorkingId = -5000;
    static constexpr int Cashier = 1;
    static const QDate Day;

    OrderEntryFixture();
    ~OrderEntryFixture();

    QString unavailable() const { return folder.unavailable(); }
    QSqlDatabase db() const { return folder.db(); }
    // A connection of its own to the same database, as another station has.
    QSqlDatabase otherStation() const;
    quendra::OrderEntryContext context(quendra::OrderScreen screen) const;

    // One working line as stored, by its ID_DTA; the columns the tests check.
    struct StoredLine
    {
        qint64 id = 0;
        int owner = 0;
        int product = 0;
        QString name;
        int quantity = 0;
        QString price;
        QString value;
        QString comment;
        int standardComment = 0;
        int portion = 0;
        int printed = 0;
        int starter = 0;
        int zone = 0;
        int createdBy = 0;
        int changedBy = 0;
        int stamp = 0;
    };
    QList<StoredLine> lines(int owner = WorkingId) const;

    // A stored invoice of the date with one line per (product, quantity).
    qint64 addInvoice(const QDate &date, const QString &state, const QList<QPair<int, int>> &sold,
                      int subCustomer = 0);

    ProgramFolder folder;
    std::unique_ptr<RecordingResponder> messages;
};

// Runs `step` on the modal dialog once it is open (tries for a few seconds),
// while the caller goes on into the call that opens it.
void whenModalOpens(std::function<void(QDialog *)> step);
