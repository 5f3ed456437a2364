#pragma once

#include "CashCountGrid.h"

#include <QPointer>

class QPushButton;

namespace quendra {

class CashCountEditor;

// "Mantenimiento - Cuadres de Turno": every count, valid and voided, to edit
// its counted amounts or print it again.
class CashCountList : public CashCountGrid
{
    Q_OBJECT
public:
    explicit CashCountList(SalesMainWindow &main);

    // A count is open in its window; the list waits, disabled, until it closes.
    bool countOpen() const { return !m_editor.isNull(); }
    CashCountEditor *editor() const;
    QPushButton *cmdEditar() const { return m_edit; }
    QPushButton *cmdImprimir() const { return m_print; }

public slots:
    void editCurrent();
    void printCurrent();

private:
    QPushButton *m_edit;
    QPushButton *m_print;
    QPointer<CashCountEditor> m_editor;
};

} // namespace quendra
