#pragma once

#include "adjustments/AdjustmentList.h"

namespace quendra {

// "Mantenimiento - Ajuste de Cuadre de Efectivo".
class CashAdjustmentList : public AdjustmentList
{
    Q_OBJECT
public:
    explicit CashAdjustmentList(MainWindowBase &main, QWidget *parent = nullptr)
        : AdjustmentList(main, AdjustmentStore::Kind::Cash, parent)
    {
    }
};

} // namespace quendra
