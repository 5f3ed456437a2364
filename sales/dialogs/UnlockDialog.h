#pragma once

#include "keypad/OrderEntryContext.h"

#include <QDialog>
#include <optional>

class QLineEdit;

namespace quendra {

// "Desbloqueo": a supervisor's master key, typed on a number pad, lifts the
// pre-bill and kitchen-ticket locks of a table account.
class UnlockDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UnlockDialog(const OrderEntryContext &context, QWidget *parent = nullptr);

    QLineEdit *txtClave() const { return m_key; }
    // The account's change stamp after the unlock; empty until then.
    std::optional<int> newChangeStamp() const { return m_newStamp; }

    static QString logText(Money accountTotal);

public slots:
    void typeDigits(const QString &digits);
    void deleteLast();
    void acceptKey();

private:
    OrderEntryContext m_context;
    QLineEdit *m_key;
    std::optional<int> m_newStamp;
};

} // namespace quendra
