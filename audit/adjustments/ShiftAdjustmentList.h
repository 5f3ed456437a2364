#pragma once

#include "adjustments/AdjustmentList.h"

namespace quendra {

// "Mantenimiento - Ajuste de Cuadre de Turno".
class ShiftAdjustmentList : public AdjustmentList
{
    Q_OBJECT
public:
    explicit ShiftAdjustmentList(MainWindowBase &main, QWidget *parent = nullptr)
        : AdjustmentList(main, AdjustmentStore::Kind::Shift, parent)
    {
    }
};

} // namespace quendra
