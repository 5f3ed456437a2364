#include "LabelBuddies.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quendra {

namespace {

bool isField(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QAbstractItemView *>(w);
}

// The field an item holds: the widget itself, or the first field of a nested
// row (a quantity between its minus and plus).
QWidget *fieldOf(QLayoutItem *item)
{
    if (!item)
        return nullptr;
    if (QWidget *w = item->widget())
        return isField(w) ? w : nullptr;
    if (QLayout *inner = item->layout()) {
        for (int i = 0; i < inner->count(); ++i) {
            if (QWidget *w = fieldOf(inner->itemAt(i)))
                return w;
        }
    }
    return nullptr;
}

void pair(QLayoutItem *labelItem, QLayoutItem *fieldItem)
{
    auto *label = labelItem ? qobject_cast<QLabel *>(labelItem->widget()) : nullptr;
    if (!label || label->buddy())
        return;
    if (QWidget *field = fieldOf(fieldItem))
        label->setBuddy(field);
}

void pairGrid(QGridLayout *grid)
{
    for (int i = 0; i < grid->count(); ++i) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        pair(grid->itemAt(i), grid->itemAtPosition(row, column + columns));
    }
}

void pairForm(QFormLayout *form)
{
    for (int row = 0; row < form->rowCount(); ++row)
        pair(form->itemAt(row, QFormLayout::LabelRole), form->itemAt(row, QFormLayout::FieldRole));
}

// Beside it in a row; under it in a column, past the notes that go with it
// ("introduzca:" over "(De un Supervisor o Superior)" over the form).
void pairBox(QBoxLayout *box)
{
    const bool row =
        box->direction() == QBoxLayout::LeftToRight || box->direction() == QBoxLayout::RightToLeft;
    for (int i = 0; i + 1 < box->count(); ++i) {
        int next = i + 1;
        while (!row && next + 1 < box->count() && box->itemAt(next)->widget() &&
               qobject_cast<QLabel *>(box->itemAt(next)->widget()))
            ++next;
        pair(box->itemAt(i), box->itemAt(next));
    }
}

} // namespace

void attachLabelBuddies(QWidget *window)
{
    for (QLayout *layout : window->findChildren<QLayout *>()) {
        if (auto *grid = qobject_cast<QGridLayout *>(layout))
            pairGrid(grid);
        else if (auto *form = qobject_cast<QFormLayout *>(layout))
            pairForm(form);
        else if (auto *box = qobject_cast<QBoxLayout *>(layout))
            pairBox(box);
    }
}

} // namespace quendra
