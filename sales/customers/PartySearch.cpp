/*
 * A search window over an EditableList: a paged model lists every record by the given order, the
 * box finds one id through Options::find, and the grid moves to that id, loading the page around
 * it when it is not yet loaded. Selecting moves the owner list to the current id. Each action
 * first checks that the owner still exists and is not editing; m_owner is cleared when the owner
 * is destroyed. attach rewires the owner's search entry so that it opens at most one such window
 * at a time.
 */
#include "PartySearch.h"

#include "frame/DbError.h"
#include "frame/Messages.h"
#include "frame/widgets/PagedGrid.h"
#include "frame/widgets/PagedQueryModel.h"
#include "frame/widgets/WindowOpener.h"
#include "site/EditableList.h"
#include "site/FormFields.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace quendra {

PartySearch::PartySearch(EditableList *owner, Options options, QWidget *parent)
    : QWidget(parent), m_owner(owner), m_options(std::move(options)),
      m_model(new PagedQueryModel(this))
{
    setObjectName(m_options.objectName);
    setWindowTitle(m_options.caption);
    // With a mask the box is masked, and its text is read back through FormFields::maskedText.
    txtBuscar = m_options.mask.isEmpty() ? FormFields::text(this, u"txtBuscar"_s, 20)
                                         : FormFields::masked(this, u"txtBuscar"_s, m_options.mask);
    cmdBuscar = new QPushButton(u"&Buscar"_s, this);
    cmdBuscar->setObjectName(u"cmdBuscar"_s);
    cmdSeleccionar = new QPushButton(u"&Seleccionar"_s, this);
    cmdSeleccionar->setObjectName(u"cmdSeleccionar"_s);
    grdDatos = new QTableView(this);
    grdDatos->setObjectName(u"grdDatos"_s);
    setUpGrid(*grdDatos);
    auto *label = new QLabel(m_options.label, this);
    label->setBuddy(txtBuscar);
    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(txtBuscar, 0, 1);
    layout->addWidget(cmdBuscar, 0, 2);
    layout->addWidget(grdDatos, 1, 0, 1, 3);
    layout->addWidget(cmdSeleccionar, 2, 2);
    layout->setColumnStretch(1, 1);
    connect(cmdBuscar, &QPushButton::clicked, this, &PartySearch::runSearch);
    connect(txtBuscar, &QLineEdit::returnPressed, this, &PartySearch::runSearch);
    connect(cmdSeleccionar, &QPushButton::clicked, this, &PartySearch::selectCurrent);
    connect(grdDatos, &QTableView::doubleClicked, this, &PartySearch::selectCurrent);
    // The window may outlive the maintenance window for a moment.
    connect(owner, &QObject::destroyed, this, [this] { m_owner = nullptr; });

    // The trailing order columns keep paging stable, since the last one is unique.
    m_model->setStatement(m_owner->database(),
                          PageStatement(m_options.listSql, {}, m_options.orderColumns));
    new PagedGrid(grdDatos, m_model);
    try {
        // A failed first load is reported but the window still opens, with an empty grid.
        m_model->loadFirst();
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
    }
    showColumns(*grdDatos, *m_model, m_options.columns);
    showRow(0);
    resize(560, 460);
}

void PartySearch::attach(EditableList *owner, const std::function<Options()> &options)
{
    QAction *entry = owner->list()->searchEntry();
    // Drops the entry's earlier connections to the list, so that only the opener below answers it.
    QObject::disconnect(entry, &QAction::triggered, owner->list(), nullptr);
    // The QPointer lives in the mutable lambda: it becomes null when the window is deleted, so the
    // next trigger builds a new one.
    auto open = [owner, options, window = QPointer<PartySearch>()]() mutable {
        if (window) {
            window->activateWindow();
            return;
        }
        window = new PartySearch(owner, options());
        openTiedWindow(owner, nullptr, window);
    };
    QObject::connect(entry, &QAction::triggered, owner, open);
}

void PartySearch::showRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    int column = 0;
    // Skips hidden columns, so the current index lands on a shown cell and scrollTo has something
    // to show.
    while (column < m_model->columnCount() && grdDatos->isColumnHidden(column))
        ++column;
    grdDatos->setCurrentIndex(m_model->index(row, column));
    grdDatos->scrollTo(grdDatos->currentIndex());
}

int PartySearch::currentId() const
{
    const QModelIndex index = grdDatos->currentIndex();
    // The id comes from the key column of the model record, not from the shown cell.
    return index.isValid() ? m_model->record(index.row()).value(m_options.keyColumn).toInt() : 0;
}

bool PartySearch::moveTo(int id)
{
    try {
        // positionOf places the id in the whole ordered list; none means the id is not in the list
        // at all.
        const auto position = m_model->positionOf(m_options.keyColumn, id);
        if (!position)
            return false;
        // Uses a loaded row when there is one; otherwise the page around the position is loaded
        // and gives the row.
        int row = m_model->findRow(m_options.keyColumn, id);
        if (row < 0)
            row = m_model->loadAround(*position);
        showRow(row);
        return true;
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return false;
    }
}

void PartySearch::runSearch()
{
    if (!m_owner || m_owner->isEditing())
        return;
    const QString typed =
        m_options.mask.isEmpty() ? txtBuscar->text().trimmed() : FormFields::maskedText(txtBuscar);
    std::optional<int> found;
    try {
        found = m_options.find(m_owner->database(), typed);
    } catch (const DbError &e) {
        Messages::error(this, e.userText());
        return;
    }
    // Both "no id found" and "id not in the list" show the same notFound text.
    if (!found || !moveTo(*found))
        Messages::information(this, m_options.notFound);
}

void PartySearch::selectCurrent()
{
    if (!m_owner)
        return;
    if (m_owner->isEditing()) {
        Messages::information(this, u"En este momento no se puede realizar la Busqueda"_s);
        return;
    }
    // 0 means no current row, and then the list does not move.
    if (const int id = currentId())
        m_owner->list()->moveToKey(id);
}

} // namespace quendra
