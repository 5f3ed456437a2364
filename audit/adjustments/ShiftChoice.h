#pragma once

#include <QComboBox>
#include <QSqlDatabase>

namespace quendra {

// "Turno:": the shifts by name, with an empty first entry for "none chosen".
class ShiftChoice : public QComboBox
{
    Q_OBJECT
public:
    explicit ShiftChoice(const QSqlDatabase &db, QWidget *parent = nullptr);

    int shift() const { return currentData().toInt(); }
    void setShift(int shift);
};

} // namespace quendra
