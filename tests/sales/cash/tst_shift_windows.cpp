/*
 * Drives the sales main window and the shift list window through CashFixture. The fixture starts
 * the main window as a user of a given group, records each message box shown and supplies queued
 * answers to questions. One table checks, for each menu entry, a group that may open its window
 * and one that may not. The other tests take the shift list from browsing into editing and back,
 * through accepted and refused saves, cancelling, deleting and an empty list. Each test gets a
 * fresh fixture, so edits made in one never reach the next.
 */
#include "CashFixture.h"

#include "cash/CashCountEditor.h"
#include "cash/CashCountList.h"
#include "cash/CashCountVoid.h"
#include "frame/Db.h"
#include "shifts/ShiftChangeDialog.h"
#include "shifts/ShiftList.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

// The warning shown when a group may not open a window; entriesByGroup expects it exactly when no
// window opens.
const QString GroupWarning =
    u"Usted no tiene los privilegios suficientes para relizar esta accion"_s;

} // namespace

class TestShiftWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void entriesByGroup_data();
    void entriesByGroup();
    void addAndEditAShift();
    void refusedSaves_data();
    void refusedSaves();
    void cancelDiscardsThenCloses();
    void deleteAShift();
    void emptyList();

private:
    ShiftList *openList();
    QString stored(int id, const QString &column);

    std::unique_ptr<CashFixture> m_f;
};

void TestShiftWindows::init()
{
    m_f = std::make_unique<CashFixture>();
    REQUIRE_FIXTURE(*m_f);
}

void TestShiftWindows::cleanup()
{
    m_f.reset();
}

ShiftList *TestShiftWindows::openList()
{
    // Group 1 opens the shift list. A null list would break every later step, so the run stops at
    // once.
    m_f->startAs(1);
    auto *list = m_f->open<ShiftList>(u"Turnos1"_s);
    if (!list)
        qFatal("the shift list did not open");
    return list;
}

QString TestShiftWindows::stored(int id, const QString &column)
{
    // Column names come from the test itself.
    return m_f->value(u"SELECT "_s + column + u" FROM DAT_TRN WHERE ID_TRN = ?"_s, {id})
        .toString()
        .left(8);
}

void TestShiftWindows::entriesByGroup_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("window");

    // Each entry is paired with a group that opens its window, named by object name, and a group
    // that is refused, shown by an empty window name.
    QTest::newRow("shifts, group 3") << u"Turnos1"_s << 3 << u"TfrmMan_TRN"_s;
    QTest::newRow("shifts, group 4") << u"Turnos1"_s << 4 << QString();
    QTest::newRow("shift change, group 5") << u"CambiodeTurno1"_s << 5 << u"TfrmMan_CBTN"_s;
    QTest::newRow("shift change, group 6") << u"CambiodeTurno1"_s << 6 << QString();
    QTest::newRow("new count, group 5") << u"CuadredeEfectivo1"_s << 5 << u"TfrmMan_CDE2"_s;
    QTest::newRow("new count, group 6") << u"CuadredeEfectivo1"_s << 6 << QString();
    QTest::newRow("count list, group 3") << u"CuadredeEfectivo2"_s << 3 << u"TfrmMan_CDE"_s;
    QTest::newRow("count list, group 4") << u"CuadredeEfectivo2"_s << 4 << QString();
    QTest::newRow("count void, group 3") << u"CuadredeEfectivo3"_s << 3 << u"TfrmAnl_CDE"_s;
    QTest::newRow("count void, group 5") << u"CuadredeEfectivo3"_s << 5 << QString();
}

void TestShiftWindows::entriesByGroup()
{
    QFETCH(QString, entry);
    QFETCH(int, group);
    QFETCH(QString, window);

    SalesMainWindow &w = m_f->startAs(group);
    w.entry(entry)->trigger();
    m_f->settle();
    // findChild with an empty name would match any widget, so a name no window has is used when
    // nothing should open.
    QWidget *opened = w.findChild<QWidget *>(window.isEmpty() ? u"-"_s : window);
    QCOMPARE(opened != nullptr, !window.isEmpty());
    QCOMPARE(m_f->messages().saw(Messages::Kind::Warning, GroupWarning), window.isEmpty());
    if (!opened)
        return;
    // The entry stays off while its window lives.
    QVERIFY(!w.entry(entry)->isEnabled());
    CashFixture::shot(opened, window);
}

void TestShiftWindows::addAndEditAShift()
{
    ShiftList *list = openList();
    // Browsing: the fields only show the current shift.
    QVERIFY(list->txtNombre->isReadOnly());
    // Adding a shift switches to editing: the grid is off so the current row can't change, Save is
    // on, Delete is off and the fields start empty.
    list->addNew();
    QVERIFY(list->isEditing());
    QVERIFY(!list->grdTurnos->isEnabled());
    QVERIFY(list->cmdGuardar->isEnabled());
    QVERIFY(!list->cmdEliminar->isEnabled());
    QVERIFY(list->txtNombre->text().isEmpty());
    list->txtNombre->setText(u"cena"_s);
    // Times are typed in 12-hour form. The end is before the start, so the shift crosses midnight.
    list->txtInicio->setText(u"06:00:00 PM"_s);
    list->txtFin->setText(u"01:30:00 AM"_s);
    list->memObservaciones->setPlainText(u"pasa la medianoche"_s);
    CashFixture::shot(list, u"shift_list_editing"_s);
    list->saveChanges();
    // No message box means the save was accepted.
    QCOMPARE(m_f->messages().texts(), QStringList());
    QVERIFY(!list->isEditing());
    QVERIFY(list->grdTurnos->isEnabled());
    // After saving, the new shift is the current one.
    const int id = list->currentShiftId();
    // Stored upper-cased and in 24-hour form: 06:00:00 PM becomes 18:00:00 and 01:30:00 AM becomes
    // 01:30:00. The field keeps showing the 12-hour text.
    QCOMPARE(stored(id, u"NOM_TRN"_s), u"CENA"_s);
    QCOMPARE(stored(id, u"INI_TRN"_s), u"18:00:00"_s);
    QCOMPARE(stored(id, u"FIN_TRN"_s), u"01:30:00"_s);
    QCOMPARE(list->txtInicio->text(), u"06:00:00 PM"_s);

    // moveToShift answers whether the id was found in the list.
    QVERIFY(list->moveToShift(2));
    QCOMPARE(list->txtNombre->text(), u"TARDE"_s);
    list->editCurrent();
    list->txtFin->setText(u"10:30:00 PM"_s);
    list->saveChanges();
    QCOMPARE(stored(2, u"FIN_TRN"_s), u"22:30:00"_s);
    // Saving an edit keeps the list on the same shift.
    QCOMPARE(list->currentShiftId(), 2);
    CashFixture::shot(list, u"shift_list"_s);
}

void TestShiftWindows::refusedSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");

    // Each row gives one refusal and its exact message. The duplicate message names the stored
    // TARDE though tarde was typed. 13:00:00 PM fails because the hour must be 1 to 12, and 11:3
    // is only half typed.
    QTest::newRow("no name") << u"  "_s << u"06:00:00 PM"_s << u"11:00:00 PM"_s
                             << u"Tiene que especificar el Nombre"_s;
    QTest::newRow("another shift's name") << u"tarde"_s << u"06:00:00 PM"_s << u"11:00:00 PM"_s
                                          << u"Ya existe un Turno con el Nombre: TARDE"_s;
    QTest::newRow("start out of range")
        << u"CENA"_s << u"13:00:00 PM"_s << u"11:00:00 PM"_s
        << u"La hora de Inicio no es valida: escribala como 07:00:00 AM."_s;
    QTest::newRow("end half typed")
        << u"CENA"_s << u"06:00:00 PM"_s << u"11:3"_s
        << u"La hora de Fin no es valida: escribala como 07:00:00 AM."_s;
}

void TestShiftWindows::refusedSaves()
{
    QFETCH(QString, name);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);

    ShiftList *list = openList();
    // The row count is taken first, to prove the refused save inserted nothing.
    const int before = m_f->value(u"SELECT COUNT(*) FROM DAT_TRN"_s).toInt();
    list->addNew();
    list->txtNombre->setText(name);
    list->txtInicio->setText(start);
    list->txtFin->setText(end);
    list->saveChanges();
    // Exactly one message is shown, and no other.
    QCOMPARE(m_f->messages().texts(), QStringList{message});
    // Still editing, with what was typed.
    QVERIFY(list->isEditing());
    QCOMPARE(list->txtNombre->text(), name);
    QCOMPARE(m_f->value(u"SELECT COUNT(*) FROM DAT_TRN"_s).toInt(), before);
}

void TestShiftWindows::cancelDiscardsThenCloses()
{
    ShiftList *list = openList();
    QVERIFY(list->moveToShift(1));
    list->editCurrent();
    list->txtNombre->setText(u"OTRO"_s);
    list->cancelChanges();
    QVERIFY(!list->isEditing());
    // Cancelling puts back the stored name and leaves the row untouched.
    QCOMPARE(list->txtNombre->text(), u"MAÑANA"_s);
    QCOMPARE(stored(1, u"NOM_TRN"_s), u"MAÑANA"_s);
    // Cancel while browsing closes the window. settle runs pending events before the window is
    // looked for, and after that the entry is on again.
    list->cancelChanges();
    m_f->settle();
    QVERIFY(!m_f->main().findChild<ShiftList *>());
    QVERIFY(m_f->main().entry(u"Turnos1"_s)->isEnabled());
}

void TestShiftWindows::deleteAShift()
{
    // An invoice on shift 2 keeps that shift from being deleted.
    run(m_f->db(),
        u"INSERT INTO DAT_FAC (FCH_FAC, EST_FAC, COD_TRN, COD_CJA) VALUES (?, 'FC', 2, 1)"_s,
        {CashFixture::Day});
    ShiftList *list = openList();
    QVERIFY(list->moveToShift(2));
    list->deleteCurrent();
    QCOMPARE(
        m_f->messages().texts(),
        QStringList{u"Este Turno no se puede eliminar, porque\r\ntiene Facturas Relacionadas"_s});
    QVERIFY(!stored(2, u"NOM_TRN"_s).isEmpty());

    QVERIFY(list->moveToShift(3));
    m_f->messages().clear();
    // One answer is queued: No to the confirmation, so shift 3 stays.
    m_f->messages().answers = {false};
    list->deleteCurrent();
    QCOMPARE(m_f->messages().texts(),
             QStringList{u"Esta seguro que quiere eliminar este Turno?\r\nNOCHE"_s});
    QVERIFY(!stored(3, u"NOM_TRN"_s).isEmpty());
    // With the queued answer used up, this delete goes through and the row is gone.
    list->deleteCurrent();
    QVERIFY(stored(3, u"NOM_TRN"_s).isEmpty());
    // The removed shift can no longer be reached in the list.
    QVERIFY(!list->moveToShift(3));
}

void TestShiftWindows::emptyList()
{
    // With no shifts, Edit and Delete each show one message and editing never starts, while Add
    // still works.
    run(m_f->db(), u"DELETE FROM DAT_TRN"_s);
    ShiftList *list = openList();
    list->editCurrent();
    list->deleteCurrent();
    QCOMPARE(m_f->messages().texts(),
             (QStringList{u"No hay Turnos para EDITAR"_s, u"No hay Turnos para ELIMINAR"_s}));
    QVERIFY(!list->isEditing());
    // The first shift is added to the empty list.
    list->addNew();
    list->txtNombre->setText(u"UNICO"_s);
    list->saveChanges();
    QCOMPARE(list->shiftCount(), 1);
}

// QTEST_MAIN builds a full application, which these widget tests need.
QTEST_MAIN(TestShiftWindows)
#include "tst_shift_windows.moc"
