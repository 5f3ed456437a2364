/*
 * Lists only valid counts and voids the selected one, after confirmation, through
 * CashCountStore::voidCount under the logged-in user IDU_Act. A successful void prints the count
 * again, which now selects a voided report file; a refused void shows a warning instead.
 * Afterwards this grid refreshes, and so does every CashCountList under the main window that has
 * no editor open.
 */
#include "CashCountVoid.h"

#include "CashCountList.h"
#include "CashCountReport.h"
#include "SalesMainWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

// Unlike the maintenance list, this grid shows the payments column MPG_CDE.
CashCountVoid::CashCountVoid(SalesMainWindow &main)
    : CashCountGrid(main, {u"TfrmAnl_CDE"_s,
                           u"Anulacion - Cuadres de Efectivo"_s,
                           u"TfrmBus_ACDE"_s,
                           true,
                           {u"ID_CDE"_s, u"FCH_CDE"_s, u"TRN_CDE"_s, u"MTE_CDE"_s, u"MPG_CDE"_s,
                            u"MTT_CDE"_s}})
{
    setMinimumSize(539, 327);
    m_void = addActionButton(u"cmdAnular"_s, u"&Anular"_s, 89);
    connect(m_void, &QPushButton::clicked, this, &CashCountVoid::voidCurrent);
}

void CashCountVoid::voidCurrent()
{
    if (rowCount() == 0) {
        Messages::error(this, u"No hay Cuadres de Efectivo para ANULAR"_s);
        return;
    }
    if (!Messages::confirm(this, u"Esta seguro que quiere Anular este Cuadre de Efectivo?"_s))
        return;
    // The id is read after the confirmation, from the row selected at that moment.
    const qint64 id = currentCount();
    bool voided = false;
    try {
        voided = CashCountStore::voidCount(main().database(), id, main().IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // voidCount also returns false when the count was deleted, so the same warning covers that
    // case.
    if (!voided)
        Messages::warning(this, u"Este Cuadre de Efectivo ya fue anulado en otra estacion."_s);
    else
        CashCountReport::print(main(), this, id);
    refresh();
    // Lists with an open editor are skipped; they refresh when that editor closes.
    for (CashCountList *list : main().findChildren<CashCountList *>()) {
        if (!list->countOpen())
            list->refresh();
    }
}

} // namespace quendra
