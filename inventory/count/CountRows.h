#pragma once

#include <QDate>
#include <QString>

namespace quendra {

// A shift count (DAT_ICT). ID_ICT 0 = started but not saved yet.
struct CountRow
{
    int ID_ICT = 0;
    QDate FCH_ICT;
    int COD_TRN = 0;
    QString EST_ICT = QStringLiteral("PR");
    int COD_USR1 = 0;
    int COD_USR2 = 0;
    int COD_EDM = 0;
};

// A line of a count (ICT_DTA). ID_DTA 0 = appended, not stored yet.
struct CountLineRow
{
    int ID_DTA = 0;
    int COD_ICT = 0;
    int COD_PDT = 0;
    QString PRO_ICT;
    int EXT_PDT = 0;
    int RCP_ICT = 0;
    int ENT_ICT = 0;
    int SEP_ICT = 0;
    int CDR_ICT = 0;
    int COD_USR1 = 0;
    int COD_USR2 = 0;
    int COD_EDM = 0;
};

// A shift of DAT_TRN, for the look-up list.
struct ShiftRow
{
    int ID_TRN = 0;
    QString NOM_TRN;
};

} // namespace quendra
