#pragma once

#include "AccountStore.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace quendra {

class OrderStation;

// "C&ambiar De Cuenta": a pending account moved onto a free one, each chosen
// on a picker of the table screen.
class AccountMoveDialog : public QWidget
{
    Q_OBJECT
public:
    explicit AccountMoveDialog(OrderStation *main);

    QLineEdit *originField() const { return m_originText; }
    QLineEdit *destinationField() const { return m_destinationText; }

public slots:
    void pickOrigin();
    void pickDestination();
    void setOrigin(const AccountKey &key, const QString &caption);
    void setDestination(const AccountKey &key, const QString &caption);
    void acceptChanges();

private:
    void pick(bool origin);

    OrderStation *m_main;
    QLineEdit *m_originText;
    QLineEdit *m_destinationText;
    std::optional<AccountRow> m_origin;
    std::optional<AccountRow> m_destination;
    QPointer<QWidget> m_picker;
};

} // namespace quendra
