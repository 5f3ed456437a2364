/*
 * Drives the cash count windows of the sales main window end to end, against a CashFixture rebuilt
 * for every test. Generating a count from the menu claims a row for the workstation's shift.
 * Typing the amounts and accepting fills that row with the shift's balances, logs it and prints a
 * report, while cancelling gives the row back. Other tests log in as another group to edit,
 * complete, print and void stored counts from the list windows. They check that a saved count
 * blocks sales and a second count until it is voided, and that a failing save or a stale edit
 * leaves nothing written.
 */
#include "CashFixture.h"

#include "cash/CashCountEditor.h"
#include "cash/CashCountList.h"
#include "cash/CashCountReport.h"
#include "cash/CashCountStore.h"
#include "cash/CashCountVoid.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "session/CashCountGuard.h"

#include <QAction>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

namespace {

const QDate Day = CashFixture::Day;
// The refusal shown both to a new delivery order and to a second count once the current shift has
// a saved count.
const QString CountMade =
    u"No se puede Facturar si se ha hecho un\r\nCuadre de Efectivo en el Turno Actual."_s;

Money units(qint64 u)
{
    return Money::fromUnits(u);
}

} // namespace

class TestCashCount : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void balancesOfTheShift();
    void nightShiftCountedAfterMidnight();
    void countedAmounts_data();
    void countedAmounts();
    void countStopsSalesUntilVoided();
    void closingUnsavedGivesTheShiftBack();
    void editingKeepsTheBalances();
    void abandonedCountCompletedFromTheList();
    void printedReport_data();
    void printedReport();
    void failingStatementLeavesNothing();
    void staleEditRefused();
    void twoStationsVoidOnce();
    void emptyLists();

private:
    // Opens the generate window through its menu entry; it gives null when the shift already has a
    // saved count.
    CashCountEditor *generate();
    void type(CashCountEditor *editor, const QString &cash, const QString &payments,
              const QString &card);
    // Reads the stored row straight from the database; it is empty when the id has no row, as
    // after a new count is cancelled.
    std::optional<CashCountRow> count(qint64 id);

    // Created in init and dropped in cleanup, so each test starts from its own folder, clock and
    // window.
    std::unique_ptr<CashFixture> m_f;
};

void TestCashCount::init()
{
    m_f = std::make_unique<CashFixture>();
    REQUIRE_FIXTURE(*m_f);
    // Every test starts logged in as a user of group 4; tests that list, edit or void switch to
    // group 3 with startAs.
    m_f->startAs(4);
}

void TestCashCount::cleanup()
{
    m_f.reset();
}

CashCountEditor *TestCashCount::generate()
{
    return m_f->open<CashCountEditor>(u"CuadredeEfectivo1"_s);
}

// Fills the three counted amounts as raw text, so the editor's own parsing decides what each one
// means.
void TestCashCount::type(CashCountEditor *editor, const QString &cash, const QString &payments,
                         const QString &card)
{
    editor->txtMontoEfec->setText(cash);
    editor->txtMontodePag->setText(payments);
    editor->txtMontoTarj->setText(card);
}

std::optional<CashCountRow> TestCashCount::count(qint64 id)
{
    return CashCountStore::load(m_f->db(), id);
}

void TestCashCount::balancesOfTheShift()
{
    // Counted: local currency as it is, dollars and euros at each invoice's own
    // rates (any other currency code at the euro rate).
    m_f->addInvoice({.date = Day, .cash = u"1000"_s, .change = u"150.25"_s});
    // 17.65 dollars of net cash at 58.5 give 1 032.525, and the 10 dollars by card give 585.
    m_f->addInvoice({.date = Day,
                     .currency = 2,
                     .usRate = 58.5,
                     .cash = u"20"_s,
                     .change = u"2.35"_s,
                     .card = u"10"_s});
    // 15.10 euros by card at 63.7525 give 962.66275.
    m_f->addInvoice({.date = Day, .currency = 3, .euroRate = 63.7525, .card = u"15.10"_s});
    // Code 9 falls to the euro rate: 4 × 2.5 = 10.
    m_f->addInvoice({.date = Day, .currency = 9, .euroRate = 2.5, .cash = u"4"_s});
    // Not counted: another register, another shift, a void, the day before.
    m_f->addInvoice({.date = Day, .cashRegister = 2, .cash = u"500"_s});
    m_f->addInvoice({.date = Day, .shift = 2, .cash = u"700"_s});
    m_f->addInvoice({.date = Day, .state = u"AN"_s, .cash = u"300"_s});
    m_f->addInvoice({.date = Day.addDays(-1), .cash = u"50"_s});
    // Removed lines and cancelled accounts of the whole date, whatever the shift.
    m_f->addRemovedLine(Day, 2, u"150.00"_s);
    m_f->addRemovedLine(Day, 1, u"75.50"_s);
    m_f->addRemovedLine(Day.addDays(-1), 5, u"999"_s);
    // Two accounts make 300 + 120.25 = 420.25; the one of the next day is left out.
    m_f->addCancellation(Day, u"300"_s);
    m_f->addCancellation(Day, u"120.25"_s);
    m_f->addCancellation(Day.addDays(1), u"77"_s);

    CashCountEditor *editor = generate();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Generar - Cuadre de Efectivo"_s);
    QCOMPARE(editor->txtFecha->text(), u"10/03/2026"_s);
    QCOMPARE(editor->txtTurno->text(), u"MAÑANA"_s);
    QCOMPARE(editor->txtCaja->text(), u"CAJA PRINCIPAL"_s);
    // While the new count is open its row already claims the shift, so the delivery entry is
    // disabled.
    QVERIFY(!m_f->main().entry(u"Delivery1"_s)->isEnabled());
    CashFixture::shot(editor, u"cash_count_new"_s);
    // The row id exists as soon as the window opens, before anything is saved.
    const qint64 id = editor->row().id;
    // A thousands separator is accepted: 1,900.00 is stored as 19 000 000 units.
    type(editor, u"1,900.00"_s, u"0"_s, u"1547.66"_s);
    editor->acceptChanges();
    m_f->settle();
    QCOMPARE(m_f->messages().texts(), QStringList());
    QVERIFY(!m_f->main().findChild<CashCountEditor *>());

    const CashCountRow row = *count(id);
    QCOMPARE(row.balances.cash, units(18922750)); // 849.75 + 1032.525 + 10
    QCOMPARE(row.balances.card, units(15476628)); // 585 + 962.66275, rounded half to even
    QCOMPARE(row.balances.removedUnits, 3);
    QCOMPARE(row.balances.removedValue, units(2255000));
    QCOMPARE(row.balances.cancelledAccounts, 2);
    QCOMPARE(row.balances.cancelledValue, units(4202500));
    QCOMPARE(row.cash, units(19000000));
    QCOMPARE(row.card, units(15476600));
    QCOMPARE(row.createdBy, m_f->userId());
    QVERIFY(row.valid && !row.unsaved());
    QCOMPARE(m_f->folder().logCount(CashCountStore::createdLogText(id)), 1);

    // Report figures are rounded to cents. Cash of 1 892.275 prints as 1,892.28 and the total of 3
    // 439.93775 as 3,439.94. The surplus is 3 447.66 − 3 439.93775 = 7.72225, printed as 7.72, and
    // a surplus picks rptCDE2.
    const QStringList printed = m_f->newPrints();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(CashFixture::reportName(printed.first()), u"rptCDE2"_s);
    const QString text = CashFixture::pdfText(printed.first());
    for (const QString &figure : {u"1,892.28"_s, u"1,547.66"_s, u"3,439.94"_s, u"7.72"_s,
                                  u"225.50"_s, u"420.25"_s, u"MAÑANA"_s})
        QVERIFY2(text.contains(figure), qPrintable(figure));
}

void TestCashCount::nightShiftCountedAfterMidnight()
{
    // The night shift of the 10th, counted at two in the morning of the 11th:
    // its invoices are booked to the working date.
    m_f->setWorkstation(Day, 3, 1);
    // Two in the morning of the 11th still belongs to the night shift of the 10th. So only the
    // invoice dated the 10th (300) is counted, and the one dated the 11th is not.
    Clock::setFixed(QDateTime(Day.addDays(1), QTime(2, 0)));
    m_f->addInvoice({.date = Day, .shift = 3, .cash = u"300"_s});
    m_f->addInvoice({.date = Day.addDays(1), .shift = 3, .cash = u"40"_s});
    CashCountEditor *editor = generate();
    QVERIFY(editor);
    QCOMPARE(editor->txtTurno->text(), u"NOCHE"_s);
    const qint64 id = editor->row().id;
    type(editor, u"300"_s, u"0"_s, u"0"_s);
    editor->acceptChanges();
    const CashCountRow row = *count(id);
    QCOMPARE(row.shift.date, Day);
    QCOMPARE(row.balances.cash, units(3000000));
    // The claim is stored under the working date, not under the calendar date of the clock.
    QVERIFY(CashCountGuard::countExists(m_f->db(), {Day, 3, 1}));
    QVERIFY(!CashCountGuard::countExists(m_f->db(), {Day.addDays(1), 3, 1}));
}

void TestCashCount::countedAmounts_data()
{
    QTest::addColumn<QString>("cash");
    QTest::addColumn<QString>("payments");
    QTest::addColumn<QString>("card");
    QTest::addColumn<QString>("message"); // empty: saved

    // Payments alone or card alone are enough; only all three at zero is refused.
    QTest::newRow("only card") << u"0"_s << u"0.00"_s << u"25.50"_s << QString();
    QTest::newRow("only payments") << u"0"_s << u"40"_s << u"0"_s << QString();
    QTest::newRow("nothing counted")
        << u"0.00"_s << u"0"_s << u"0"_s
        << u"Tiene que seleccionar un Monto en Efectivo y/o un Monto con Tarjeta"_s;
    QTest::newRow("letters") << u"12a"_s << u"0"_s << u"5"_s
                             << u"El valor \"12a\" no es un numero valido. Escribalo así: "
                                "1234.50 o 1,234.50."_s;
    QTest::newRow("negative") << u"10"_s << u"-5"_s << u"0"_s
                              << u"El monto no puede ser negativo."_s;
    // An empty field is not read as zero; it fails like any other text that is not a number, and
    // the message shows empty quotes.
    QTest::newRow("empty field")
        << u"10"_s << u"0"_s << QString()
        << u"El valor \"\" no es un numero valido. Escribalo así: 1234.50 o "
           "1,234.50."_s;
}

void TestCashCount::countedAmounts()
{
    QFETCH(QString, cash);
    QFETCH(QString, payments);
    QFETCH(QString, card);
    QFETCH(QString, message);

    CashCountEditor *editor = generate();
    QVERIFY(editor);
    const qint64 id = editor->row().id;
    type(editor, cash, payments, card);
    editor->acceptChanges();
    m_f->settle();
    // The responder records every message shown, so a successful save must show none at all.
    QCOMPARE(m_f->messages().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    const CashCountRow row = *count(id);
    // A refused save leaves the claimed row in place but unsaved, with no counted cash.
    QCOMPARE(row.unsaved(), !message.isEmpty());
    if (!message.isEmpty()) {
        // The window stays open with what was typed.
        QCOMPARE(m_f->main().findChild<CashCountEditor *>(), editor);
        QCOMPARE(editor->txtMontoTarj->text(), card);
        QCOMPARE(row.cash, Money());
        return;
    }
    // Parsing the typed text with the same Money rules lets 25.50 or 0 compare with what was
    // stored.
    Money typed;
    QVERIFY(Money::fromString(card, &typed));
    QCOMPARE(row.card, typed);
}

void TestCashCount::countStopsSalesUntilVoided()
{
    CashCountEditor *editor = generate();
    const qint64 id = editor->row().id;
    // countSaved ignores the claim held by the open window; it turns true only once the count is
    // accepted.
    QVERIFY(!CashCountGuard::countSaved(m_f->db(), {Day, 1, 1}));
    type(editor, u"100"_s, u"0"_s, u"0"_s);
    editor->acceptChanges();
    m_f->settle();
    QVERIFY(CashCountGuard::countSaved(m_f->db(), {Day, 1, 1}));
    // Drops the save's print, so the later check sees only the void's report.
    m_f->newPrints();
    SalesMainWindow &w = m_f->main();
    w.newDeliveryOrder();
    QCOMPARE(m_f->messages().texts(), QStringList{CountMade});
    // A second count of the same shift is refused the same way.
    m_f->messages().clear();
    // The second count is refused before any window opens, so generate returns null.
    QVERIFY(!generate());
    QCOMPARE(m_f->messages().texts(), QStringList{CountMade});

    m_f->messages().clear();
    m_f->startAs(3);
    auto *voids = m_f->open<CashCountVoid>(u"CuadredeEfectivo3"_s);
    QVERIFY(voids);
    CashFixture::shot(voids, u"cash_count_void"_s);
    QVERIFY(voids->moveToKey(id));
    // The first confirmation is answered no, so the first void leaves the count valid. The second
    // call asks again and goes through.
    m_f->messages().answers = {false};
    voids->voidCurrent();
    QVERIFY(count(id)->valid);
    voids->voidCurrent();
    QCOMPARE(m_f->messages().texts(),
             QStringList(2, u"Esta seguro que quiere Anular este Cuadre de Efectivo?"_s));
    // The void records its user, writes one log row and prints rptCDE22, the report of a voided
    // surplus.
    const CashCountRow voided = *count(id);
    QVERIFY(!voided.valid);
    QCOMPARE(voided.changedBy, m_f->userId());
    QCOMPARE(m_f->folder().logCount(CashCountStore::voidedLogText(id)), 1);
    const QStringList printed = m_f->newPrints();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(CashFixture::reportName(printed.first()), u"rptCDE22"_s);
    QVERIFY(CashFixture::pdfText(printed.first()).contains(u"ANULADO"_s));
    // The voided count leaves the void list.
    QVERIFY(!voids->moveToKey(id));

    // With the count voided, the shift is open again for sales and for a new count.
    m_f->messages().clear();
    m_f->main().newDeliveryOrder();
    QCOMPARE(m_f->messages().texts(), QStringList());
    QVERIFY(generate());
}

void TestCashCount::closingUnsavedGivesTheShiftBack()
{
    CashCountEditor *editor = generate();
    QVERIFY(editor);
    const qint64 id = editor->row().id;
    // Claimed while its window is open: no sale, no second count; but it is
    // no count yet, so the shift cannot change on it.
    QVERIFY(CashCountGuard::countExists(m_f->db(), {Day, 1, 1}));
    QVERIFY(!CashCountGuard::countSaved(m_f->db(), {Day, 1, 1}));
    type(editor, u"55"_s, u"0"_s, u"0"_s);
    // Cancelling deletes the claimed row and its claim, re-enables the menu entry and writes no
    // created log.
    editor->cancelChanges();
    m_f->settle();
    QVERIFY(!count(id));
    QVERIFY(!CashCountGuard::countExists(m_f->db(), {Day, 1, 1}));
    QVERIFY(m_f->main().entry(u"CuadredeEfectivo1"_s)->isEnabled());
    QCOMPARE(m_f->folder().logCount(CashCountStore::createdLogText(id)), 0);
}

void TestCashCount::editingKeepsTheBalances()
{
    m_f->addInvoice({.date = Day, .cash = u"80"_s});
    CashCountEditor *editor = generate();
    const qint64 id = editor->row().id;
    type(editor, u"80"_s, u"0"_s, u"0"_s);
    editor->acceptChanges();
    m_f->settle();
    // Invoiced afterwards (another station's late closing), then the count edited.
    m_f->addInvoice({.date = Day, .cash = u"20"_s});
    m_f->startAs(3);
    auto *list = m_f->open<CashCountList>(u"CuadredeEfectivo2"_s);
    QVERIFY(list);
    QVERIFY(list->moveToKey(id));
    list->editCurrent();
    m_f->settle();
    CashCountEditor *edit = list->editor();
    QVERIFY(edit);
    // The list stays disabled while its editor is open, and comes back when the edit is accepted.
    QVERIFY(!list->isEnabled());
    QCOMPARE(edit->windowTitle(), u"Cuadres de Efectivo - Edicion"_s);
    // The stored cash is shown with two decimals.
    QCOMPARE(edit->txtMontoEfec->text(), u"80.00"_s);
    CashFixture::shot(edit, u"cash_count_edit"_s);
    CashFixture::shot(list, u"cash_count_list"_s);
    type(edit, u"75"_s, u"5"_s, u"0"_s);
    edit->acceptChanges();
    m_f->settle();
    QVERIFY(list->isEnabled());
    const CashCountRow row = *count(id);
    // 800 000 units is still the 80 invoiced before the save, not 100.
    QCOMPARE(row.balances.cash, units(800000));
    QCOMPARE(row.cash, units(750000));
    QCOMPARE(row.payments, units(50000));
    QCOMPARE(row.changedBy, m_f->userId());
    QCOMPARE(m_f->folder().logCount(CashCountStore::changedLogText(id)), 1);
}

void TestCashCount::abandonedCountCompletedFromTheList()
{
    // A station died with its new count open: the row it claimed is still
    // unsaved. Completed from the list, it takes its balances then.
    m_f->addInvoice({.date = Day, .cash = u"64.50"_s});
    CashCountGuard::Refusal refusal = CashCountGuard::Refusal::None;
    // Claims the row directly as user 1, with no window, standing for the station that died.
    const qint64 id = CashCountGuard::startCount(m_f->db(), {Day, 1, 1}, 1, &refusal);
    QVERIFY(id > 0);
    m_f->startAs(3);
    auto *list = m_f->open<CashCountList>(u"CuadredeEfectivo2"_s);
    QVERIFY(list->moveToKey(id));
    list->editCurrent();
    CashCountEditor *editor = list->editor();
    QVERIFY(editor);
    type(editor, u"64.50"_s, u"0"_s, u"0"_s);

    // Meanwhile a valid count of the same shift was stored some other way.
    const qint64 other = m_f->addCashCount(Day, 1, 1, true);
    // Completion is refused while another valid count of the same shift exists, and the claimed
    // row stays unsaved.
    editor->acceptChanges();
    QCOMPARE(
        m_f->messages().texts(),
        QStringList{u"Ya existe un Cuadre de Efectivo de Fecha: 10/03/2026 del Turno: MAÑANA"_s});
    QVERIFY(count(id)->unsaved());

    // Once the other count is gone, the same editor saves. The balances are taken now (64.50), the
    // creator stays the claiming user 1, the current user becomes changedBy, and the save is
    // logged as a creation.
    run(m_f->db(), u"DELETE FROM DAT_CDE WHERE ID_CDE = ?"_s, {other});
    m_f->messages().clear();
    editor->acceptChanges();
    m_f->settle();
    QCOMPARE(m_f->messages().texts(), QStringList());
    const CashCountRow row = *count(id);
    QCOMPARE(row.balances.cash, units(645000));
    QCOMPARE(row.createdBy, 1);
    QCOMPARE(row.changedBy, m_f->userId());
    QCOMPARE(m_f->folder().logCount(CashCountStore::createdLogText(id)), 1);
    QVERIFY(list->isEnabled());
}

void TestCashCount::printedReport_data()
{
    QTest::addColumn<QString>("counted");
    QTest::addColumn<QString>("invoiced");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("warning");

    QTest::newRow("surplus") << u"100"_s << u"90"_s << true << u"rptCDE2"_s << QString();
    QTest::newRow("exactly even") << u"100"_s << u"100"_s << true << u"rptCDE2"_s << QString();
    QTest::newRow("surplus, voided") << u"100"_s << u"90"_s << false << u"rptCDE22"_s << QString();
    // A short count warns with its difference, trailing zeros dropped: 87.5 − 100 shows as -12.5.
    // A voided short count warns too.
    QTest::newRow("short")
        << u"87.5"_s << u"100"_s << true << u"rptCDE3"_s
        << u"El Cuadre es Insatisfactorio, existe una diferencia de: RD$ -12.5"_s;
    QTest::newRow("short, voided")
        << u"99.99"_s << u"100"_s << false << u"rptCDE32"_s
        << u"El Cuadre es Insatisfactorio, existe una diferencia de: RD$ -0.01"_s;
    QTest::newRow("nothing in the drawer")
        << u"0"_s << u"1250"_s << true << u"rptCDE3"_s
        << u"El Cuadre es Insatisfactorio, existe una diferencia de: RD$ -1250"_s;
}

void TestCashCount::printedReport()
{
    QFETCH(QString, counted);
    QFETCH(QString, invoiced);
    QFETCH(bool, valid);
    QFETCH(QString, report);
    QFETCH(QString, warning);

    // Inserted directly, with the counted cash in MTE_CDE, the invoiced amount in BEF_FAC and
    // validity in EST_CDE, so the report depends only on these.
    const qint64 id = insertedId(
        run(m_f->db(),
            u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE, BEF_FAC,"
            " BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2, EST_CDE, COD_EDM)"
            " VALUES (?, 1, 1, ?, 0, 0, ?, 0, 0, 0, 0, 0, 1, 0, ?, 9)"_s,
            {Day, counted, invoiced, valid ? 1 : 0}));
    m_f->startAs(3);
    auto *list = m_f->open<CashCountList>(u"CuadredeEfectivo2"_s);
    QVERIFY(list->moveToKey(id));
    list->printCurrent();
    // Only a short count shows a message, and it is a warning rather than an error.
    QCOMPARE(m_f->messages().texts(), warning.isEmpty() ? QStringList() : QStringList{warning});
    if (!warning.isEmpty())
        QCOMPARE(m_f->messages().shown.first().first, Messages::Kind::Warning);
    const QStringList printed = m_f->newPrints();
    QCOMPARE(printed.size(), 1);
    QCOMPARE(CashFixture::reportName(printed.first()), report);
}

void TestCashCount::failingStatementLeavesNothing()
{
    m_f->addInvoice({.date = Day, .cash = u"80"_s});
    CashCountEditor *editor = generate();
    const qint64 id = editor->row().id;
    type(editor, u"80"_s, u"0"_s, u"0"_s);
    // The log row is written last: without its table the save fails after
    // the amounts and balances were written.
    run(m_f->db(), u"ALTER TABLE USR_BTR RENAME TO USR_BTR_FUERA"_s);
    editor->acceptChanges();
    run(m_f->db(), u"ALTER TABLE USR_BTR_FUERA RENAME TO USR_BTR"_s);
    // One error is shown and none of the earlier writes remain: the row stays unsaved with empty
    // amounts and balances, and nothing is printed.
    QCOMPARE(m_f->messages().shown.size(), 1);
    QCOMPARE(m_f->messages().shown.first().first, Messages::Kind::Error);
    const CashCountRow row = *count(id);
    QVERIFY(row.unsaved());
    QCOMPARE(row.cash, Money());
    QCOMPARE(row.balances.cash, Money());
    QVERIFY(m_f->newPrints().isEmpty());

    // The editor stays open after the failure, so accepting again saves normally.
    m_f->messages().clear();
    editor->acceptChanges();
    QCOMPARE(m_f->messages().texts(), QStringList());
    QCOMPARE(count(id)->balances.cash, units(800000));
}

void TestCashCount::staleEditRefused()
{
    const qint64 id = m_f->addCashCount(Day, 1, 1, true);
    m_f->startAs(3);
    // Both editors load the same stored row before either one saves.
    std::unique_ptr<CashCountEditor> first(CashCountEditor::edit(m_f->main(), id));
    std::unique_ptr<CashCountEditor> second(CashCountEditor::edit(m_f->main(), id));
    type(first.get(), u"110"_s, u"0"_s, u"0"_s);
    first->acceptChanges();
    type(second.get(), u"120"_s, u"0"_s, u"0"_s);
    // The second save is refused because the row changed after it was loaded, and the first save's
    // 110 stays.
    second->acceptChanges();
    QCOMPARE(m_f->messages().texts(),
             QStringList{u"Este Cuadre de Efectivo fue modificado o anulado en otra estacion "
                         "mientras lo editaba; no se guardo."_s});
    QCOMPARE(count(id)->cash, units(1100000));
}

void TestCashCount::twoStationsVoidOnce()
{
    const qint64 id = m_f->addCashCount(Day, 1, 1, true);
    // A second connection stands for another station, so the two voids run on separate
    // connections.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(m_f->db(), u"cash_second_station"_s);
    QVERIFY(other.open());
    const bool mine = CashCountStore::voidCount(m_f->db(), id, 1);
    const bool theirs = CashCountStore::voidCount(other, id, 2);
    // The clone must be closed and its handle dropped before removeDatabase, or Qt reports the
    // connection as still in use.
    other.close();
    other = {};
    QSqlDatabase::removeDatabase(u"cash_second_station"_s);
    // Only the first void succeeds; changedBy stays 1 and a single void log is written.
    QVERIFY(mine);
    QVERIFY(!theirs);
    QCOMPARE(count(id)->changedBy, 1);
    QCOMPARE(m_f->folder().logCount(CashCountStore::voidedLogText(id)), 1);
}

void TestCashCount::emptyLists()
{
    m_f->startAs(3);
    auto *list = m_f->open<CashCountList>(u"CuadredeEfectivo2"_s);
    // Each action on an empty list shows its own message and does nothing, so no report is
    // printed.
    list->editCurrent();
    list->printCurrent();
    auto *voids = m_f->open<CashCountVoid>(u"CuadredeEfectivo3"_s);
    voids->voidCurrent();
    QCOMPARE(m_f->messages().texts(), (QStringList{u"No hay Cuadres de Efectivo para EDITAR"_s,
                                                   u"No hay Cuadres de Efectivo para IMPRIMIR"_s,
                                                   u"No hay Cuadres de Efectivo para ANULAR"_s}));
    QVERIFY(m_f->newPrints().isEmpty());
}

QTEST_MAIN(TestCashCount)
#include "tst_cash_count.moc"
