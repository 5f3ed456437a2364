#pragma once

#include <QLabel>
#include <QVBoxLayout>

namespace quendra {

// The two lines at the head of a window that asks for a supervisor: what to
// type, and whose.
// Returns the request, whose field the caller makes its buddy.
inline QLabel *addSupervisorNotes(QVBoxLayout *layout, QWidget *parent, const QString &request)
{
    auto *note = new QLabel(request, parent);
    note->setObjectName(QStringLiteral("lblNota"));
    auto *rank = new QLabel(QStringLiteral("(De un Supervisor o Superior)"), parent);
    rank->setObjectName(QStringLiteral("lblNota2"));
    layout->addWidget(note);
    layout->addWidget(rank);
    return note;
}

} // namespace quendra
