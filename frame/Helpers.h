#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Small shared routines used wherever dates, padded numbers, flags, times of
// day and legacy password texts are produced.
namespace quendra {

// order 0: day/month/year, 1: month/day/year, 2: year/month/day; no leading zeros.
QString fecha_texto(int order, QChar separator, const QDate &date);
QString fecha_texto(int order, QChar separator, const QDateTime &dateTime);

// alignment 0 right-aligns, 1 left-aligns; anything else yields only the fill.
// An input longer than the width keeps its last (right) or first (left) characters.
QString rellenar_texto(const QString &text, int width, int alignment, QChar fill);

qint16 bool_a_num(bool flag);
// Any non-zero value reads as true.
bool num_a_bool(qint16 value);

// Whole minutes between the times of day, ignoring seconds and dates: 0..1439.
int minutos_entre(const QTime &first, const QTime &second);
int minutos_entre(const QDateTime &first, const QDateTime &second);
// Whole minutes from one time of day to a later one, seconds ignored, counting
// forward across midnight: 23:50 to 00:10 is 20.
int minutesForward(const QTime &from, const QTime &to);

// The legacy stored form of passwords. Only used to recognise old rows; an
// empty input has no defined transform and yields an empty text.
QString encriptar_clave(const QString &text);

// The one long-time format of the suite: fits 13 characters and parses back.
QString hora_texto(const QTime &time);
QTime hora_desde_texto(const QString &text);

// The short date format shown to users.
QString fecha_corta(const QDate &date);

} // namespace quendra
