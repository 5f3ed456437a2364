/*
 * Implements the window with a list on top and fields below: an inner MaintenanceList, a scrolling
 * field area, and five action buttons added to the list. m_editing separates two states. While
 * browsing, showCurrent reloads m_row from the current key into m_fields on every change of the
 * current row. While editing, the list is locked and m_row holds the row being edited. addNew and
 * editCurrent fill m_row and then call startEditing; saveChanges and cancelChanges end with
 * stopEditing and showCurrent.
 */
#include "EditableList.h"

#include "FieldChecks.h"
#include "RowDeletion.h"
#include "RowRefusal.h"
#include "frame/Db.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/Random.h"
#include "frame/widgets/WindowOpener.h"

#include <QAction>
#include <QCloseEvent>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// The change-stamp column: guarded when editing starts and renewed on every save.
const QString StampColumn = u"COD_EDM"_s;

MaintenanceList::Options innerList(MaintenanceList::Options options)
{
    // The window itself carries the form's name; the list is one of its parts.
    options.objectName = u"pnlLista"_s;
    return options;
}

} // namespace

EditableList::EditableList(MainWindowBase *main, Options options, QWidget *parent)
    : QWidget(parent), m_main(main), m_options(std::move(options)),
      m_list(new MaintenanceList(main->database(), innerList(m_options.list), this)),
      m_fieldArea(new QWidget(this)), m_row(m_options.table, m_options.list.keyColumn)
{
    setObjectName(m_options.list.objectName);
    setWindowTitle(m_options.list.caption);
    m_list->setMinimumHeight(180);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    // A long form scrolls rather than pushing its last fields off a small screen.
    auto *fieldScroll = new QScrollArea(this);
    fieldScroll->setWidgetResizable(true);
    fieldScroll->setFrameShape(QFrame::NoFrame);
    fieldScroll->setWidget(m_fieldArea);
    fieldScroll->setMinimumHeight(200);
    layout->addWidget(fieldScroll);

    // Each entry gives where to keep the button, its object name, its text, the offset passed to
    // addActionButton, and the slot it triggers.
    const QList<std::tuple<QPushButton **, QString, QString, int, void (EditableList::*)()>>
        buttons = {
            {&cmdAgregar, u"cmdAgregar"_s, u"&Agregar"_s, 413, &EditableList::addNew},
            {&cmdEditar, u"cmdEditar"_s, u"&Editar"_s, 332, &EditableList::editCurrent},
            {&cmdEliminar, u"cmdEliminar"_s, u"E&liminar"_s, 251, &EditableList::deleteCurrent},
            {&cmdGuardar, u"cmdGuardar"_s, u"&Guardar"_s, 170, &EditableList::saveChanges},
            {&cmdCancelar, u"cmdCancelar"_s, u"&Cancelar"_s, 89, &EditableList::cancelChanges},
        };
    for (const auto &[slot, name, text, offset, handler] : buttons) {
        *slot = m_list->addActionButton(name, text, offset);
        connect(*slot, &QPushButton::clicked, this, handler);
    }
    // The list's current row drives the fields below it.
    connect(m_list->grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &EditableList::showCurrent);
    // The window starts in browse state, with "&Guardar" disabled.
    lockList(false);
    resize(820, 620);
}

QSqlDatabase EditableList::database() const
{
    return m_main->database();
}

void EditableList::lockList(bool locked)
{
    m_list->grid()->setEnabled(!locked);
    m_list->searchEntry()->setEnabled(!locked);
    // The navigation buttons are found by name; any button that is missing is skipped.
    for (const char16_t *name : {u"cmdPrimero", u"cmdAnterior", u"cmdSiguiente", u"cmdUltimo"}) {
        if (auto *button = m_list->findChild<QPushButton *>(QString::fromUtf16(name)))
            button->setEnabled(!locked);
    }
    cmdAgregar->setEnabled(!locked);
    cmdEditar->setEnabled(!locked);
    cmdEliminar->setEnabled(!locked);
    // "&Cancelar" is never disabled here, because outside edit mode it closes the window.
    cmdGuardar->setEnabled(locked);
}

void EditableList::showCurrent()
{
    // While editing, a change of the current row does not overwrite the edited fields.
    if (m_editing)
        return;
    const QVariant key = m_list->currentKey();
    bool loaded = false;
    // A null or invalid key, as with an empty list, skips loading, and the fields are cleared
    // through an empty new row.
    if (key.isValid() && !key.isNull()) {
        try {
            loaded = m_row.load(database(), key);
        } catch (const DbError &e) {
            Messages::error(this, e.userText());
        }
    }
    if (!loaded)
        m_row.startNew({});
    m_fields.show(m_row);
    rowShown();
}

void EditableList::startEditing()
{
    m_editing = true;
    m_row.guardWith(StampColumn);
    m_fields.show(m_row);
    lockList(true);
    m_fields.setEditable(true);
    editStarted();
    // There may be no first field; the default returns null when the form has no txtNombre.
    if (QWidget *first = firstField())
        first->setFocus();
}

void EditableList::stopEditing(bool saved)
{
    m_editing = false;
    m_fields.setEditable(false);
    lockList(false);
    editEnded(saved);
}

void EditableList::addNew()
{
    if (m_editing)
        return;
    m_row.startNew(newRow());
    startEditing();
}

void EditableList::editCurrent()
{
    if (m_editing)
        return;
    if (m_list->rowCount() == 0) {
        Messages::information(this, m_options.nothingToEdit);
        return;
    }
    bool loaded = false;
    try {
        loaded = m_row.load(database(), m_list->currentKey());
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    if (!loaded) {
        // Another station removed it meanwhile.
        m_list->refresh();
        showCurrent();
        return;
    }
    startEditing();
}

void EditableList::saveChanges()
{
    if (!m_editing)
        return;
    // A copy, so a refused save leaves the edited row as it was.
    RecordBuffer attempt = m_row;
    m_fields.readInto(attempt);
    // checkRow may also change the copy, for example by stamping the user. A refusal keeps edit
    // mode open.
    if (!checkRow(attempt))
        return;
    // The completeness check runs after checkRow, so the window's own messages come first.
    if (const QString caption = m_fields.firstIncomplete(); !caption.isEmpty()) {
        Messages::error(this, FieldChecks::incomplete(caption));
        return;
    }
    // isNew is read before the save writes the row.
    const bool created = attempt.isNew();
    // The new stamp derives from the stamp the row had when it was loaded, not from any value read
    // from the fields.
    attempt.set(StampColumn, Random::changeStamp(attempt.original(StampColumn).toInt()));
    QVariant key;
    try {
        // A RowRefusal or DbError from save or afterWrite reaches no commit. Edit mode then stays
        // open and m_row is untouched.
        Transaction transaction(database());
        key = attempt.save(database());
        afterWrite(attempt, created);
        transaction.commit();
    } catch (const RowRefusal &r) {
        Messages::error(this, r.message());
        return;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    m_row = attempt;
    // stopEditing must come before the refresh. Otherwise the m_editing guard would ignore the
    // current-row change and showCurrent would not show the stored row.
    stopEditing(true);
    m_list->refresh(key);
    showCurrent();
    emit saved(key, created);
    // afterCommit runs with the fields already showing the stored row and listeners already told
    // through saved.
    afterCommit(key, created);
}

void EditableList::cancelChanges()
{
    // Outside edit mode, "&Cancelar" closes the window.
    if (!m_editing) {
        closeWindow(this);
        return;
    }
    stopEditing(false);
    showCurrent();
}

void EditableList::deleteCurrent()
{
    if (m_editing)
        return;
    if (m_list->rowCount() == 0) {
        Messages::information(this, m_options.nothingToDelete);
        return;
    }
    const QVariant key = m_list->currentKey();
    // The question's %1 takes the current row's questionColumn value. The two checks capture the
    // key read before any refresh.
    const RowDeletion deletion{
        m_options.table,
        m_options.list.keyColumn,
        key,
        m_options.deleteQuestion.arg(m_list->currentValue(m_options.questionColumn).toString()),
        [this, key] { return deleteRefusal(key); },
        [this, key] { deleteDependents(key); }};
    // The window changes only when run reports success.
    if (!deletion.run(this, database()))
        return;
    m_list->refresh();
    showCurrent();
}

QString EditableList::deleteRefusal(const QVariant &key)
{
    // With no references configured, a row can always be deleted.
    if (m_options.references.isEmpty())
        return {};
    return References::refusal(m_options.inUse,
                               References::usersOf(database(), m_options.references, key));
}

void EditableList::deleteDependents(const QVariant &key)
{
    // The key is the statement's only parameter.
    if (!m_options.dependentsSql.isEmpty())
        run(database(), m_options.dependentsSql, {key});
}

QWidget *EditableList::firstField() const
{
    return m_fieldArea->findChild<QWidget *>(u"txtNombre"_s);
}

void EditableList::closeEvent(QCloseEvent *event)
{
    // Closing during an edit drops the changes without asking.
    if (m_editing)
        stopEditing(false);
    QWidget::closeEvent(event);
}

} // namespace quendra
