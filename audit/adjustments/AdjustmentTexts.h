#pragma once

#include <QDate>
#include <QString>

namespace quendra::adjustmenttexts {

// "Ya existe un Ajuste Cuadre de ... de fecha: <date>, y del turno: <shift>".
QString duplicate(const QString &kind, const QDate &date, const QString &shiftName);
inline const QString NoReasons = QStringLiteral("Tiene que especificar las razones del Ajuste");
inline const QString NoShift = QStringLiteral("Tiene que seleccionar un Turno");
inline const QString BadAmount = QStringLiteral("El Monto tiene que ser un numero");

} // namespace quendra::adjustmenttexts
