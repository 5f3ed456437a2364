/*
 * Builds the message for a date and shift that another adjustment already holds, with the date in
 * short form.
 */
#include "AdjustmentTexts.h"

#include "frame/Helpers.h"

using namespace Qt::StringLiterals;

namespace quendra::adjustmenttexts {

QString duplicate(const QString &kind, const QDate &date, const QString &shiftName)
{
    return u"Ya existe un Ajuste Cuadre de "_s + kind + u" de fecha: "_s + fecha_corta(date) +
           u", y del turno: "_s + shiftName;
}

} // namespace quendra::adjustmenttexts
