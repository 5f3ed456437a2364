#pragma once

#include "CashCountGrid.h"

class QPushButton;

namespace quendra {

// "Anulacion - Cuadres de Efectivo": the valid counts; voiding one reopens its
// shift for sales and for a new count.
class CashCountVoid : public CashCountGrid
{
    Q_OBJECT
public:
    explicit CashCountVoid(SalesMainWindow &main);

    QPushButton *cmdAnular() const { return m_void; }

public slots:
    void voidCurrent();

private:
    QPushButton *m_void;
};

} // namespace quendra
