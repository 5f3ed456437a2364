#pragma once

#include <QComboBox>
#include <QSqlDatabase>

namespace quendra {

// A drop-down of every shift by name, in table order; the chosen shift is its
// ID_TRN, whatever its place in the list.
class ShiftPicker : public QComboBox
{
    Q_OBJECT
public:
    // Throws DbError.
    ShiftPicker(const QSqlDatabase &db, const QString &objectName, QWidget *parent = nullptr);

    // 0 when there is no shift to choose.
    int shift() const { return currentData().toInt(); }
    // Chooses the shift with that ID_TRN; false (and no change) when it is not listed.
    bool setShift(int shift);
};

} // namespace quendra
