/*
 * Builds the "Productos - Opciones" chooser and records which button closed it. "&Normal" and
 * "&Generico" each set the choice and accept the dialog. "&Cancelar" rejects it and leaves the
 * choice at None, so a caller reading choice() after a rejected dialog gets None.
 */
#include "ProductOptionsDialog.h"

#include "keypad/TouchButton.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

ProductOptionsDialog::ProductOptionsDialog(const QString &objectName, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(u"Productos - Opciones"_s);
    auto *layout = new QHBoxLayout(this);
    QPushButton *normal = bigButton(u"cmdNormal"_s, u"&Normal"_s, this);
    QPushButton *generic = bigButton(u"cmdGenerico"_s, u"&Generico"_s, this);
    // The two choice buttons grow to fill the row's height and its spare width.
    for (QPushButton *b : {normal, generic}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(b);
    }
    resize(520, 180);
    connect(normal, &QPushButton::clicked, this, &ProductOptionsDialog::chooseNormal);
    connect(generic, &QPushButton::clicked, this, &ProductOptionsDialog::chooseGeneric);
    // Neither: nothing is added.
    QPushButton *cancel = bigButton(u"cmdCancelar"_s, u"&Cancelar"_s, this);
    layout->addWidget(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ProductOptionsDialog::chooseNormal()
{
    m_choice = Choice::Normal;
    accept();
}

void ProductOptionsDialog::chooseGeneric()
{
    m_choice = Choice::Generic;
    accept();
}

} // namespace quendra
