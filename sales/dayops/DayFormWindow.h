#pragma once

#include <QWidget>

class QDateEdit;
class QFormLayout;
class QPushButton;

namespace quendra {

class SalesMainWindow;
class ShiftPicker;

// The small forms of the day operations: dates and shifts above "Aceptar"
// and "&Cancelar". Dates open at the workstation's working date, shift lists
// at the first shift.
class DayFormWindow : public QWidget
{
    Q_OBJECT
public:
    DayFormWindow(SalesMainWindow &main, const QString &objectName, const QString &caption,
                  QWidget *parent = nullptr);

    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

public slots:
    virtual void acceptChanges() = 0;
    void cancelChanges();

protected:
    QDateEdit *addDate(const QString &objectName, const QString &label);
    // Throws DbError.
    ShiftPicker *addShift(const QString &objectName, const QString &label);
    SalesMainWindow &main() const { return m_main; }

private:
    SalesMainWindow &m_main;
    QFormLayout *m_form;
    QPushButton *m_accept;
    QPushButton *m_cancel;
};

} // namespace quendra
