#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

namespace quendra {

// The small "Inicio" window shown while a program connects and opens its data.
class ProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressWindow(int maximum, QWidget *parent = nullptr);

    QLabel *lblProgreso() const { return m_label; }
    QProgressBar *ggeProgreso() const { return m_gauge; }

public slots:
    void Progreso();

private:
    QLabel *m_label;
    QProgressBar *m_gauge;
};

// The label text after the gauge reached value v (later rules override earlier ones).
QString progressText(int value, const QString &current);

} // namespace quendra
