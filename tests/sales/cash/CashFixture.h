#pragma once

#include "MainWindowFixture.h"
#include "ProgramFolder.h"
#include "RecordingResponder.h"

#include "SalesMainWindow.h"

#include <QDate>
#include <memory>

// One invoice of a test shift; amounts are decimal texts in the invoice's currency.
struct CashInvoice
{
    QDate date;
    int shift = 1;
    int cashRegister = 1;
    QString state = QStringLiteral("FC");
    int currency = 1; // COD_MND
    double usRate = 0;
    double euroRate = 0;
    QString cash = QStringLiteral("0");   // PEF_FAC
    QString change = QStringLiteral("0"); // TDV_FAC
    QString card = QStringLiteral("0");   // PTR_FAC
};

// A program folder with the report templates, three shifts (MAÑANA 1, TARDE 2,
// NOCHE 3 across midnight), a recording message responder and a fixed clock,
// plus VENTAS' main window with the cash windows, logged in as a user of a
// chosen group, its workstation on `Day`, shift 1, register 1.
class CashFixture : public MainWindowFixture<quendra::SalesMainWindow>
{
public:
    static inline const QDate Day = QDate(2026, 3, 10);

    CashFixture();

    quendra::SalesMainWindow &startAs(int group);
    int userId() const { return m_user; }
    // The workstation's shift file (DAT_LPM), as the main window reads it.
    QSqlDatabase local() const;
    void setWorkstation(const QDate &date, int shift, int cashRegister);

    qint64 addInvoice(const CashInvoice &invoice);
    void addRemovedLine(const QDate &date, int quantity, const QString &value);
    void addCancellation(const QDate &date, const QString &total);
    // A stored count as if generated and saved; returns its id.
    qint64 addCashCount(const QDate &date, int shift, int cashRegister, bool valid);

    QVariant value(const QString &sql, const QVariantList &binds = {}) const;
    // The PDFs printed since the last call (copied beside the window pictures
    // when QUENDRA_CASH_SHOTS names a folder), and what one of them says.
    QStringList newPrints();
    static QString reportName(const QString &pdf); // "rptCDE2"
    // Saves a picture of the window when QUENDRA_CASH_SHOTS names a folder.
    static void shot(QWidget *window, const QString &name);

private:
    int m_user = 0;
    QStringList m_seenPrints;
};
