/*
 * Form for changing the working day by hand: it passes the chosen date and shift, the shared and
 * local databases and the current user to DayChange::apply. Each refusal is shown with its own
 * message and leaves the window open; after a change the main window rereads its settings and this
 * window closes.
 */
#include "DayChangeWindow.h"

#include "DayChange.h"
#include "SalesMainWindow.h"
#include "ShiftPicker.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QDateEdit>

using namespace Qt::StringLiterals;

namespace quendra {

DayChangeWindow::DayChangeWindow(SalesMainWindow &main, QWidget *parent)
    : DayFormWindow(main, u"Tfrmcambiodia"_s, u"Cambiar dia de trabajo"_s, parent)
{
    dtpDesde = addDate(u"dtpDesde"_s, u"Fecha:"_s);
    cbxturno = addShift(u"cbxturno"_s, u"Turno:"_s);
    resize(300, 130);
}

void DayChangeWindow::acceptChanges()
{
    DayChange::Outcome outcome;
    try {
        // A database error is shown and the window stays open; DayChange then has changed nothing.
        outcome = DayChange::apply(main().database(), main().context().local, dtpDesde->date(),
                                   cbxturno->shift(), main().IDU_Act);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // The switch covers every Outcome, so only Changed reaches the reread below.
    switch (outcome) {
    case DayChange::Outcome::NoShiftRow:
        Messages::error(this, u"El archivo de turno local no tiene su fila de turno: "
                              "no se puede cambiar el dia de trabajo."_s);
        return;
    case DayChange::Outcome::NoShift:
        Messages::warning(this, u"Tiene que especificar el Turno"_s);
        return;
    case DayChange::Outcome::EarlierDate:
        Messages::warning(this, u"La fecha seleccionada debe ser mayor a la fecha del sistema"_s);
        return;
    case DayChange::Outcome::SameDateAndShift:
        Messages::warning(this, u"La fecha y el turno seleccionado deben ser distintos a los del "
                                "sistema"_s);
        return;
    case DayChange::Outcome::Changed:
        break;
    }
    // The settings are reread only after both commits, so the main window picks up the new date
    // and shift.
    main().rereadSettings();
    closeWindow(this);
}

} // namespace quendra
