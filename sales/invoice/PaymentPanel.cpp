/*
 * Builds and fills the payment side of an order screen. It lays out a grid of read-only figures
 * with writable cash and card fields, shortcut and currency buttons, card number and expiry
 * fields, and a comment box. The panel does no arithmetic. Typed payments, shortcuts, currency
 * choices and card typing go out as signals. The owning screen recomputes and calls show() with
 * the updated header. show() only copies values out of that header, so the panel keeps no figures
 * beyond what its fields display.
 */
#include "PaymentPanel.h"

#include "FormControls.h"
#include "frame/TypedAmount.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

PaymentPanel::PaymentPanel(QWidget *parent) : QGroupBox(parent)
{
    // The stylesheet matches fields by objectName, so renaming any of these five typed fields
    // drops it back to the lower height.
    QWidget *panel = this;
    // Figures are read, not touched: lower than the fields a finger types in.
    setStyleSheet(u"QLineEdit { min-height: 28px; } "
                  u"QLineEdit#txtPagoenEfectivo, QLineEdit#txtPagoconTarjeta, "
                  u"QLineEdit#txtParametro1, QLineEdit#txtNoTarjeta, QLineEdit#txtFchVenTarj "
                  u"{ min-height: 38px; }"_s);
    auto *form = new QGridLayout(panel);
    form->setVerticalSpacing(4);
    // Order matters because the index decides each entry's grid position below. txtParametro1 has
    // no caption here because setSurchargeCaption supplies it later.
    const QList<QPair<QString, QString>> rows = {{u"txtPagoenEfectivo"_s, u"Pago en efectivo:"_s},
                                                 {u"txtPagoconTarjeta"_s, u"Pago con tarjeta:"_s},
                                                 {u"txtSubTotal"_s, u"Sub-Total:"_s},
                                                 {u"txtDescuento"_s, u"Desc. %:"_s},
                                                 {u"txtParametro1"_s, QString()},
                                                 {u"txtITBIS2"_s, u"ITBIS:"_s},
                                                 {u"txtTotal"_s, u"Total:"_s},
                                                 {u"txtDevuelta"_s, u"Devuelta:"_s}};
    for (int i = 0; i < rows.size(); ++i) {
        const auto &[name, caption] = rows[i];
        QLineEdit *edit = readOnlyField(name, panel);
        edit->setAlignment(Qt::AlignRight);
        m_amounts.insert(name, edit);
        auto *label = new QLabel(caption, panel);
        if (name == u"txtParametro1"_s)
            m_surchargeLabel = label;
        // The card's own fields sit right under the payments.
        const int row = i < 2 ? 0 : i / 2 + 1;
        form->addWidget(label, row, (i % 2) * 2);
        form->addWidget(edit, row, (i % 2) * 2 + 1);
    }
    // With eight entries the last pair used row 4, so the second surcharge takes row 5. The
    // shortcut buttons then take row 6 and the comment row 7.
    int nextRow = int(rows.size()) / 2 + 1;
    // The second surcharge (a delivery charge, say) has a row of its own,
    // shown while the order carries one.
    QLineEdit *second = readOnlyField(u"txtParametro2"_s, panel);
    second->setAlignment(Qt::AlignRight);
    m_amounts.insert(u"txtParametro2"_s, second);
    m_secondSurchargeLabel = new QLabel(panel);
    form->addWidget(m_secondSurchargeLabel, nextRow, 0);
    form->addWidget(second, nextRow++, 1);
    // These two are made writable here; the other figures stay as readOnlyField left them, except
    // txtParametro1, whose state show() sets.
    for (const QString &name : {u"txtPagoenEfectivo"_s, u"txtPagoconTarjeta"_s}) {
        m_amounts[name]->setReadOnly(false);
        m_amounts[name]->setMaxLength(int(TypedAmount::MaxLength));
        // editingFinished is forwarded straight to the paymentEdited signal. The screen therefore
        // recomputes after Enter or a focus change, not on each keystroke.
        connect(m_amounts[name], &QLineEdit::editingFinished, this, &PaymentPanel::paymentEdited);
    }
    // txtParametro1 is wired like a payment, but whether it can be typed in is decided per order
    // by show().
    m_amounts[u"txtParametro1"_s]->setMaxLength(int(TypedAmount::MaxLength));
    connect(m_amounts[u"txtParametro1"_s], &QLineEdit::editingFinished, this,
            &PaymentPanel::paymentEdited);
    QFont big = m_amounts[u"txtTotal"_s]->font();
    big.setBold(true);
    // A font sized in points reports pixelSize -1, so exactly one branch scales by 1.4. For
    // example, 20 px becomes 28 px and 10 pt becomes 14 pt.
    if (big.pixelSize() > 0)
        big.setPixelSize(big.pixelSize() * 7 / 5);
    else
        big.setPointSizeF(big.pointSizeF() * 1.4);
    m_amounts[u"txtTotal"_s]->setFont(big);
    m_amounts[u"txtDevuelta"_s]->setFont(big);

    auto *pay = new QHBoxLayout;
    QPushButton *cash = touchButton(u"cmdCargarEfectivo"_s, u"Cargar a Efectivo"_s, this);
    QPushButton *card = touchButton(u"cmdCargarTarjeta"_s, u"Cargar a Tarjeta"_s, this);
    connect(cash, &QPushButton::clicked, this, &PaymentPanel::allInCash);
    connect(card, &QPushButton::clicked, this, &PaymentPanel::allByCard);
    for (QPushButton *b : {cash, card}) {
        b->setStyleSheet(u"QPushButton { padding: 4px 6px; }"_s);
        pay->addWidget(b);
    }
    // The currency buttons share the payment row rather than having a layout of their own.
    auto *currencies = pay;
    const QList<QPair<QString, QString>> money = {
        {u"cmdRD"_s, u"&RD$"_s}, {u"cmdUS"_s, u"&US$"_s}, {u"cmdEU"_s, u"&EU$"_s}};
    for (int i = 0; i < money.size(); ++i) {
        QPushButton *b = touchButton(money[i].first, money[i].second, this);
        // Short captions: the payment buttons beside them get the room.
        b->setStyleSheet(u"QPushButton { min-width: 44px; padding: 4px 6px; }"_s);
        // Currencies are reported by position starting at 1: RD$ is 1, US$ is 2 and EU$ is 3.
        connect(b, &QPushButton::clicked, this, [this, i] { emit currencyChosen(i + 1); });
        currencies->addWidget(b);
    }
    form->addLayout(pay, nextRow++, 0, 1, 4);
    m_cardNumber = new QLineEdit(panel);
    m_cardNumber->setObjectName(u"txtNoTarjeta"_s);
    // The underscore is the mask's blank character; cardNumber() and cardExpiry() turn blanks back
    // into spaces.
    m_cardNumber->setInputMask(u"9999-9999-9999-9999;_"_s);
    m_cardExpiry = new QLineEdit(panel);
    m_cardExpiry->setObjectName(u"txtFchVenTarj"_s);
    m_cardExpiry->setInputMask(u"99-99;_"_s);
    for (QLineEdit *edit : {m_cardNumber, m_cardExpiry}) {
        edit->setMinimumHeight(36);
        // textEdited fires only on user typing, not on setText, so the redraw in show() is never
        // reported as an edit.
        connect(edit, &QLineEdit::textEdited, this, &PaymentPanel::cardEdited);
    }
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(m_cardNumber, 3);
    cardRow->addWidget(new QLabel(u"Fch. Ven. Tarj.:"_s, panel));
    cardRow->addWidget(m_cardExpiry, 1);
    // Row 1, left empty by the figure loop, holds the card number and its expiry across columns 1
    // to 3.
    form->addWidget(new QLabel(u"No. de Tarjeta:"_s, panel), 1, 0);
    form->addLayout(cardRow, 1, 1, 1, 3);
    auto *comments = new QWidget(panel);
    comments->setObjectName(u"gbxQuejasCLT"_s);
    auto *commentRow = new QHBoxLayout(comments);
    commentRow->setContentsMargins(0, 0, 0, 0);
    m_commentLabel = new QLabel(u"Comentario:"_s, comments);
    commentRow->addWidget(m_commentLabel);
    m_comment = new QPlainTextEdit(comments);
    m_comment->setObjectName(u"memDescripcionRDQ"_s);
    m_comment->setMaximumHeight(40);
    commentRow->addWidget(m_comment, 1);
    form->addWidget(comments, nextRow, 0, 1, 4);
}

void PaymentPanel::setSurchargeCaption(const QString &caption)
{
    m_surchargeLabel->setText(caption);
}

void PaymentPanel::setSecondSurchargeCaption(const QString &caption)
{
    m_secondSurchargeLabel->setText(caption);
}

void PaymentPanel::showComplaints()
{
    m_commentLabel->setText(u"Quejas del Cliente:"_s);
    m_comment->setReadOnly(true);
}

QString PaymentPanel::cardNumber() const
{
    // displayText keeps the separators and blanks of the mask, so a half-typed number keeps its
    // full length. For example, "1234-5___-____-____" becomes "1234-5   -    -    ".
    return m_cardNumber->displayText().replace(u'_', u' ');
}

QString PaymentPanel::cardExpiry() const
{
    return m_cardExpiry->displayText().replace(u'_', u' ');
}

void PaymentPanel::show(const OrderHeader &account, bool surchargeEditable)
{
    const Totals &t = account.totals;
    // When editable, the field shows the party's own surcharge1 with two decimals for typing.
    // Otherwise it shows the computed surcharge1 from the totals.
    m_amounts[u"txtParametro1"_s]->setReadOnly(!surchargeEditable);
    m_amounts[u"txtSubTotal"_s]->setText(account.subTotal.toDisplayString());
    m_amounts[u"txtDescuento"_s]->setText(
        QString::number(account.discountPercent.toDouble(), 'f', 2));
    m_amounts[u"txtParametro1"_s]->setText(
        surchargeEditable ? QString::number(account.party.surcharge1.toDouble(), 'f', 2)
                          : t.surcharge1.toDisplayString());
    m_amounts[u"txtITBIS2"_s]->setText(t.tax.toDisplayString());
    // The second surcharge row is shown only while its computed amount differs from a default
    // Money.
    const bool second = t.surcharge2 != Money();
    m_amounts[u"txtParametro2"_s]->setText(t.surcharge2.toDisplayString());
    m_amounts[u"txtParametro2"_s]->setVisible(second);
    m_secondSurchargeLabel->setVisible(second);
    m_amounts[u"txtTotal"_s]->setText(t.total.toDisplayString());
    m_amounts[u"txtDevuelta"_s]->setText(t.change.toDisplayString());
    m_amounts[u"txtPagoenEfectivo"_s]->setText(account.cash.toDisplayString());
    m_amounts[u"txtPagoconTarjeta"_s]->setText(account.card.toDisplayString());
    // Redrawn only when the order holds something else, and an empty mask
    // takes typing from its first place.
    for (const auto &[edit, value] : {std::pair{m_cardNumber, account.cardNumber},
                                      std::pair{m_cardExpiry, account.cardExpiry}}) {
        // The comparison uses the same blanks-as-spaces form that cardNumber() returns. Equal
        // values skip setText, so a field being typed in keeps its cursor.
        if (edit->displayText().replace(u'_', u' ') == value)
            continue;
        edit->setText(value);
        // A field holding nothing but mask separators gets its cursor at the start, so typing
        // fills the first digit.
        if (!edit->hasAcceptableInput() && edit->text().trimmed().remove(u'-').isEmpty())
            edit->setCursorPosition(0);
    }
}

} // namespace quendra
