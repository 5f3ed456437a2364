#pragma once

#include <QPushButton>

namespace quendra {

// A finger-sized button of the order-entry windows (the suite's style sheet
// sets the least size; layouts make them larger).
inline QPushButton *bigButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    return button;
}

} // namespace quendra
