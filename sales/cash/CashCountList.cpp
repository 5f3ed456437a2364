/*
 * The maintenance list of all counts: Editar opens the selected count in a CashCountEditor, and
 * Imprimir prints it again through CashCountReport. While an editor is open, the list keeps it in
 * a QPointer and stays disabled. The editor's closed signal enables the list again and refreshes
 * it back to the count that was selected. countOpen turns false once the QPointer goes null.
 */
#include "CashCountList.h"

#include "CashCountEditor.h"
#include "CashCountReport.h"
#include "SalesMainWindow.h"
#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/WindowOpener.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quendra {

// This list shows no MPG_CDE column, though the editor and the report both carry the payments
// amount.
CashCountList::CashCountList(SalesMainWindow &main)
    : CashCountGrid(main, {u"TfrmMan_CDE"_s,
                           u"Mantenimiento - Cuadres de Turno"_s,
                           u"TfrmBus_CDE"_s,
                           false,
                           {u"ID_CDE"_s, u"FCH_CDE"_s, u"TRN_CDE"_s, u"MTE_CDE"_s, u"MTT_CDE"_s}})
{
    setMinimumSize(539, 327);
    m_print = addActionButton(u"cmdImprimir"_s, u"&Imprimir"_s, 170);
    m_edit = addActionButton(u"cmdEditar"_s, u"&Editar"_s, 89);
    connect(m_edit, &QPushButton::clicked, this, &CashCountList::editCurrent);
    connect(m_print, &QPushButton::clicked, this, &CashCountList::printCurrent);
}

CashCountEditor *CashCountList::editor() const
{
    return m_editor;
}

void CashCountList::editCurrent()
{
    // Only one editor per list: a second Editar does nothing while the first is still open.
    if (countOpen())
        return;
    if (rowCount() == 0) {
        Messages::error(this, u"No hay Cuadres de Efectivo para EDITAR"_s);
        return;
    }
    CashCountEditor *editor = nullptr;
    try {
        editor = CashCountEditor::edit(main(), currentCount());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    if (!editor) {
        // Removed by another station meanwhile.
        refresh();
        return;
    }
    m_editor = editor;
    setEnabled(false);
    // The key is captured now because the selection may move before the editor closes;
    // refresh(key) selects this count again.
    const QVariant key = currentKey();
    connect(editor, &CashCountEditor::closed, this, [this, key] {
        setEnabled(true);
        refresh(key);
    });
    openTiedWindow(this, nullptr, editor);
}

void CashCountList::printCurrent()
{
    if (rowCount() == 0) {
        Messages::error(this, u"No hay Cuadres de Efectivo para IMPRIMIR"_s);
        return;
    }
    // The count id comes from the selected row's ID_CDE key.
    CashCountReport::print(main(), this, currentCount());
}

} // namespace quendra
