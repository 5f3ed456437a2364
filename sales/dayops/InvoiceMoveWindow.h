#pragma once

#include "DayFormWindow.h"

namespace quendra {

// "Mover facturas de dia": moves the invoices of one working date and shift
// to another date (not after the working date) and shift.
class InvoiceMoveWindow : public DayFormWindow
{
    Q_OBJECT
public:
    // Throws DbError.
    explicit InvoiceMoveWindow(SalesMainWindow &main, QWidget *parent = nullptr);

    QDateEdit *dtpDesde;
    ShiftPicker *cbxturno;
    QDateEdit *dtphasta;
    ShiftPicker *cbxturno2;

public slots:
    void acceptChanges() override;
};

} // namespace quendra
