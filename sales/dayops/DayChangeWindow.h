#pragma once

#include "DayFormWindow.h"

namespace quendra {

// "Cambiar dia de trabajo": sets the working date (not before the current
// one) and the shift of the workstation, and publishes them in the parameters.
class DayChangeWindow : public DayFormWindow
{
    Q_OBJECT
public:
    // Throws DbError.
    explicit DayChangeWindow(SalesMainWindow &main, QWidget *parent = nullptr);

    QDateEdit *dtpDesde;
    ShiftPicker *cbxturno;

public slots:
    void acceptChanges() override;
};

} // namespace quendra
