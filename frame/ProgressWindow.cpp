/*
 * Shows a frameless, always-on-top dialog centred on the primary screen, with a label and a gauge
 * running from 0 to the given maximum. Each Progreso call moves the gauge up to eleven steps and
 * lets progressText pick the label's dots from each new value.
 */
#include "ProgressWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

QString progressText(int value, const QString &current)
{
    QString text = current;
    // Later rules win: at 6 the text has two dots, at 30 it has three, and at 7 the current text
    // stays.
    if (value % 2 == 0)
        text = u"Cargando Sistema."_s;
    if (value % 3 == 0)
        text = u"Cargando Sistema.."_s;
    if (value % 5 == 0)
        text = u"Cargando Sistema..."_s;
    return text;
}

ProgressWindow::ProgressWindow(int maximum, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Dialog)
{
    setObjectName(u"TfrmInc_SIS"_s);
    setWindowTitle(u"Inicio"_s);
    // Closing deletes the window, so pointers to it or to its children must not be used after
    // close.
    setAttribute(Qt::WA_DeleteOnClose);
    m_label = new QLabel(u"Cargando Sistema"_s, this);
    m_label->setObjectName(u"lblProgreso"_s);
    m_label->setAlignment(Qt::AlignCenter);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(u"ggeProgreso"_s);
    m_gauge->setRange(0, maximum);
    m_gauge->setValue(0);
    m_gauge->setTextVisible(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_gauge);
    setFixedSize(360, 90);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ProgressWindow::Progreso()
{
    for (int i = 0; i < 11; ++i) {
        // Capped at the maximum, so extra calls leave a full gauge.
        m_gauge->setValue(std::min(m_gauge->value() + 1, m_gauge->maximum()));
        m_label->setText(progressText(m_gauge->value(), m_label->text()));
        // repaint paints at once instead of waiting for the event loop.
        m_label->repaint();
    }
}

} // namespace quendra
