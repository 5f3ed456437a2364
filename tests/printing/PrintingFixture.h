#pragma once

#include "ProgramFolder.h"
#include "printing/SalePrintouts.h"

#include <QDate>
#include <memory>

// A program folder with the shipped templates and a small restaurant: kitchen
// zones 1 COCINA, 2 BAR, 3 FREIDORA and 4 POSTRES, tables 1 "SALON 1",
// 2 "SALON 2" and 3 "PARA LLEVAR" (a pick-up counter), nothing routed yet.
class PrintingFixture
{
public:
    static inline const QDate Day{2026, 3, 10};

    PrintingFixture();
    ~PrintingFixture();
    PrintingFixture(const PrintingFixture &) = delete;
    PrintingFixture &operator=(const PrintingFixture &) = delete;

    QString unavailable() const { return m_folder.unavailable(); }
    QSqlDatabase db() const { return m_folder.db(); }
    ProgramFolder &folder() { return m_folder; }
    // A connection of another workstation to the same database.
    QSqlDatabase secondStation();

    // Tickets of the zone for the table print on the printer of that name.
    void route(int zone, int table, const QString &printer);
    // A table account in use (DAT_FAC2, "TB"); returns its ID_FAC2.
    qint64 openAccount(int table, int account, int workingId, const QString &name,
                       const QString &comment = {});

    struct Line
    {
        QString product;
        int zone = 0;
        bool starter = false;
        int quantity = 1;
        double price = 100;
    };
    // A working line (FAC_DTA12) of the owner (a working id or ID_FAC); returns ID_DTA.
    qint64 addWorkingLine(qint64 owner, const Line &line);
    // A stored line (FAC_DTA) of an invoice; returns ID_DTA.
    qint64 addStoredLine(qint64 invoiceId, const Line &line);
    // EDI_FAC of a line of FAC_DTA12 or FAC_DTA.
    int sentMark(qint64 lineId, bool stored = false) const;

    struct Invoice
    {
        int kind = 1; // COD_TFC: 1 table, 2 delivery
        QString state = QStringLiteral("FC");
        int table = 1;
        QString customer = QStringLiteral("MARIA PEREZ");
        QString company; // a company (and its RNC) when not empty
        QString card;    // NTR_FAC as stored
        QString address;
    };
    // DAT_FAC with one receipt number, two stored lines and its totals.
    qint64 addInvoice(const Invoice &invoice);

    quendra::printing::PrintContext
    context(std::chrono::milliseconds answer = std::chrono::seconds(20)) const;
    // Archived PDFs of the report folder whose name starts with the report's.
    QStringList archived(const QString &report) const;

private:
    int printerId(const QString &name);
    qint64 addLine(const QString &table, qint64 owner, const Line &line);

    ProgramFolder m_folder;
    int m_cashier = 0;
    QStringList m_stations;
};
