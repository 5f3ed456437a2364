#pragma once

#include <QLineEdit>
#include <QPushButton>

namespace quendra {

// The read-only figures and the finger-sized buttons of the order screens.
inline QLineEdit *readOnlyField(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMinimumHeight(36);
    return edit;
}

inline QPushButton *touchButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(44);
    return button;
}

} // namespace quendra
