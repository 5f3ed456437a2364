/*
 * Fills the combo box once from DAT_TRN, with names as text and ID_TRN as item data, and selects a
 * shift by that data.
 */
#include "ShiftPicker.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

ShiftPicker::ShiftPicker(const QSqlDatabase &db, const QString &objectName, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
    QSqlQuery query = run(db, u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN ORDER BY ID_TRN"_s);
    while (query.next())
        addItem(query.value(1).toString(), query.value(0).toInt());
    // With no rows nothing is selected, so shift() reads 0.
    setCurrentIndex(count() > 0 ? 0 : -1);
}

bool ShiftPicker::setShift(int shift)
{
    const int index = findData(shift);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

} // namespace quendra
