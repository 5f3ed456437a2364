#pragma once

#include "frame/Money.h"

#include <QString>

namespace quendra {

// A presentation (DAT_PPS), keyed by its classification and its number in it.
struct PresentationRow
{
    int COD_PPP = 0;
    int ID_PPS = 0;
    QString NOM_PPS;
    bool DDT_PPS = false;
    Money PRC_PPS;
    bool PPD_PPS = false;
    bool APL_PPS = false;
    QString DSC_PPS;
    int COD_EDM = 0;
};

} // namespace quendra
