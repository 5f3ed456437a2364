#pragma once

#include "invoicing/OrderHeader.h"

#include <QGroupBox>
#include <QHash>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace quendra {

// The payment and totals of an order: what was paid in cash and by card, the
// figures computed from the lines, the payment shortcuts, the currency and
// the order's comment. The screen it sits on does the computing.
class PaymentPanel : public QGroupBox
{
    Q_OBJECT
public:
    explicit PaymentPanel(QWidget *parent);

    // By objectName: txtPagoenEfectivo, txtTotal, ...
    QLineEdit *amount(const QString &name) const { return m_amounts.value(name); }
    QPlainTextEdit *comment() const { return m_comment; }

    void setSurchargeCaption(const QString &caption);
    void setSecondSurchargeCaption(const QString &caption);
    // The comment box becomes the customer's complaints (delivery screens).
    void showComplaints();
    QString cardNumber() const;
    QString cardExpiry() const;
    void show(const invoicing::OrderHeader &account, bool surchargeEditable);

signals:
    void paymentEdited();
    void allInCash();
    void allByCard();
    void currencyChosen(int currency);
    // The card number or its expiry was typed: the order keeps it, so a
    // redraw of the figures never wipes it.
    void cardEdited();

private:
    QHash<QString, QLineEdit *> m_amounts;
    QLabel *m_surchargeLabel = nullptr;
    QLabel *m_secondSurchargeLabel = nullptr;
    QLabel *m_commentLabel = nullptr;
    QLineEdit *m_cardNumber = nullptr;
    QLineEdit *m_cardExpiry = nullptr;
    QPlainTextEdit *m_comment = nullptr;
};

} // namespace quendra
