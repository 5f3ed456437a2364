#include "Messages.h"

#include "ModalGuard.h"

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
    // On the heap and guarded: the window it belongs to may close or be destroyed
    // while it waits (a timer, a logout), and a box on the stack would then be
    // freed twice.
    auto *box = new QMessageBox(parent);
    box->setWindowTitle(QApplication::applicationDisplayName());
    box->setText(text);
    // Its own rule: a window's compact style must not shrink the answer buttons.
    box->setStyleSheet(u"QPushButton { min-width: 110px; min-height: 44px; }"_s);
    switch (kind) {
    case Kind::Information:
        box->setIcon(QMessageBox::Information);
        break;
    case Kind::Warning:
        box->setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box->setIcon(QMessageBox::Critical);
        break;
    case Kind::Confirmation:
        box->setIcon(QMessageBox::Question);
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::No);
        break;
    }
    const int answer = ModalGuard::exec(box);
    // A box ended by its window closing answers No.
    return kind != Kind::Confirmation || answer == QMessageBox::Yes;
}

} // namespace quendra
