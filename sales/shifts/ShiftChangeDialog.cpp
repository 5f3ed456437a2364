/*
 * Builds the shift change window and hands its input to a ShiftChange. The grid lists every shift
 * except the current one. acceptChanges reads the chosen row, the two credential fields and
 * today's date. On success it tells the main window and closes; otherwise explain turns the
 * outcome into a message. A database error while loading or applying is shown, and the window
 * stays open.
 */
#include "ShiftChangeDialog.h"

#include "SalesMainWindow.h"
#include "frame/AcceptCancelRow.h"
#include "frame/Clock.h"
#include "frame/DbError.h"
#include "frame/EnterMovesOn.h"
#include "frame/LoginThrottle.h"
#include "frame/Messages.h"
#include "frame/UppercaseEdit.h"
#include "frame/widgets/ModelQuery.h"
#include "frame/widgets/WindowOpener.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

ShiftChangeDialog::ShiftChangeDialog(SalesMainWindow &main)
    : m_main(main), m_change(main.database(), main.context().local, LoginThrottle::thisStation()),
      m_model(new QSqlQueryModel(this))
{
    setObjectName(u"TfrmMan_CBTN"_s);
    setWindowTitle(u"Mantenimiento - Cambio de Turno"_s);

    auto *note = new QLabel(u"Usuario y Contraseña de quien autoriza el cambio"_s, this);
    note->setObjectName(u"lblNota"_s);
    auto *rank = new QLabel(u"(De un Supervisor o Superior)"_s, this);
    rank->setObjectName(u"lblNota2"_s);
    m_user = new QLineEdit(this);
    m_user->setObjectName(u"txtUsuario"_s);
    m_user->setMaxLength(20);
    forceUppercase(m_user);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"txtContrasena"_s);
    m_password->setMaxLength(20);
    m_password->setEchoMode(QLineEdit::Password);
    enterMovesOn(m_user, m_password);
    m_grid = new QTableView(this);
    m_grid->setObjectName(u"grdTurno"_s);
    setUpGrid(*m_grid);
    m_grid->setModel(m_model);

    auto *form = new QFormLayout;
    form->addRow(note, rank);
    form->addRow(u"Usuario:"_s, m_user);
    form->addRow(u"Contraseña:"_s, m_password);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(u"Cambiar al Turno:"_s, this));
    layout->addWidget(m_grid, 1);
    layout->addLayout(
        acceptCancelRow(this, &ShiftChangeDialog::acceptChanges, &ShiftChangeDialog::cancelChanges)
            .layout);
    // Loaded after the grid has its model, so the first row can be selected straight away.
    loadChoices();
    resize(460, 380);
    m_user->setFocus();
}

void ShiftChangeDialog::loadChoices()
{
    try {
        // The current shift is the bound parameter, so it is left out of the choices.
        loadModel(*m_model, m_main.database(), m_change.choicesSql(), {m_change.currentShift()});
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        // On failure the grid has no rows, so chosenShift gives 0 and accepting reports that there
        // is no shift to change to, once the count check passes.
        return;
    }
    // Every row is fetched, so rowCount and chooseShift cover the whole list and not just the
    // first batch the model loaded.
    fetchAll(*m_model);
    showColumns(*m_grid, *m_model, {{u"NOM_TRN"_s, u"Turno"_s}});
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

int ShiftChangeDialog::chosenShift() const
{
    const QModelIndex index = m_grid->currentIndex();
    // Only the row of the current index matters; its column does not.
    return index.isValid() ? m_model->record(index.row()).value(u"ID_TRN"_s).toInt() : 0;
}

bool ShiftChangeDialog::chooseShift(int shiftId)
{
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->record(row).value(u"ID_TRN"_s).toInt() == shiftId) {
            m_grid->selectRow(row);
            return true;
        }
    }
    return false;
}

void ShiftChangeDialog::acceptChanges()
{
    ShiftChange::Result result;
    try {
        // The chosen shift and the date are read at the moment of accepting; apply makes every
        // check itself, so nothing is validated here.
        result = m_change.apply({.shift = chosenShift(),
                                 .userName = m_user->text(),
                                 .password = m_password->text(),
                                 .today = Clock::today()});
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Any outcome but Changed keeps the window open with the typed credentials for another try.
    if (result.outcome != ShiftChange::Outcome::Changed) {
        explain(result);
        return;
    }
    // Only a change whose transactions were committed reaches this point.
    m_main.shiftChanged();
    closeWindow(this);
}

void ShiftChangeDialog::explain(const ShiftChange::Result &result)
{
    using O = ShiftChange::Outcome;
    switch (result.outcome) {
    case O::NotCounted:
        // NotCounted comes both from the first check and from the re-check under the locks, so
        // this message also covers a count voided in the meantime.
        Messages::error(this, u"No se ha hecho un Cuadre de Efectivo en el Turno Actual.\r\n"
                              "No puede cambiar de Turno."_s);
        break;
    case O::NoShiftChosen:
        Messages::information(this, u"No hay otro Turno al cual cambiar."_s);
        break;
    case O::NoUserName:
        Messages::information(this, u"Tiene que introducir un nombre de usuario"_s);
        break;
    case O::NoPassword:
        Messages::error(this, u"Tiene que introducir una Contrasena"_s);
        break;
    case O::Throttled:
        Messages::information(this, LoginThrottle::waitMessage(result.waitSeconds));
        break;
    case O::WrongCredentials:
        Messages::information(this, u"Nombre de Usuario Y/O Contraseña Incorrecto"_s);
        break;
    case O::UserDisabled:
        Messages::information(this, u"Este Usuario ha sido deshabilitado para usar el Sistema"_s);
        break;
    // acceptChanges never passes Changed here; it is listed so that the switch covers every
    // outcome.
    case O::Changed:
        break;
    }
}

void ShiftChangeDialog::cancelChanges()
{
    closeWindow(this);
}

} // namespace quendra
