#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

// Lets closed child windows finish closing (they are deleted later).
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The live child window of that class, if any.
template <typename Window> Window *openWindow(QWidget *main)
{
    settle();
    return main->findChild<Window *>();
}
