/*
 * Form that reads the origin and destination dates and shifts and passes them, with the working
 * date and the current user, to InvoiceMove::apply. Each refusal outcome becomes a warning. A
 * successful move closes the window; a refusal or a database error leaves it open with the fields
 * as they were.
 */
#include "InvoiceMoveWindow.h"

#include "InvoiceMove.h"
#include "SalesMainWindow.h"
#include "ShiftPicker.h"
#include "frame/DbError.h"
#include "frame/Helpers.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QDateEdit>
#include <QMap>

using namespace Qt::StringLiterals;

namespace quendra {

InvoiceMoveWindow::InvoiceMoveWindow(SalesMainWindow &main, QWidget *parent)
    : DayFormWindow(main, u"Tfrmmoverfactura"_s, u"Mover facturas de dia"_s, parent)
{
    // Rows appear in the order added: origin date, origin shift, destination date, destination
    // shift. Both dates start at the working date and both shifts at the first one listed.
    dtpDesde = addDate(u"dtpDesde"_s, u"Fecha de origen:"_s);
    cbxturno = addShift(u"cbxturno"_s, u"Turno Origen:"_s);
    dtphasta = addDate(u"dtphasta"_s, u"Fecha de destino:"_s);
    cbxturno2 = addShift(u"cbxturno2"_s, u"Turno destino:"_s);
    resize(340, 190);
}

void InvoiceMoveWindow::acceptChanges()
{
    // Kept apart so the NoInvoices message can name the origin date.
    const DayShift origin{dtpDesde->date(), cbxturno->shift()};
    InvoiceMove::Result result;
    try {
        result =
            InvoiceMove::apply(main().database(), origin, {dtphasta->date(), cbxturno2->shift()},
                               main().workstationShift().date, main().IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    using O = InvoiceMove::Outcome;
    // Moved has no entry; every other outcome maps to its text.
    const QMap<O, QString> refusals = {
        {O::NoWorkingDate, u"El archivo de turno local no tiene una fecha de trabajo valida: "
                           "no se pueden mover facturas."_s},
        {O::LaterThanWorkingDate,
         u"La fecha de destino seleccionada no puede ser mayor que la fecha del sistema"_s},
        {O::SameAsOrigin,
         u"La fecha y el turno seleccionado deben ser distintos a los del sistema"_s},
        {O::NoShift, u"Tiene que especificar el Turno"_s},
        {O::NoInvoices, u"No hay facturas en la fecha seleccionada ("_s +
                            fecha_texto(0, u'/', origin.date) + u")"_s},
        {O::AllCounted, u"Las facturas de la fecha y el turno de origen ya estan en un Cuadre de "
                        "Efectivo: no se puede mover ninguna."_s},
        {O::OnlyCreditReceipts, u"Las facturas de la fecha y el turno de origen son todas de "
                                "Credito Fiscal: no se movio ninguna."_s},
        {O::DestinationCounted, u"No se pueden mover facturas a un turno que ya tiene Cuadre de "
                                "Efectivo."_s},
    };
    // A refusal keeps the window open, so the user can change a field and try again.
    if (result.outcome != O::Moved) {
        Messages::warning(this, refusals.value(result.outcome));
        return;
    }
    closeWindow(this);
}

} // namespace quendra
