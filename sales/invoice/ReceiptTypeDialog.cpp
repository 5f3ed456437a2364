/*
 * Asks which fiscal receipt type an order wants and reports the answer once, through closedWith,
 * when the window closes. The four type buttons record 1 to 4 and then close. Cancelar and the
 * window's own close leave the choice at 0. The widget deletes itself on close.
 */
#include "ReceiptTypeDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

ReceiptTypeDialog::ReceiptTypeDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TfrmMan_FAC4"_s);
    setWindowTitle(u"Facturacion - Tipo de Comprobante"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(u"Que tipo de Comprobante?"_s, this);
    question->setObjectName(u"lblPregunta"_s);
    layout->addWidget(question);
    const QList<QPair<QString, QString>> buttons = {
        {u"cmdConsumidorFinal"_s, u"&Consumidor Final"_s},
        {u"cmdCreditoFiscal"_s, u"C&redito Fiscal"_s},
        {u"cmdGubernamental"_s, u"&Gubernamental"_s},
        {u"cmdRegimenEspecial"_s, u"&Regimen Especial"_s}};
    for (int i = 0; i < buttons.size(); ++i) {
        auto *button = new QPushButton(buttons[i].second, this);
        button->setObjectName(buttons[i].first);
        button->setMinimumSize(260, 52);
        // Position plus one gives the type number; for example, the third button, Gubernamental,
        // reports 3.
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i + 1); });
        layout->addWidget(button);
    }
    // Leaves the type as it was, as closing the window does.
    auto *cancel = new QPushButton(u"Ca&ncelar"_s, this);
    cancel->setObjectName(u"cmdCancelar"_s);
    cancel->setMinimumSize(260, 52);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(cancel);
}

void ReceiptTypeDialog::choose(int receiptType)
{
    m_choice = receiptType;
    close();
}

void ReceiptTypeDialog::closeEvent(QCloseEvent *event)
{
    // The flag stops a second close event from emitting closedWith again.
    if (!m_reported) {
        m_reported = true;
        emit closedWith(m_choice);
    }
    event->accept();
}

} // namespace quendra
