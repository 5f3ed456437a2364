/*
 * Checks a window's widget tree for what a finger on a small screen cannot use, and checks whether
 * the window offers a close button. misfits walks the window and all its descendants. It skips
 * hidden widgets, other top-level windows, controls reachable by scrolling and inner parts of
 * composite controls. It clips each remaining widget against the given area and its ancestors,
 * then tests its height, its text width and its caption buddy. Each finding is a readable line
 * that names the widget through describe.
 */
#include "FitCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The widget's own rectangle in global coordinates, its top-left mapped to the screen with its
// size, so that rectangles of parents and children can be compared.
QRect globalRect(const QWidget *w)
{
    return {w->mapToGlobal(QPoint(0, 0)), w->size()};
}

// Gives the class name, then the object name, then any button or label text in quotes with line
// breaks shown as '/'. Label text is cut to 40 characters; button text is not.
QString describe(const QWidget *w)
{
    QString name = w->objectName();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && !b->text().isEmpty())
        name += u" \""_s + QString(b->text()).replace(u'\n', u'/') + u'"';
    else if (const auto *l = qobject_cast<const QLabel *>(w); l && !l->text().isEmpty())
        name += u" \""_s + l->text().left(40).replace(u'\n', u'/') + u'"';
    return QString::fromLatin1(w->metaObject()->className()) + u' ' + name;
}

// Scrolling reaches what lies in a scroll area's viewport (but not in the MDI
// area's, whose windows must fit it as they are).
bool scrolledInto(const QWidget *w, const QWidget *window)
{
    // Walks ancestors up to, but not including, the window. Any ancestor that is the viewport of a
    // non-MDI scroll area makes the widget reachable by scrolling, so its own position is not
    // checked.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p && !qobject_cast<const QMdiArea *>(area))
            return true;
    }
    return false;
}

// Part of another control (a combo box's editor, a spin box's line, a tab
// bar's scroll buttons, a grid's corner): the control around it is checked
// instead.
bool innerPart(const QWidget *w)
{
    const QWidget *p = w->parentWidget();
    return qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
           qobject_cast<const QTabBar *>(p) || qobject_cast<const QAbstractItemView *>(p) ||
           qobject_cast<const QScrollBar *>(w);
}

// A read-only figure is read, not touched.
bool touched(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

// A caption ("Cliente:") names a field; without a buddy nothing links them.
bool captionWithoutField(const QWidget *w)
{
    const auto *label = qobject_cast<const QLabel *>(w);
    // Only labels whose trimmed text ends in a colon count, so a bare value such as "Total 5" is
    // not flagged.
    return label && label->text().trimmed().endsWith(u':') && !label->buddy();
}

int widestLine(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    // Multi-line text needs the width of its longest line, not the sum of its lines.
    for (const QString &line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QString shownText(QString text)
{
    // A doubled ampersand stands for a literal '&'. It is parked on a placeholder while the single
    // mnemonic markers are removed, so "Guardar && &Salir" gives "Guardar & Salir".
    text.replace(u"&&"_s, u"\x01"_s);
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

// The room a button's text has: its width less a small border, and less the
// icon drawn beside it.
bool textCut(const QWidget *w)
{
    // Check boxes and radio buttons include their indicator in the size hint, so a hint wider than
    // the widget means the text is clipped.
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return w->sizeHint().width() > w->width();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const QString text = shownText(b->text());
        if (text.isEmpty())
            return false;
        int room = b->width() - 6;
        if (const auto *push = qobject_cast<const QPushButton *>(b)) {
            // The text is clipped to the contents, inside the style's padding.
            QStyleOptionButton option;
            option.initFrom(push);
            room =
                push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push).width();
        }
        const auto *tool = qobject_cast<const QToolButton *>(b);
        // A tool button loses room to its icon only when the text sits beside it; other buttons
        // always do when they have an icon. For example, an 80 px plain button with a 16 px icon
        // leaves 80 - 6 - 20 = 54 px for text.
        const bool beside = tool ? tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon : true;
        if (!b->icon().isNull() && beside)
            room -= b->iconSize().width() + 4;
        return widestLine(b->fontMetrics(), text) > room;
    }
    if (const auto *l = qobject_cast<const QLabel *>(w)) {
        // Wrapped or rich-text labels lay out differently from a single line of plain text, so
        // they are never measured or reported.
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return false;
        // Measures against the contents rectangle, so the label's frame and margins are excluded.
        return widestLine(l->fontMetrics(), shownText(l->text())) > l->contentsRect().width();
    }
    return false;
}

} // namespace

// Results come in widget order, with the window first. One widget can yield several lines, because
// the text and caption checks run even when the widget is cut.
QStringList misfits(QWidget *window, const QRect &area)
{
    QStringList found;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : std::as_const(widgets)) {
        // Other top-level windows among the children are left to their own check.
        if (!w->isVisible() || (w != window && w->isWindow()) || scrolledInto(w, window) ||
            innerPart(w))
            continue;
        // What is left of it on screen: the area, cut by every parent.
        QRect shown = area;
        // The window itself is clipped only by the area. A child is clipped by each ancestor up to
        // and including the window or the first top-level widget. For example, with area 0,0
        // 800x480 and a parent at 700,0 200x100, shown becomes 700,0 100x100, so a 150 px wide
        // child at 700,0 is cut.
        for (const QWidget *p = w->isWindow() ? nullptr : w->parentWidget(); p;
             p = p->parentWidget()) {
            shown &= globalRect(p);
            if (p == window || p->isWindow())
                break;
        }
        const QRect rect = globalRect(w);
        // A cut widget is not also reported as too low; the height check runs only after a full
        // fit.
        if (!shown.contains(rect))
            found << u"%1 at %2,%3 %4x%5 is cut (%6,%7 %8x%9 shown)"_s.arg(describe(w))
                         .arg(rect.x())
                         .arg(rect.y())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(shown.x())
                         .arg(shown.y())
                         .arg(shown.width())
                         .arg(shown.height());
        else if (touched(w) && w->height() < FingerHeight)
            found << u"%1 is %2 px high"_s.arg(describe(w)).arg(w->height());
        if (textCut(w))
            found << u"%1 (%2 px wide) cuts its text"_s.arg(describe(w)).arg(w->width());
        if (captionWithoutField(w))
            found << u"%1 is no field's buddy"_s.arg(describe(w));
    }
    return found;
}

bool hasCloseButton(QWidget *window)
{
    // Compared with the displayed text exactly, so "&Cerrar" matches but "Cerrar ventana" does
    // not.
    static const QStringList closing = {u"Cerrar"_s, u"Cancelar"_s, u"Regresar / Cerrar"_s,
                                        u"Salir"_s};
    // findChildren searches all descendants, so a button inside a nested panel also counts.
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->isVisible() && closing.contains(shownText(b->text())))
            return true;
    }
    return false;
}
