#pragma once

#include "KeypadLine.h"

#include <QWidget>

class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

namespace quendra {

// "Teclado en Pantalla - Comentarios": quantity and comments of the line the
// keypads fill. The window that owns the line saves it when accepted.
class KeypadLineEditor : public QWidget
{
    Q_OBJECT
public:
    // The sales editor refuses quantities of 0 or less, the table-service one below 1.
    enum class QuantityRule { Positive, AtLeastOne };

    struct Options
    {
        bool portionToggle = true; // "Porcion:"
        bool starterToggle = true; // "Entrada:"
        QuantityRule quantityRule = QuantityRule::Positive;
    };

    explicit KeypadLineEditor(Options options, QWidget *parent = nullptr);

    void setLine(const KeypadLine &line);
    // The line with what is typed in the window.
    KeypadLine line() const;
    void putProduct(const QVariant &id, const QString &name);
    void setStandardComment(const QVariant &id, const QString &name);

    QLineEdit *txtProducto() const { return m_product; }
    QDoubleSpinBox *txtCantidad() const { return m_quantity; }
    QLineEdit *txtComentario() const { return m_comment; }
    QLineEdit *txtComentario2() const { return m_standard; }
    QPushButton *cmdPorcion() const { return m_portion; }
    QPushButton *cmdEntrada() const { return m_starter; }
    QPushButton *cmdComentarios() const { return m_comments; }

signals:
    void accepted(const KeypadLine &line);
    void commentsRequested();
    void closed();

public slots:
    void acceptChanges();
    void cancelChanges();
    void togglePortion();
    void toggleStarter();
    void openComments();
    // The standard-comment keypad has closed, chosen or not.
    void commentsClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showToggles();

    Options m_options;
    KeypadLine m_line;
    QLineEdit *m_product;
    QDoubleSpinBox *m_quantity;
    QLineEdit *m_comment;
    QLineEdit *m_standard;
    QPushButton *m_portion;
    QPushButton *m_starter;
    QPushButton *m_comments;
};

} // namespace quendra
