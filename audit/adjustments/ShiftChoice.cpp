/*
 * Fills a combo box with the shifts from DAT_TRN, sorted by name, each item carrying its shift
 * number, after a blank item that carries 0.
 */
#include "ShiftChoice.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra {

ShiftChoice::ShiftChoice(const QSqlDatabase &db, QWidget *parent) : QComboBox(parent)
{
    setObjectName(u"cbxTurno"_s);
    addItem(QString(), 0);
    QSqlQuery q = run(db, u"SELECT ID_TRN, NOM_TRN FROM DAT_TRN ORDER BY NOM_TRN"_s);
    while (q.next())
        addItem(q.value(1).toString(), q.value(0).toInt());
}

void ShiftChoice::setShift(int shift)
{
    const int index = findData(shift);
    // A shift not in the list, 0 included, shows the blank item.
    setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace quendra
