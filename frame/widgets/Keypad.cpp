/*
 * Builds a grid of large buttons, fills them a page at a time from rows read by a query or handed
 * in as entries, and reports the key of a tapped row. load turns each record into an Entry and
 * setEntries stores the list and shows page 0. showPage passes each button its entry, or a filler,
 * to fillButton, which fits the caption to the button's width. m_keys runs parallel to m_buttons,
 * so a click by button number reads the key shown on that button. A resize refills the current
 * page so captions are refitted to the real widths.
 */
#include "Keypad.h"

#include "frame/Db.h"
#include "frame/Money.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {
// Caption type starts at this pixel size and shrinks one pixel at a time when a line is too wide.
constexpr int NormalTypePx = 15;
// The shrinking stops here even when the text still does not fit.
constexpr int SmallestTypePx = 11;
} // namespace

Keypad::Keypad(const QSqlDatabase &db, Options options, QWidget *parent)
    : QWidget(parent), m_db(db), m_options(std::move(options))
{
    setObjectName(m_options.objectName);
    setWindowTitle(m_options.caption);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // At least one button and one column, so the page arithmetic and i % columns never divide by
    // zero.
    const int buttons = std::max(1, m_options.buttons);
    const int columns = std::max(1, m_options.columns);
    for (int i = 0; i < buttons; ++i) {
        auto *button = new QPushButton(m_options.emptyCaption, this);
        button->setObjectName(u"cmdProducto%1"_s.arg(i + 1));
        button->setMinimumSize(m_options.buttonWidth, 72);
        // A long word needs the whole width of its button.
        button->setStyleSheet(
            u"QPushButton { padding: 2px 4px; font-size: %1px; }"_s.arg(NormalTypePx));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The lambda passes a 1-based number, matching the cmdProducto names and button(number).
        connect(button, &QPushButton::clicked, this, [this, i] { click(i + 1); });
        // Row-major placement: with 6 columns, index 7 goes to row 1, column 1.
        grid->addWidget(button, i / columns, i % columns);
        m_buttons.append(button);
        // Key 0 marks an unfilled button, which asig_producto ignores.
        m_keys.append(QVariant(0));
    }
    layout->addLayout(grid, 1);
    auto *bottom = new QHBoxLayout;
    m_previous = new QPushButton(u"<< &Anterior"_s, this);
    m_previous->setObjectName(u"cmdPaginaAnterior"_s);
    m_next = new QPushButton(u"S&iguiente >>"_s, this);
    m_next->setObjectName(u"cmdPaginaSiguiente"_s);
    m_close = new QPushButton(m_options.closeText, this);
    m_close->setObjectName(m_options.closeName);
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);
    bottom->addStretch(1);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    connect(m_previous, &QPushButton::clicked, this, &Keypad::previousPage);
    connect(m_next, &QPushButton::clicked, this, &Keypad::nextPage);
    connect(m_close, &QPushButton::clicked, this, &Keypad::closeRequested);
    // With no entries yet, this shows one page of empty buttons and hides the paging buttons.
    showPage(0);
}

void Keypad::load(const QString &sql, const QVariantList &binds)
{
    QList<Entry> entries;
    QSqlQuery query = run(m_db, sql, binds);
    while (query.next()) {
        const QSqlRecord r = query.record();
        Entry entry;
        entry.caption = r.value(m_options.captionColumn).toString();
        entry.key = r.value(m_options.keyColumn);
        if (!m_options.priceColumn.isEmpty())
            entry.price = Money::fromVariant(r.value(m_options.priceColumn)).toDisplayString();
        // Without a flag column every row counts as flagged, so its button is both enabled and
        // shown.
        entry.flag = m_options.flagColumn.isEmpty() || r.value(m_options.flagColumn).toInt() != 0;
        entries.append(entry);
    }
    // If run throws, this is never reached and the entries already shown stay as they were.
    setEntries(std::move(entries));
}

void Keypad::setEntries(QList<Entry> entries)
{
    m_entries = std::move(entries);
    showPage(0);
}

int Keypad::pageCount() const
{
    const int perPage = buttonCount();
    // Ceiling division: 31 entries at 30 per page give (31 + 29) / 30 = 2 pages; no entries give
    // 0, raised to 1.
    return std::max<int>(1, int((m_entries.size() + perPage - 1) / perPage));
}

void Keypad::showPage(int page)
{
    // Clamping makes nextPage on the last page and previousPage on the first simply redraw the
    // same page.
    m_page = std::clamp(page, 0, pageCount() - 1);
    const int first = m_page * buttonCount();
    for (int i = 0; i < buttonCount(); ++i) {
        const int row = first + i;
        // Rows past the end repeat the last entry under RepeatLast, so those buttons carry its key
        // too; otherwise they are blanked.
        if (row < m_entries.size())
            fillButton(i, &m_entries.at(row));
        else if (m_options.filler == Filler::RepeatLast && !m_entries.isEmpty())
            fillButton(i, &m_entries.constLast());
        else
            fillButton(i, nullptr);
    }
    const bool paged = pageCount() > 1;
    m_previous->setVisible(paged);
    m_next->setVisible(paged);
    m_previous->setEnabled(m_page > 0);
    // Example: 2 pages on page 1 disables "Siguiente" and enables "Anterior".
    m_next->setEnabled(m_page + 1 < pageCount());
}

namespace {

// A long name breaks at the space nearest its middle instead of being cut at
// both ends: the buttons are wide enough for a word, rarely for two.
QString twoLineCaption(const QString &caption, const QPushButton &button)
{
    // Before the first layout width() can be small, so the minimum width stands in; 12 px allow
    // for padding.
    const int room = std::max(button.width(), button.minimumWidth()) - 12;
    if (button.fontMetrics().horizontalAdvance(caption) <= room || !caption.contains(u' '))
        return caption;
    const qsizetype middle = caption.size() / 2;
    qsizetype best = -1;
    // Picks the space nearest the middle, the earlier on a tie. "SOPA DE POLLO" has 13 characters,
    // so middle is 6; the spaces sit at 4 and 7, and 7 wins, giving "SOPA DE" over "POLLO".
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == u' ' && (best < 0 || qAbs(i - middle) < qAbs(best - middle)))
            best = i;
    }
    QString wrapped = caption;
    wrapped[best] = u'\n';
    return wrapped;
}

// A word longer than its button (a long name on a small screen) is set in
// smaller type rather than losing its ends.
void fitCaptionType(QPushButton &button, const QString &text)
{
    const int room = std::max(button.width(), button.minimumWidth()) - 10;
    QFont font = button.font();
    int size = NormalTypePx;
    for (; size > SmallestTypePx; --size) {
        font.setPixelSize(size);
        const QFontMetrics metrics(font);
        int widest = 0;
        // Each line is measured on its own, the price line included, and the widest decides.
        for (const QString &line : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room)
            break;
    }
    const QString sheet = u"QPushButton { padding: 2px 4px; font-size: %1px; }"_s.arg(size);
    // Setting the sheet only when it changes avoids restyling every button on each resize.
    if (button.styleSheet() != sheet)
        button.setStyleSheet(sheet);
}

} // namespace

void Keypad::fillButton(int index, const Entry *entry)
{
    QPushButton *button = m_buttons.at(index);
    // An empty button is disabled but visible under FlagEffect::Enable, and enabled but hidden
    // under FlagEffect::Show.
    if (!entry) {
        button->setText(m_options.emptyCaption);
        m_keys[index] = QVariant(0);
        button->setEnabled(m_options.flagEffect == FlagEffect::Show);
        button->setVisible(m_options.flagEffect == FlagEffect::Enable);
        return;
    }
    const QString caption = twoLineCaption(entry->caption, *button);
    const QString text = entry->price.isEmpty() ? caption : caption + u'\n' + entry->price;
    fitCaptionType(*button, text);
    button->setText(text);
    m_keys[index] = entry->key;
    // Under Enable an unflagged row shows a greyed button; under Show it is hidden but left
    // enabled.
    if (m_options.flagEffect == FlagEffect::Enable) {
        button->setEnabled(entry->flag);
        button->setVisible(true);
    } else {
        button->setEnabled(true);
        button->setVisible(entry->flag);
    }
}

void Keypad::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The base handler runs first so the buttons' new widths are known before captions are
    // refitted.
    showPage(m_page);
}

void Keypad::nextPage()
{
    showPage(m_page + 1);
}

void Keypad::previousPage()
{
    showPage(m_page - 1);
}

void Keypad::click(int number)
{
    QPushButton *button = m_buttons.at(number - 1);
    // A disabled or hidden button is ignored even when click is called directly rather than by a
    // tap.
    if (!button->isEnabled() || !button->isVisibleTo(this))
        return;
    asig_producto(m_keys.at(number - 1));
}

void Keypad::asig_producto(const QVariant &key)
{
    // Any key that converts to integer 0, including non-numeric text, is dropped, so unfilled
    // buttons emit nothing.
    if (key.isNull() || key.toLongLong() == 0)
        return;
    emit chosen(key);
}

} // namespace quendra
