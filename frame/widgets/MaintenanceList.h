#pragma once

#include "ModelQuery.h"
#include "PagedQueryModel.h"
#include "RecordEditor.h"
#include "SearchWindow.h"

#include <QPointer>
#include <QSqlDatabase>
#include <QVariant>
#include <QWidget>
#include <functional>

class QAction;
class QPushButton;
class QTableView;

namespace quendra {

// The maintenance list family: a read-only grid over one query, first /
// previous / next / last, the window's own action buttons, the "Buscar" pop-up
// with its search window, and the resize rule that places them. The grid holds
// a window of the rows in key order (PagedQueryModel): first, last, a search
// and a refresh go to their row through SQL, so a long table opens as fast as
// a short one.
class MaintenanceList : public QWidget
{
    Q_OBJECT
public:
    struct Options
    {
        QString objectName; // "TfrmMan_USR"
        QString caption;    // "Mantenimiento - Usuarios"
        QString gridName = QStringLiteral("grdDatos");
        QString selectSql; // the list's query; values bound from selectBinds
        QVariantList selectBinds;
        QString keyColumn;         // "ID_USR": unique, the order of the list
        QList<GridColumn> columns; // shown columns in order; others stay hidden
        QString searchName;        // "TfrmBus_USR"
        QString searchCaption;     // "Buscar - Usuario"
        QString searchLabel;       // "ID. Usuario:"
    };

    // The resize rule's distances from the bottom edge.
    static constexpr int GridBottomMargin = 69;
    static constexpr int ButtonBottomOffset = 63;

    MaintenanceList(const QSqlDatabase &db, Options options, QWidget *parent = nullptr);
    ~MaintenanceList() override;

    // An action button at window width - rightOffset, on the button row.
    QPushButton *addActionButton(const QString &objectName, const QString &text, int rightOffset);

    QSqlDatabase database() const { return m_db; }
    QTableView *grid() const { return m_grid; }
    PagedQueryModel *model() const { return m_model; }
    QAction *searchEntry() const { return m_searchEntry; }
    SearchWindow *searchWindow() const { return m_search; }

    // The rows loaded in the grid (all of them for a short list); 0 only when
    // the list has no rows.
    int rowCount() const;
    // The current row among the loaded rows.
    int currentRow() const;
    QVariant currentKey() const;
    QVariant currentValue(const QString &column) const;
    // Moves to the row with that key; false (and no move) when there is none.
    bool moveToKey(const QVariant &key);
    // Moves to a loaded row.
    void moveToRow(int row);
    // Re-reads the query, staying on the current key (or on `key` when given).
    void refresh(const QVariant &key = {});

    // While an editor over the list is open, its row counts as being edited:
    // the list is disabled and searches are refused.
    bool isEditing() const { return !m_editor.isNull(); }
    void openEditor(RecordEditor *editor);
    // Opens the editor on the current row, or on a new row when the list is
    // empty; a row another workstation removed meanwhile only refreshes the list.
    void openEditorOnCurrent(RecordEditor *editor, const std::function<void()> &startNew,
                             const std::function<bool(const QVariant &key)> &startEdit);
    RecordEditor *editor() const { return m_editor; }

public slots:
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    void openSearch();
    void searchFor(qint64 key);
    void placeControls();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *addButton(const QString &objectName, const QString &text, int width);
    void reportError(const class DbError &error);
    void reportText(const QString &text);
    void editorClosed();
    // Runs a read of the model: a failure shows its message and returns false;
    // the grid is re-captioned when the columns came anew.
    bool reload(const std::function<void()> &read);

    QSqlDatabase m_db;
    Options m_options;
    QTableView *m_grid;
    PagedQueryModel *m_model;
    QAction *m_searchEntry;
    QList<QPushButton *> m_navigation;
    QPushButton *m_close = nullptr;
    QList<QPair<QPushButton *, int>> m_actions;
    QPointer<SearchWindow> m_search;
    QPointer<RecordEditor> m_editor;
    QVariant m_keyAfterEdit;
};

} // namespace quendra
