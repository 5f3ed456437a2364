/*
 * Builds the shared frame of the day-operation forms: a form layout whose rows subclasses add with
 * addDate and addShift, above an accept and cancel row. Accept calls the pure virtual
 * acceptChanges, so each subclass's own handler runs; cancel only closes the window. The fields
 * read the main window's working date and database through the stored reference, so that window
 * must outlive the form.
 */
#include "DayFormWindow.h"

#include "SalesMainWindow.h"
#include "ShiftPicker.h"
#include "frame/AcceptCancelRow.h"
#include "frame/widgets/WindowOpener.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

DayFormWindow::DayFormWindow(SalesMainWindow &main, const QString &objectName,
                             const QString &caption, QWidget *parent)
    : QWidget(parent), m_main(main)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_form = new QFormLayout;
    // The frame gives child windows room; the fields keep a readable width.
    m_form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(m_form);
    layout->addStretch(1);
    // Both buttons come from the shared row helper; only the accept button's text and default flag
    // are set here.
    const AcceptCancelRow buttons = makeAcceptCancelRow(this);
    m_accept = buttons.accept;
    m_accept->setText(u"Aceptar"_s);
    m_accept->setDefault(true);
    m_cancel = buttons.cancel;
    // Connecting to the virtual slot makes the click run the subclass's override.
    connect(m_accept, &QPushButton::clicked, this, &DayFormWindow::acceptChanges);
    connect(m_cancel, &QPushButton::clicked, this, &DayFormWindow::cancelChanges);
    layout->addLayout(buttons.layout);
}

QDateEdit *DayFormWindow::addDate(const QString &objectName, const QString &label)
{
    // Starts at the date of the workstation's shift as it stands when the field is added.
    auto *edit = new QDateEdit(m_main.workstationShift().date, this);
    edit->setObjectName(objectName);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(u"dd/MM/yyyy"_s);
    edit->setMinimumWidth(160);
    m_form->addRow(label, edit);
    return edit;
}

ShiftPicker *DayFormWindow::addShift(const QString &objectName, const QString &label)
{
    auto *picker = new ShiftPicker(m_main.database(), objectName, this);
    picker->setMinimumWidth(240);
    m_form->addRow(label, picker);
    return picker;
}

void DayFormWindow::cancelChanges()
{
    closeWindow(this);
}

} // namespace quendra
