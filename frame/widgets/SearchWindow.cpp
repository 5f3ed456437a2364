/*
 * Shows a number box and a search button that move a maintenance list to the row with that key. A
 * click or Enter released in the number box calls runSearch. runSearch asks the list to search for
 * the number while the list still exists.
 */
#include "SearchWindow.h"

#include "MaintenanceList.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace quendra {

SearchWindow::SearchWindow(MaintenanceList *list, const QString &objectName, const QString &caption,
                           const QString &label, QWidget *parent)
    : QWidget(parent), m_list(list)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QHBoxLayout(this);
    auto *text = new QLabel(label, this);
    m_number = new QSpinBox(this);
    m_number->setObjectName(u"speBuscar"_s);
    // Only keys from 1 to 999999999 can be searched.
    m_number->setRange(1, 999999999);
    m_number->setMinimumWidth(150);
    text->setBuddy(m_number);
    m_search = new QPushButton(u"&Buscar"_s, this);
    m_search->setObjectName(u"cmdBuscar"_s);
    layout->addWidget(text);
    layout->addWidget(m_number, 1);
    layout->addWidget(m_search);
    connect(m_search, &QPushButton::clicked, this, &SearchWindow::runSearch);
    m_number->installEventFilter(this);
    // The list may close first; the search has nothing left to move then.
    connect(list, &QObject::destroyed, this, [this] { m_list = nullptr; });
}

void SearchWindow::runSearch()
{
    if (m_list)
        m_list->searchFor(m_number->value());
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Reacts to the key's release, not its press.
    if (watched == m_number && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            runSearch();
    }
    // The key event continues to the number box as usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace quendra
