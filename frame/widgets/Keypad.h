#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QVariant>
#include <QWidget>

class QPushButton;

namespace quendra {

// The on-screen keypad family: 30 large buttons filled from a query (caption,
// key and shown-flag columns), 30 rows per page; a click passes the row's key
// to asig_producto. The sales and table-service keypads differ only in the
// options below.
class Keypad : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ButtonCount = 30;
    static constexpr int Columns = 6;

    // What a row's shown flag does to its button.
    enum class FlagEffect { Enable, Show };
    // What the buttons after the last row show.
    enum class Filler { RepeatLast, Blank };

    struct Options
    {
        QString objectName;
        QString caption;
        QString captionColumn;
        QString keyColumn;
        QString flagColumn;
        // An amount shown on a line of its own under the caption (a price).
        QString priceColumn;
        FlagEffect flagEffect = FlagEffect::Enable;
        Filler filler = Filler::RepeatLast;
        QString emptyCaption = QStringLiteral("Producto");
        QString closeName = QStringLiteral("cmdRegresar");
        QString closeText = QStringLiteral("&Regresar / Cerrar");
        // Buttons per page and per row: a keypad of few, wide buttons pages sooner.
        int buttons = ButtonCount;
        int columns = Columns;
        // A keypad beside other controls takes narrower buttons on a small screen.
        int buttonWidth = 120;
    };

    struct Entry
    {
        QString caption;
        QVariant key;
        QString price;
        bool flag = true;
    };

    Keypad(const QSqlDatabase &db, Options options, QWidget *parent = nullptr);

    // Runs the keypad's query and shows its first page (gen_comandos). Throws DbError.
    void load(const QString &sql, const QVariantList &binds = {});
    void setEntries(QList<Entry> entries);

    const QList<Entry> &entries() const { return m_entries; }
    int page() const { return m_page; }
    int pageCount() const;
    int buttonCount() const { return int(m_buttons.size()); }
    // Buttons are numbered 1 to 30 as cmdProducto1 ... cmdProducto30.
    QPushButton *button(int number) const { return m_buttons.at(number - 1); }
    QVariant keyOf(int number) const { return m_keys.at(number - 1); }
    QPushButton *cmdCerrar() const { return m_close; }
    QPushButton *cmdPaginaAnterior() const { return m_previous; }
    QPushButton *cmdPaginaSiguiente() const { return m_next; }
    QSqlDatabase database() const { return m_db; }

signals:
    void chosen(const QVariant &key);
    void closeRequested();

public slots:
    void nextPage();
    void previousPage();
    void click(int number);
    // A key of 0 (an unfilled button) does nothing; others are reported.
    virtual void asig_producto(const QVariant &key);

protected:
    // Captions are fitted to the buttons' widths, known once laid out.
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPage(int page);
    void fillButton(int index, const Entry *entry);

    QSqlDatabase m_db;
    Options m_options;
    QList<Entry> m_entries;
    QList<QPushButton *> m_buttons;
    QList<QVariant> m_keys;
    QPushButton *m_previous;
    QPushButton *m_next;
    QPushButton *m_close;
    int m_page = 0;
};

} // namespace quendra
