/*
 * Drives MaintenanceList and RecordEditor against a fresh five-row in-memory database per test. It
 * covers navigation buttons, the search window, resize layout, refresh, grid column display, and
 * the editor's validation, insert, update, cancel, input mask and database-failure paths. init
 * fixes the clock and random seed before building and showing the list. cleanup closes every
 * window, flushes deferred deletes, then drops the list, responder and database in that order.
 * Tests assert on the kind and text of messages recorded by m_messages rather than on dialogs.
 */
#include "RecordingResponder.h"
#include "WidgetDb.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/widgets/MaintenanceList.h"
#include "frame/widgets/RecordEditor.h"
#include "frame/widgets/SearchWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// COD_EDM is selected but left out of columns, and APL_ITM carries the true flag;
// gridShowsOnlyItsColumnsWithFlagsInWords relies on both.
MaintenanceList::Options itemOptions()
{
    MaintenanceList::Options o;
    o.objectName = u"TfrmMan_ITM"_s;
    o.caption = u"Mantenimiento - Articulos"_s;
    o.selectSql = u"SELECT ID_ITM, NOM_ITM, APL_ITM, COD_EDM FROM ITM ORDER BY ID_ITM"_s;
    o.keyColumn = u"ID_ITM"_s;
    o.columns = {{u"ID_ITM"_s, u"ID#"_s},
                 {u"NOM_ITM"_s, u"Nombre"_s},
                 {u"APL_ITM"_s, u"Aprc. en Lista"_s, true}};
    o.searchName = u"TfrmBus_ITM"_s;
    o.searchCaption = u"Buscar - Articulo"_s;
    o.searchLabel = u"ID. Articulo:"_s;
    return o;
}

// A minimal editor of the family: a required name, a flag and a masked number.
class ItemEditor : public RecordEditor
{
public:
    explicit ItemEditor(const QSqlDatabase &db) : RecordEditor(db, u"ITM"_s, u"ID_ITM"_s)
    {
        auto *form = new QFormLayout(body());
        name = new QLineEdit(this);
        flag = new QCheckBox(this);
        identity = new QLineEdit(this);
        form->addRow(u"Nombre:"_s, name);
        form->addRow(flag);
        form->addRow(u"Cedula:"_s, identity);
        bindText(u"NOM_ITM"_s, name);
        bindCheck(u"APL_ITM"_s, flag);
        // In the Qt input mask each 9 is a required digit and _ is the blank character; Cedula is
        // the name used in the incomplete-field message.
        bindMasked(u"CDL_ITM"_s, identity, u"999-9999999-9;_"_s, u"Cedula"_s);
    }

    QLineEdit *name;
    QCheckBox *flag;
    QLineEdit *identity;

protected:
    // Returning false after the message keeps the editor open with its input and writes nothing,
    // as editorRefusalKeepsWindowAndInput checks.
    bool checkRecord() override
    {
        if (name->text().isEmpty()) {
            Messages::error(this, u"Tiene que especificar el Nombre"_s);
            return false;
        }
        return true;
    }
    // The returned text lands in USR_BTR.ACC_BTR, so tests compare it with the new or edited key.
    QString logText(bool created, const QVariant &key) const override
    {
        return (created ? u"Creacion del Articulo: "_s : u"Modificacion del Articulo: "_s) +
               key.toString();
    }
};

} // namespace

class MaintenanceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void navigation_data();
    void navigation();
    void searchPositionsTheList_data();
    void searchPositionsTheList();
    void searchWindowIsTiedToItsEntry();
    void searchRefusedWhileEditing();
    void resizeRulePlacesGridAndButtons();
    void refreshKeepsTheCurrentKey();
    void gridShowsOnlyItsColumnsWithFlagsInWords();
    void editorRefusalKeepsWindowAndInput();
    void editorPostsNewRowWithStampAndLog();
    void editorUpdatesExistingRowWithNewStamp();
    void cancelDropsNewRow();
    void maskedField_data();
    void maskedField();
    void databaseErrorKeepsEditorOpen();

private:
    ItemEditor *openNew();
    ItemEditor *openExisting();

    // Destruction order is set explicitly in cleanup rather than left to member order.
    std::unique_ptr<WidgetDb> m_db;
    std::unique_ptr<RecordingResponder> m_messages;
    std::unique_ptr<MaintenanceList> m_list;
};

void MaintenanceTest::gridShowsOnlyItsColumnsWithFlagsInWords()
{
    QTableView *grid = m_list->grid();
    // Columns are looked up by name in the model record, so the checks do not depend on column
    // positions.
    const QSqlRecord record = m_list->model()->record();
    QVERIFY(grid->isColumnHidden(record.indexOf(u"COD_EDM"_s)));
    const int flag = record.indexOf(u"APL_ITM"_s);
    QVERIFY(!grid->isColumnHidden(flag));
    // Rows alternate 1, 0, 1, ...: the flag reads as a word, other columns as they are.
    auto shown = [&](int row, int column) {
        const QModelIndex index = m_list->model()->index(row, column);
        auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(index));
        // Going through the grid's own delegate checks the text the user sees, not the raw 1 or 0
        // in the model.
        return delegate->displayText(index.data(), QLocale());
    };
    QCOMPARE(shown(0, flag), u"Sí"_s);
    QCOMPARE(shown(1, flag), u"No"_s);
    QCOMPARE(shown(0, record.indexOf(u"NOM_ITM"_s)), u"ITEM 1"_s);
}

void MaintenanceTest::init()
{
    m_db = std::make_unique<WidgetDb>(5);
    m_messages = std::make_unique<RecordingResponder>();
    // A fixed clock makes the log date compare equal to 2015-03-15, and a fixed seed makes runs
    // repeat.
    Clock::setFixed(QDateTime(QDate(2015, 3, 15), QTime(10, 20, 30)));
    Random::seed(42);
    m_list = std::make_unique<MaintenanceList>(m_db->db(), itemOptions());
    m_list->show();
}

void MaintenanceTest::cleanup()
{
    // Editors left open hold the connection; close them before it goes.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    // Closing may only schedule deletion; delivering DeferredDelete here destroys those widgets
    // before the database is dropped.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_list.reset();
    m_messages.reset();
    m_db.reset();
    Clock::reset();
}

ItemEditor *MaintenanceTest::openNew()
{
    auto *editor = new ItemEditor(m_db->db());
    editor->setActingUser(9);
    // Starting with an empty name, flag 1 and COD_EDM 0 lets tests see the refusal on the name and
    // the stamp replacing 0. Acting user 9 is what the log's COD_USR must show.
    editor->startNew({{u"NOM_ITM"_s, u""_s}, {u"APL_ITM"_s, 1}, {u"COD_EDM"_s, 0}});
    m_list->openEditor(editor);
    return editor;
}

ItemEditor *MaintenanceTest::openExisting()
{
    auto *editor = new ItemEditor(m_db->db());
    editor->setActingUser(9);
    // The editor loads whatever row the list is on, so callers position the list first.
    editor->startEdit(m_list->currentKey());
    m_list->openEditor(editor);
    return editor;
}

void MaintenanceTest::navigation_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("key");
    // Keys equal row positions 1..5 because the fresh table autoincrements from 1; for example
    // last, prior, prior goes 5, 4, 3.
    QTest::newRow("opens on the first row") << QStringList{} << 1;
    QTest::newRow("next twice") << QStringList{u"next"_s, u"next"_s} << 3;
    QTest::newRow("last") << QStringList{u"last"_s} << 5;
    QTest::newRow("next stops at the last row") << QStringList{u"last"_s, u"next"_s} << 5;
    QTest::newRow("previous stops at the first row") << QStringList{u"prior"_s} << 1;
    QTest::newRow("last, previous, first") << QStringList{u"last"_s, u"prior"_s, u"first"_s} << 1;
    QTest::newRow("last, previous twice") << QStringList{u"last"_s, u"prior"_s, u"prior"_s} << 3;
}

void MaintenanceTest::navigation()
{
    QFETCH(QStringList, steps);
    QFETCH(int, key);
    for (const QString &step : steps) {
        // Any step other than first, prior or next maps to the last-row button.
        const QString button = step == u"first"_s   ? u"cmdPrimero"_s
                               : step == u"prior"_s ? u"cmdAnterior"_s
                               : step == u"next"_s  ? u"cmdSiguiente"_s
                                                    : u"cmdUltimo"_s;
        m_list->findChild<QPushButton *>(button)->click();
    }
    QCOMPARE(m_list->currentKey().toInt(), key);
}

void MaintenanceTest::searchPositionsTheList_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("expected");
    QTest::newRow("existing key") << 4 << 4;
    // Key 99 does not exist, so the list stays on key 2 where moveNext left it, and no message is
    // shown.
    QTest::newRow("missing key leaves the list") << 99 << 2;
}

void MaintenanceTest::searchPositionsTheList()
{
    QFETCH(int, wanted);
    QFETCH(int, expected);
    m_list->moveNext();
    m_list->openSearch();
    SearchWindow *search = m_list->searchWindow();
    QVERIFY(search);
    QCOMPARE(search->objectName(), u"TfrmBus_ITM"_s);
    QCOMPARE(search->number()->maximum(), 999999999);
    search->number()->setValue(wanted);
    search->runSearch();
    QCOMPARE(m_list->currentKey().toInt(), expected);
    QVERIFY(m_messages->shown.isEmpty());
}

void MaintenanceTest::searchWindowIsTiedToItsEntry()
{
    QVERIFY(m_list->searchEntry()->isEnabled());
    m_list->openSearch();
    // A QPointer turns null once the window is deleted, proving that closing it destroys it.
    QPointer<SearchWindow> search = m_list->searchWindow();
    QVERIFY(!m_list->searchEntry()->isEnabled());
    search->number()->setValue(5);
    // Enter released in the number field searches too.
    QTest::keyRelease(search->number(), Qt::Key_Return);
    QCOMPARE(m_list->currentKey().toInt(), 5);
    search->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(search.isNull());
    QVERIFY(m_list->searchEntry()->isEnabled());
}

void MaintenanceTest::searchRefusedWhileEditing()
{
    m_list->moveNext();
    ItemEditor *editor = openExisting();
    QVERIFY(m_list->isEditing());
    QVERIFY(!m_list->isEnabled());
    m_list->searchFor(4);
    QVERIFY(
        m_messages->saw(Kind::Information, u"En este momento no se puede realizar la Busqueda"_s));
    // The refused search leaves the list on key 2; after cancel re-enables the list, the same
    // search succeeds.
    QCOMPARE(m_list->currentKey().toInt(), 2);
    editor->cancelChanges();
    QVERIFY(!m_list->isEditing());
    QVERIFY(m_list->isEnabled());
    m_list->searchFor(4);
    QCOMPARE(m_list->currentKey().toInt(), 4);
}

void MaintenanceTest::resizeRulePlacesGridAndButtons()
{
    // The third argument is measured from the right edge: 600 − 251 = 349, 600 − 170 = 430, 600 −
    // 89 = 511. The grid ends at 331 and buttons sit at 337.
    QPushButton *add = m_list->addActionButton(u"cmdAgregar"_s, u"&Agregar"_s, 251);
    QPushButton *edit = m_list->addActionButton(u"cmdEditar"_s, u"&Editar"_s, 170);
    QPushButton *remove = m_list->addActionButton(u"cmdEliminar"_s, u"E&liminar"_s, 89);
    m_list->resize(600, 400);
    QCOMPARE(m_list->grid()->geometry(), QRect(0, 0, 600, 331));
    QCOMPARE(add->pos(), QPoint(349, 337));
    QCOMPARE(edit->pos(), QPoint(430, 337));
    QCOMPARE(remove->pos(), QPoint(511, 337));
    QCOMPARE(m_list->findChild<QPushButton *>(u"cmdUltimo"_s)->y(), 337);
    // Buttons never overlap each other.
    QVERIFY(add->geometry().right() < edit->x());
    QVERIFY(edit->geometry().right() < remove->x());
}

void MaintenanceTest::refreshKeepsTheCurrentKey()
{
    m_list->moveToKey(3);
    // The row is deleted behind the list's back, so only refresh can notice it. Keys 2 to 5
    // remain, putting key 3 at row index 1.
    run(m_db->db(), u"DELETE FROM ITM WHERE ID_ITM = 1"_s);
    m_list->refresh();
    QCOMPARE(m_list->rowCount(), 4);
    QCOMPARE(m_list->currentKey().toInt(), 3);
    QCOMPARE(m_list->currentRow(), 1);
}

void MaintenanceTest::editorRefusalKeepsWindowAndInput()
{
    ItemEditor *editor = openNew();
    QPointer<ItemEditor> guard(editor);
    // Unchecking the flag shows that user input survives the refusal and is not reset to the start
    // values.
    editor->flag->setChecked(false);
    editor->acceptChanges();
    QCOMPARE(m_messages->texts(), QStringList{u"Tiene que especificar el Nombre"_s});
    QVERIFY(guard && editor->isVisible());
    QVERIFY(!editor->flag->isChecked());
    QVERIFY(!m_list->isEnabled());
    // Neither an ITM row nor a log row is written when checkRecord refuses.
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM ITM"_s), 5);
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM USR_BTR"_s), 0);
}

void MaintenanceTest::editorPostsNewRowWithStampAndLog()
{
    ItemEditor *editor = openNew();
    // Typing with key clicks exercises the editor's binding through real input rather than
    // setText.
    QTest::keyClicks(editor->name, u"NUEVO"_s);
    editor->acceptChanges();
    QVERIFY(m_messages->shown.isEmpty());
    QVERIFY(!editor->isVisible());
    QVERIFY(m_list->isEnabled());

    QSqlQuery row = run(m_db->db(), u"SELECT ID_ITM, APL_ITM, COD_EDM FROM ITM WHERE NOM_ITM = ?"_s,
                        {u"NUEVO"_s});
    QVERIFY(row.next());
    const int id = row.value(0).toInt();
    QCOMPARE(row.value(1).toInt(), 1);
    const int stamp = row.value(2).toInt();
    // The stamp replaces the starting 0, and the editor must leave the list positioned on the
    // newly inserted key.
    QVERIFY(stamp >= 1 && stamp <= 10000000);
    // The list shows the new row.
    QCOMPARE(m_list->currentKey().toInt(), id);

    QSqlQuery log = run(m_db->db(), u"SELECT COD_USR, ACC_BTR, FCH_BTR FROM USR_BTR"_s);
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toInt(), 9);
    QCOMPARE(log.value(1).toString(), u"Creacion del Articulo: %1"_s.arg(id));
    // The log date comes from the fixed clock, and exactly one log row is expected.
    QCOMPARE(log.value(2).toDate(), QDate(2015, 3, 15));
    QVERIFY(!log.next());
}

void MaintenanceTest::editorUpdatesExistingRowWithNewStamp()
{
    m_list->moveToKey(2);
    ItemEditor *editor = openExisting();
    QCOMPARE(editor->name->text(), u"ITEM 2"_s);
    editor->name->setText(u"CAMBIADO"_s);
    editor->acceptChanges();
    // Joining the texts makes any unexpected message appear in the failure output.
    QCOMPARE(m_messages->texts().join(u"|"_s), QString());
    QCOMPARE(scalar(m_db->db(), u"SELECT NOM_ITM FROM ITM WHERE ID_ITM = 2"_s).toString(),
             u"CAMBIADO"_s);
    const int stamp = scalar(m_db->db(), u"SELECT COD_EDM FROM ITM WHERE ID_ITM = 2"_s).toInt();
    // Only the edited row gets a new stamp; the other four keep the seeded 7.
    QVERIFY(stamp != 7 && stamp >= 1);
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM ITM WHERE COD_EDM = 7"_s), 4);
    QCOMPARE(scalar(m_db->db(), u"SELECT ACC_BTR FROM USR_BTR"_s).toString(),
             u"Modificacion del Articulo: 2"_s);
    QCOMPARE(m_list->currentKey().toInt(), 2);
}

void MaintenanceTest::cancelDropsNewRow()
{
    ItemEditor *editor = openNew();
    editor->name->setText(u"DESCARTADO"_s);
    editor->cancelChanges();
    QVERIFY(m_list->isEnabled());
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM ITM"_s), 5);
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM USR_BTR"_s), 0);
    // Cancelling a new record writes no row and no log, and the list still holds five rows.
    QCOMPARE(m_list->rowCount(), 5);
}

void MaintenanceTest::maskedField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    // An untouched mask is accepted and stored with its blanks as spaces; letters are rejected by
    // the digit positions and give the same result.
    QTest::newRow("nothing typed keeps the blank mask") << QString() << u"   -       - "_s;
    QTest::newRow("complete number") << u"00112345678"_s << u"001-1234567-8"_s;
    QTest::newRow("letters cannot be typed") << u"abc"_s << u"   -       - "_s;
    // A partly filled mask is refused with a message and the editor stays open.
    QTest::newRow("half a number is refused") << u"0011"_s << QString();
}

void MaintenanceTest::maskedField()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    ItemEditor *editor = openNew();
    editor->name->setText(u"CON CEDULA"_s);
    editor->identity->setFocus();
    // Typing starts at the first mask position; home(false) moves there without selecting.
    editor->identity->home(false);
    QTest::keyClicks(editor->identity, typed);
    editor->acceptChanges();
    if (stored.isEmpty()) {
        QCOMPARE(m_messages->texts(), QStringList{u"El campo Cedula esta incompleto"_s});
        QVERIFY(editor->isVisible());
        QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM ITM"_s), 5);
        return;
    }
    QVERIFY(m_messages->shown.isEmpty());
    QCOMPARE(
        scalar(m_db->db(), u"SELECT CDL_ITM FROM ITM WHERE NOM_ITM = 'CON CEDULA'"_s).toString(),
        stored);
    // Loading the stored text shows it again unchanged.
    m_list->moveToKey(6);
    ItemEditor *again = openExisting();
    // displayText shows blanks as _, so they are turned into spaces to compare with the stored
    // text.
    QCOMPARE(again->identity->displayText().replace(u'_', u' '), stored);
    again->cancelChanges();
}

void MaintenanceTest::databaseErrorKeepsEditorOpen()
{
    ItemEditor *editor = openNew();
    editor->name->setText(u"SIN TABLA"_s);
    // Renaming the log table makes the log write fail while ITM itself is intact.
    run(m_db->db(), u"ALTER TABLE USR_BTR RENAME TO USR_BTR_VIEJA"_s);
    editor->acceptChanges();
    QCOMPARE(m_messages->shown.size(), 1);
    QCOMPARE(m_messages->shown.first().first, Kind::Error);
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->name->text(), u"SIN TABLA"_s);
    // The row and its log entry go together: neither was kept.
    QCOMPARE(m_db->count(u"SELECT COUNT(*) FROM ITM"_s), 5);
    // The editor stays in new-record mode, so accepting again would insert rather than update.
    QVERIFY(editor->isNew());
}

// QTEST_MAIN builds a QApplication, which the widgets under test need.
QTEST_MAIN(MaintenanceTest)
#include "tst_maintenance.moc"
