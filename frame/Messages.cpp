#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
Messages::Responder *g_responder = nullptr;
}

void Messages::setResponder(Responder *responder)
{
    g_responder = responder;
}

void Messages::information(QWidget *parent, const QString &text)
{
    show(parent, Kind::Information, text);
}
void Messages::warning(QWidget *parent, const QString &text)
{
    show(parent, Kind::Warning, text);
}
void Messages::error(QWidget *parent, const QString &text)
{
    show(parent, Kind::Error, text);
}
bool Messages::confirm(QWidget *parent, const QString &text)
{
    return show(parent, Kind::Confirmation, text);
}

bool Messages::show(QWidget *parent, Kind kind, const QString &text)
{
    if (g_responder)
        return g_responder->respond(kind, text);
    const QString title = QApplication::applicationDisplayName();
    switch (kind) {
    case Kind::Information:
        QMessageBox::information(parent, title, text);
        return true;
    case Kind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case Kind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case Kind::Confirmation:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    }
    return false;
}

} // namespace quendra
