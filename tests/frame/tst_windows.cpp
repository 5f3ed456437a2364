/*
 * Widget tests for the frame's windows: confirmation messages, Spanish button texts, finger-sized
 * buttons and list rows, Enter moving between fields, grid headings that fit, and child windows in
 * the main window's MDI area. Tests that open a modal message schedule a single-shot timer before
 * the blocking call, so the timer's lambda finds the active modal box, checks it and then answers
 * or disturbs it, and only then does the call return. initTestCase applies the suite style first,
 * because heading widths and button heights are measured against it. The child-window tests open
 * widgets through MainWindowBase::openTied and inspect the QMdiSubWindow frames it returns.
 */
#include "frame/AppStyle.h"
#include "frame/EnterMovesOn.h"
#include "frame/GridFit.h"
#include "frame/MainWindowBase.h"
#include "frame/Messages.h"
#include "frame/ModalGuard.h"
#include "frame/QtTranslations.h"
#include "frame/widgets/ModelQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// allWidgets also lists hidden widgets, so a true result means a message box still exists, not
// only that one is still shown.
bool messageBoxLeft()
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (qobject_cast<QMessageBox *>(w))
            return true;
    }
    return false;
}

// A window with one grid of the given headings over a row of short values.
QWidget *gridWindow(const QStringList &headings)
{
    // The model is parented to the window, so deleting the window frees it along with the view.
    // The single row holds "0", "1", "2" and so on, which are narrower than any heading, so column
    // widths come from the headings alone.
    auto *window = new QWidget;
    auto *model = new QStandardItemModel(window);
    model->setHorizontalHeaderLabels(headings);
    QList<QStandardItem *> row;
    for (int i = 0; i < headings.size(); ++i)
        row << new QStandardItem(QString::number(i));
    model->appendRow(row);
    auto *grid = new QTableView(window);
    setUpGrid(*grid);
    grid->setModel(model);
    (new QVBoxLayout(window))->addWidget(grid);
    return window;
}

} // namespace

// Qt Test runs the private slots in declaration order; each slot ending in _data supplies rows for
// the slot of the same name, which then runs once per row.
class WindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void messageOfAWindowThatGoesAway_data();
    void messageOfAWindowThatGoesAway();
    void standardButtonsSpeakSpanish();
    void messageButtonsAreFingerSized();
    void enterInTheUserNameMovesToThePassword();
    void dropDownRowsAreFingerSized();
    void gridHeadingsAreNeverCut();
    void childWindowsOpenWideEnoughForTheirColumns_data();
    void childWindowsOpenWideEnoughForTheirColumns();
    void windowClosingItselfTakesItsFrame_data();
    void windowClosingItselfTakesItsFrame();
};

void WindowsTest::initTestCase()
{
    // The suite's look: the headings' bold font and padding come from it.
    AppStyle::apply(*qApp);
}

void WindowsTest::messageOfAWindowThatGoesAway_data()
{
    // What the timer does while the message is open: click Yes or No, try to close the child or
    // the main window, or delete the child.
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("aliveAfterAnswer"); // when the asking handler goes on
    QTest::addColumn<bool>("aliveLater");       // once the event loop has run
    QTest::newRow("answered yes") << u"yes"_s << true << true << true;
    QTest::newRow("answered no") << u"no"_s << false << true << true;
    // A close during the message is refused at that moment, yet the window must be gone once the
    // event loop has run.
    QTest::newRow("its window is closed") << u"close"_s << false << true << false;
    QTest::newRow("the main window is closed") << u"close main"_s << false << true << false;
    QTest::newRow("its window is destroyed") << u"delete"_s << false << false << false;
}

void WindowsTest::messageOfAWindowThatGoesAway()
{
    QFETCH(QString, meanwhile);
    QFETCH(bool, answer);
    QFETCH(bool, aliveAfterAnswer);
    QFETCH(bool, aliveLater);
    // A main window with a child window inside it; the message belongs to a
    // field of the child.
    QPointer<QWidget> main = new QWidget;
    main->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> window = new QWidget(main);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *field = new QPushButton(u"Eliminar"_s, window);
    main->show();
    // The lambda runs inside confirm's modal loop, while confirm is still blocking, so the locals
    // it captures by reference are still in scope.
    QTimer::singleShot(100, qApp, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), u"Esta seguro?"_s);
        if (meanwhile == u"yes"_s)
            box->button(QMessageBox::Yes)->click();
        else if (meanwhile == u"no"_s)
            box->button(QMessageBox::No)->click();
        else if (meanwhile == u"close"_s)
            QVERIFY(!window->close()); // held until the message has ended
        else if (meanwhile == u"close main"_s)
            QVERIFY(!main->close());
        else
            delete window;
    });
    // In the close and delete rows no button is clicked, so confirm is expected to answer false
    // when its window is closed or destroyed under it.
    QCOMPARE(Messages::confirm(field, u"Esta seguro?"_s), answer);
    // QPointer becomes null when its widget is deleted, so this tells whether the child survived
    // until confirm returned.
    QCOMPARE(bool(window), aliveAfterAnswer);
    QVERIFY(!messageBoxLeft());
    // The wait lets the event loop run, which is when a close held back during the message takes
    // effect.
    QTest::qWait(50);
    QCOMPARE(bool(window), aliveLater);
    // After the "close main" row main is already null, and deleting a null pointer does nothing.
    delete main;
}

void WindowsTest::standardButtonsSpeakSpanish()
{
    if (!installQtTranslations(*qApp))
        QSKIP("Qt's Spanish translations are not installed (qt6-translations-l10n)");
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok |
                           QMessageBox::Cancel);
    // The & only marks a mnemonic, and its position differs between translations, so it is
    // stripped before comparing.
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), u"Sí"_s);
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), u"No"_s);
    QCOMPARE(box.button(QMessageBox::Ok)->text().remove(u'&'), u"Aceptar"_s);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), u"Cancelar"_s);
}

// A window's own compact style must not shrink the answers of its messages.
void WindowsTest::messageButtonsAreFingerSized()
{
    QWidget window;
    // The window's style would make its buttons 20 pixels tall; the check below shows the
    // message's buttons are not shrunk by it.
    window.setStyleSheet(u"QPushButton { min-height: 20px; padding: 1px; }"_s);
    auto *field = new QPushButton(u"Purgar"_s, &window);
    window.show();
    int height = 0;
    QTimer::singleShot(100, qApp, [&height] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        height = box->button(QMessageBox::Yes)->height();
        // Clicking No ends the message, so confirm returns false.
        box->button(QMessageBox::No)->click();
    });
    QVERIFY(!Messages::confirm(field, u"Esta seguro?"_s));
    QVERIFY2(height >= 44, qPrintable(QString::number(height)));
}

void WindowsTest::enterInTheUserNameMovesToThePassword()
{
    QDialog dialog;
    auto *form = new QFormLayout(&dialog);
    auto *user = new QLineEdit(&dialog);
    auto *password = new QLineEdit(&dialog);
    form->addRow(u"Usuario:"_s, user);
    form->addRow(u"Contraseña:"_s, password);
    auto *accept = new QPushButton(u"&Aceptar"_s, &dialog);
    accept->setDefault(true);
    form->addRow(accept);
    // The user name field takes the focus step; the password field keeps the usual Enter
    // behaviour.
    enterMovesOn(user, password);
    bool accepted = false;
    connect(accept, &QPushButton::clicked, &dialog, [&accepted] { accepted = true; });
    dialog.show();
    // Key events and focus changes only reach a widget in the active window, so the dialog is made
    // active explicitly.
    QApplication::setActiveWindow(&dialog);
    user->setFocus();
    QTest::keyClicks(user, u"SUPERVISOR"_s);
    // Without enterMovesOn this Return would press the default Aceptar button; the checks show it
    // moved the focus instead.
    QTest::keyClick(user, Qt::Key_Return);
    QVERIFY(!accepted);
    QCOMPARE(QApplication::focusWidget(), password);
    QTest::keyClicks(QApplication::focusWidget(), u"secreta"_s);
    QCOMPARE(user->text(), u"SUPERVISOR"_s);
    QCOMPARE(password->text(), u"secreta"_s);
    // In the password field Return reaches the default button again.
    QTest::keyClick(password, Qt::Key_Return);
    QVERIFY(accepted);
}

// The list a combo box drops down: rows a finger can pick, the one under it
// drawn with its text.
void WindowsTest::dropDownRowsAreFingerSized()
{
    QWidget window;
    auto *combo = new QComboBox(&window);
    combo->addItems({u"CONSUMIDOR FINAL"_s, u"CREDITO FISCAL"_s, u"GUBERNAMENTAL"_s});
    window.show();
    // The popup must be open before the view's rows have a visible geometry to measure and grab.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    const QModelIndex second = combo->model()->index(1, 0);
    view->setCurrentIndex(second);
    QVERIFY(view->isVisible());
    QVERIFY2(view->visualRect(second).height() >= 40,
             qPrintable(QString::number(view->visualRect(second).height())));
    const QImage shown = view->viewport()->grab(view->visualRect(second)).toImage();
    QSet<QRgb> colours;
    // One line of pixels is sampled across the middle of the current row. Background and highlight
    // give at most two colours, so more than two means text was drawn.
    for (int x = 0; x < shown.width(); ++x)
        colours.insert(shown.pixel(x, shown.height() / 2));
    QVERIFY2(colours.size() > 2, "the highlighted row shows no text");
    combo->hidePopup();
}

void WindowsTest::gridHeadingsAreNeverCut()
{
    const QStringList headings{u"Cuadre de Turno"_s, u"Producto"_s, u"Cdr. del Sistema"_s,
                               u"Ajustes"_s};
    std::unique_ptr<QWidget> window(gridWindow(headings));
    // The columns are fitted before the window is shown, so the check measures the width the fit
    // chose.
    fitColumnsToHeadings(window.get());
    window->show();
    auto *grid = window->findChild<QTableView *>();
    QHeaderView *header = grid->horizontalHeader();
    // The style draws headings in bold, so the text is measured with a bold copy of the header
    // font.
    QFont bold = header->font();
    bold.setBold(true);
    for (int i = 0; i < headings.size(); ++i) {
        // Twelve pixels on top of the text leave room for the heading's padding.
        const int text = QFontMetrics(bold).horizontalAdvance(headings.at(i));
        QVERIFY2(
            header->sectionSize(i) >= text + 12,
            qPrintable(
                u"%1: %2 < %3"_s.arg(headings.at(i)).arg(header->sectionSize(i)).arg(text + 12)));
    }
}

void WindowsTest::childWindowsOpenWideEnoughForTheirColumns_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("fitsTheFrame");
    // Six headings fit in a 1366-pixel frame; fourteen are wider than the MDI area can show.
    QTest::newRow("a few columns") << 6 << true;
    QTest::newRow("more than the screen holds") << 14 << false;
}

void WindowsTest::childWindowsOpenWideEnoughForTheirColumns()
{
    QFETCH(int, columns);
    QFETCH(bool, fitsTheFrame);
    ProgramInfo program;
    program.applicationTitle = u"Prueba"_s;
    MainWindowBase main(program);
    main.resize(1366, 768);
    main.show();
    QStringList headings;
    for (int i = 0; i < columns; ++i)
        headings << u"Cdr. del Sistema %1"_s.arg(i);
    QWidget *window = gridWindow(headings);
    QMdiSubWindow *sub = main.openTied(nullptr, window);
    // The header's length is the sum of all section widths, which is the width the grid needs to
    // show every column.
    const int needed = window->findChild<QTableView *>()->horizontalHeader()->length();
    if (fitsTheFrame)
        QVERIFY2(sub->width() > needed, qPrintable(u"%1 <= %2"_s.arg(sub->width()).arg(needed)));
    else
        QVERIFY(needed > main.mdiArea()->width());
    // Never past the frame's edge.
    QVERIFY(sub->geometry().right() < main.mdiArea()->viewport()->width() + 8);
    // Eight pixels are allowed for the frame's own border.
    QVERIFY(sub->width() <= main.mdiArea()->width() + 8);
}

namespace {

// A window that may refuse to close, as an account screen does when its
// question is answered No.
class Refusing : public QWidget
{
public:
    // Set before close() is called; false lets the window close normally.
    bool refuse = false;

protected:
    // Rejecting the event makes close() return false and keeps the widget open.
    void closeEvent(QCloseEvent *event) override { event->setAccepted(!refuse); }
};

} // namespace

void WindowsTest::windowClosingItselfTakesItsFrame_data()
{
    QTest::addColumn<bool>("refuses");
    QTest::newRow("closes") << false;
    QTest::newRow("refuses to close") << true;
}

// "&Facturar", "&Aceptar" and "&Cancelar" close the window's contents: its
// maximised frame goes with them, and the window under it is on top again.
void WindowsTest::windowClosingItselfTakesItsFrame()
{
    QFETCH(bool, refuses);
    ProgramInfo program;
    program.applicationTitle = u"Prueba"_s;
    MainWindowBase main(program);
    main.resize(1024, 768);
    main.show();
    auto *under = new QWidget;
    QMdiSubWindow *underFrame = main.openTied(nullptr, under);
    // A maximised frame underneath must become the active one again once the top frame goes.
    underFrame->showMaximized();
    auto *screen = new Refusing;
    screen->refuse = refuses;
    // QPointer shows whether the frame itself was deleted, not just its contents.
    QPointer<QMdiSubWindow> frame = main.openTied(nullptr, screen);
    frame->showMaximized();
    QCOMPARE(main.mdiArea()->activeSubWindow(), frame.data());
    QCOMPARE(screen->close(), !refuses);
    // processEvents does not handle DeferredDelete events, so deleteLater calls only run when they
    // are sent explicitly.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A refused close leaves both frames; an accepted one removes the top frame with its contents.
    QCOMPARE(main.mdiArea()->subWindowList().size(), refuses ? 2 : 1);
    QCOMPARE(frame.isNull(), !refuses);
    if (!refuses)
        QCOMPARE(main.mdiArea()->activeSubWindow(), underFrame);
    for (QMdiSubWindow *sub : main.mdiArea()->subWindowList())
        QVERIFY(sub->widget() && sub->widget()->isVisibleTo(sub));
}

// Creates the QApplication the widget tests need and runs every slot.
QTEST_MAIN(WindowsTest)
#include "tst_windows.moc"
