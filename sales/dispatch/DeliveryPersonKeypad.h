#pragma once

#include <QSqlDatabase>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace quendra {

class Keypad;

// "Teclado en Pantalla - Delivery": the delivery persons on ten buttons a page
// (caption NDI_DVY; a person not offered in lists, APL_DVY 0, shows but cannot
// be chosen), "&Aceptar" and "&Cancelar". The window that opened it decides
// what accepting does; the keypad closes when that succeeds or is abandoned.
class DeliveryPersonKeypad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonsPerPage = 10;

    // Returns true when the keypad may close.
    using AcceptHandler = std::function<bool(int deliveryPerson)>;

    // `choiceRequired`: accepting with nobody chosen is refused with
    // "Tiene que especificar el Delivery" instead of accepting 0.
    DeliveryPersonKeypad(const QSqlDatabase &db, const QString &objectName, bool choiceRequired,
                         QWidget *parent = nullptr);

    // Reads the delivery persons; throws DbError.
    void load();
    void setAcceptHandler(AcceptHandler handler) { m_onAccept = std::move(handler); }

    Keypad *keypad() const { return m_keypad; }
    int chosen() const { return m_chosen; }
    QLabel *chosenLabel() const { return m_chosenLabel; }
    QPushButton *cmdAceptar() const { return m_accept; }
    QPushButton *cmdCancelar() const { return m_cancel; }

public slots:
    void choose(const QVariant &key);
    void acceptChoice();
    void cancel();

private:
    Keypad *m_keypad;
    QLabel *m_chosenLabel;
    QPushButton *m_accept;
    QPushButton *m_cancel;
    bool m_choiceRequired;
    int m_chosen = 0;
    AcceptHandler m_onAccept;
};

} // namespace quendra
