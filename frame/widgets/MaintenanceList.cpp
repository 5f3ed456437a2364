/*
 * Places a read-only grid over a PagedQueryModel that holds only a window of rows in key order,
 * with navigation, close and right-anchored action buttons below it. Moving past the loaded rows,
 * jumping to a key and refreshing all read through the model, always via reload. reload catches
 * DbError, reports it and re-captions the grid when the column set changes. While an editor is
 * open the list is disabled. When the editor closes, the list refreshes onto the key it posted.
 */
#include "MaintenanceList.h"

#include "ButtonRow.h"

#include "PagedGrid.h"
#include "RecordEditor.h"
#include "SearchWindow.h"
#include "WindowOpener.h"
#include "frame/DbError.h"
#include "frame/Messages.h"

#include <QAction>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// Pixel sizes of the absolutely placed buttons; placeControls spaces navigation buttons
// NavigationWidth + 4 apart.
constexpr int NavigationWidth = 44;
constexpr int ActionWidth = 75;
constexpr int ButtonHeight = 40;
} // namespace

MaintenanceList::MaintenanceList(const QSqlDatabase &db, Options options, QWidget *parent)
    : QWidget(parent), m_db(db), m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    setWindowTitle(m_options.caption);
    // The resize rule fixes the button sizes; the suite's larger minimum would overlap them.
    setStyleSheet(u"QPushButton { min-width: 30px; padding: 2px 4px; }"_s);
    m_model = new PagedQueryModel(this);
    m_model->setStatement(
        m_db, PageStatement(m_options.selectSql, m_options.selectBinds, {m_options.keyColumn}));
    // Read failures the model hits on its own, outside reload, are shown as messages too.
    connect(m_model, &PagedQueryModel::fetchFailed, this, &MaintenanceList::reportText);
    m_grid = new QTableView(this);
    m_grid->setObjectName(m_options.gridName);
    setUpGrid(*m_grid);
    new PagedGrid(m_grid, m_model);

    m_searchEntry = new QAction(u"Buscar"_s, m_grid);
    m_searchEntry->setObjectName(u"Buscar1"_s);
    m_grid->addAction(m_searchEntry);
    // The only context-menu entry is "Buscar", shown on right-click over the grid.
    m_grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(m_searchEntry, &QAction::triggered, this, &MaintenanceList::openSearch);

    const QList<std::tuple<QString, QString, void (MaintenanceList::*)()>> navigation = {
        {u"cmdPrimero"_s, u"|<"_s, &MaintenanceList::moveFirst},
        {u"cmdAnterior"_s, u"<"_s, &MaintenanceList::movePrevious},
        {u"cmdSiguiente"_s, u">"_s, &MaintenanceList::moveNext},
        {u"cmdUltimo"_s, u">|"_s, &MaintenanceList::moveLast},
    };
    // Each navigation button calls its member function through the pointer in the table.
    for (const auto &[name, text, handler] : navigation) {
        QPushButton *button = addButton(name, text, NavigationWidth);
        connect(button, &QPushButton::clicked, this, handler);
        m_navigation.append(button);
    }
    // A finger closes the window here rather than at the title bar's small box.
    m_close = addButton(u"cmdCerrar"_s, u"Ce&rrar"_s, ActionWidth);
    connect(m_close, &QPushButton::clicked, this, [this] { closeWindowOf(this); });
    resize(640, 400);
    // Nothing is selected yet, so there is no current key to keep.
    refresh();
}

MaintenanceList::~MaintenanceList()
{
    // The QPointer is null once the search window has gone, so only an open one is closed.
    if (m_search)
        closeWindow(m_search);
}

QPushButton *MaintenanceList::addButton(const QString &objectName, const QString &text, int width)
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setMinimumSize(width, ButtonHeight);
    // These buttons sit outside any layout, so their size is set here and placeControls sets their
    // position.
    button->resize(width, ButtonHeight);
    return button;
}

QPushButton *MaintenanceList::addActionButton(const QString &objectName, const QString &text,
                                              int rightOffset)
{
    QPushButton *button = addButton(objectName, text, ActionWidth);
    m_actions.append({button, rightOffset});
    // Placed at once, so a button added after the window is shown appears in place.
    placeControls();
    return button;
}

void MaintenanceList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void MaintenanceList::placeControls()
{
    const int w = width();
    const int h = height();
    // Example: a 640 x 400 window gets a 331-pixel-high grid, with the buttons' tops at y = 337.
    m_grid->setGeometry(0, 0, w, std::max(0, h - GridBottomMargin));
    // Navigation buttons sit at x = 8, 56, 104 and 152; x ends at 200, so the close button goes to
    // 208.
    int x = 8;
    for (QPushButton *button : std::as_const(m_navigation)) {
        button->move(x, h - ButtonBottomOffset);
        x += NavigationWidth + 4;
    }
    m_close->move(x + 8, h - ButtonBottomOffset);
    // Action buttons are measured from the right edge, so they follow the window's width.
    placeRightAnchored(m_actions, w, h - ButtonBottomOffset);
}

int MaintenanceList::rowCount() const
{
    return m_model->rowCount();
}

int MaintenanceList::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

QVariant MaintenanceList::currentValue(const QString &column) const
{
    const int row = currentRow();
    if (row < 0)
        return {};
    return m_model->record(row).value(column);
}

QVariant MaintenanceList::currentKey() const
{
    return currentValue(m_options.keyColumn);
}

void MaintenanceList::moveToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The current cell goes to the first visible column, since a hidden column's cell would show
    // no focus.
    const QSqlRecord record = m_model->record();
    int column = 0;
    while (column < record.count() && m_grid->isColumnHidden(column))
        ++column;
    m_grid->setCurrentIndex(m_model->index(row, column));
    m_grid->scrollTo(m_grid->currentIndex());
}

bool MaintenanceList::reload(const std::function<void()> &read)
{
    // Captured before the read, so showColumns runs only when the read changed the column count,
    // such as on the first load.
    const int columns = m_model->columnCount();
    try {
        read();
    } catch (const DbError &e) {
        reportError(e);
        return false;
    }
    if (m_model->columnCount() != columns)
        showColumns(*m_grid, *m_model, m_options.columns);
    return true;
}

bool MaintenanceList::moveToKey(const QVariant &key)
{
    // An invalid or null key returns false without a query.
    if (!key.isValid() || key.isNull())
        return false;
    // Asked of the database even when the row is loaded: another station may
    // have removed it since.
    std::optional<QVariantList> position;
    if (!reload([&] { position = m_model->positionOf(m_options.keyColumn, key); }) || !position)
        return false;
    int row = m_model->findRow(m_options.keyColumn, key);
    // A row outside the loaded window makes the model load the rows around the key's position.
    if (row < 0 && !reload([&] { row = m_model->loadAround(*position); }))
        return false;
    moveToRow(row);
    return true;
}

void MaintenanceList::refresh(const QVariant &key)
{
    // An explicit key wins; otherwise the current row's key is kept.
    const QVariant keep = key.isValid() ? key : currentKey();
    // Taken before reloading, because the read replaces the loaded rows.
    const QVariantList here = m_model->positionAt(currentRow());
    int row = 0;
    const bool read = reload([&] {
        std::optional<QVariantList> position;
        if (keep.isValid() && !keep.isNull())
            position = m_model->positionOf(m_options.keyColumn, keep);
        // A row gone meanwhile leaves the list on the one that followed it.
        if (!position && !here.isEmpty())
            position = here;
        // With neither a key nor a previous position, the list starts from its first rows at row
        // 0.
        if (position)
            row = m_model->loadAround(*position);
        else
            m_model->loadFirst();
    });
    if (read)
        moveToRow(row);
}

void MaintenanceList::moveFirst()
{
    // When the model is already at the start, no query runs.
    if (!m_model->isAtStart() && !reload([this] { m_model->loadFirst(); }))
        return;
    moveToRow(0);
}

void MaintenanceList::movePrevious()
{
    const int row = currentRow();
    if (row > 0) {
        moveToRow(row - 1);
        return;
    }
    int added = 0;
    // fetchBefore's count of rows added makes added - 1 the row just above the old first one; 0
    // added gives -1, which moveToRow ignores.
    if (!m_model->isAtStart() && reload([&] { added = m_model->fetchBefore(); }))
        moveToRow(added - 1);
}

void MaintenanceList::moveNext()
{
    const int row = currentRow();
    // Stepping off the last loaded row fetches more first; at the end of the data, min keeps the
    // list on the last row.
    if (row + 1 >= rowCount() && !m_model->isAtEnd())
        reload([this] { m_model->fetchAfter(); });
    // An empty list gives row -1, which moveToRow ignores.
    moveToRow(std::min(rowCount() - 1, row + 1));
}

void MaintenanceList::moveLast()
{
    if (!m_model->isAtEnd() && !reload([this] { m_model->loadLast(); }))
        return;
    moveToRow(rowCount() - 1);
}

void MaintenanceList::openSearch()
{
    // Only one search window at a time; a second "Buscar" does nothing.
    if (m_search)
        return;
    m_search = new SearchWindow(this, m_options.searchName, m_options.searchCaption,
                                m_options.searchLabel);
    openTiedWindow(this, m_searchEntry, m_search);
}

void MaintenanceList::searchFor(qint64 key)
{
    // Refused while an editor is open, so the current row is not moved away from the row being
    // edited.
    if (isEditing()) {
        Messages::information(this, u"En este momento no se puede realizar la Busqueda"_s);
        return;
    }
    moveToKey(key);
}

void MaintenanceList::openEditor(RecordEditor *editor)
{
    m_editor = editor;
    // Cleared so an editor closed without posting refreshes onto the current key.
    m_keyAfterEdit = QVariant();
    setEnabled(false);
    connect(editor, &RecordEditor::posted, this,
            [this](const QVariant &key) { m_keyAfterEdit = key; });
    connect(editor, &RecordEditor::closed, this, &MaintenanceList::editorClosed);
    // Both notifications reach editorClosed; it clears m_editor, so a later call returns early.
    connect(editor, &QObject::destroyed, this, &MaintenanceList::editorClosed);
    openTiedWindow(this, nullptr, editor);
}

void MaintenanceList::openEditorOnCurrent(RecordEditor *editor,
                                          const std::function<void()> &startNew,
                                          const std::function<bool(const QVariant &)> &startEdit)
{
    // An empty list starts a new record. Otherwise startEdit gets the current key, and false drops
    // the editor and refreshes the list.
    const bool ready = rowCount() == 0 ? (startNew(), true) : startEdit(currentKey());
    if (!ready) {
        delete editor;
        refresh();
        return;
    }
    openEditor(editor);
}

void MaintenanceList::editorClosed()
{
    if (!m_editor)
        return;
    m_editor = nullptr;
    setEnabled(true);
    // Refreshes onto the posted key, or onto the current key when nothing was posted.
    refresh(m_keyAfterEdit);
}

void MaintenanceList::reportError(const DbError &error)
{
    reportText(error.userText());
}

void MaintenanceList::reportText(const QString &text)
{
    Messages::error(this, text);
}

} // namespace quendra
