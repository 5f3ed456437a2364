#pragma once

#include "ShiftChange.h"

#include <QWidget>

class QLineEdit;
class QSqlQueryModel;
class QTableView;

namespace quendra {

class SalesMainWindow;

// "Mantenimiento - Cambio de Turno": the shifts to change to and the
// credentials of whoever authorises the change.
class ShiftChangeDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ShiftChangeDialog(SalesMainWindow &main);

    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QTableView *shiftGrid() const { return m_grid; }
    // The ID_TRN of the chosen row; 0 when none is chosen.
    int chosenShift() const;
    // Moves the grid to that shift; false when it is not listed.
    bool chooseShift(int shiftId);

public slots:
    void acceptChanges();
    void cancelChanges();

private:
    void loadChoices();
    void explain(const ShiftChange::Result &result);

    SalesMainWindow &m_main;
    ShiftChange m_change;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QTableView *m_grid;
    QSqlQueryModel *m_model;
};

} // namespace quendra
