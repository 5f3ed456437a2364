/*
 * Drives the audit screens for cash and shift adjustments against a database set up by
 * AuditFixture. The tests fill the editors' widgets and call their accept and cancel slots. They
 * then check the shown messages, the table rows, the activity log and the stock. Each test starts
 * from a fresh fixture made in init() with two products and a started session; cleanup() drops it.
 * One test runs AdjustmentStore::save from two threads on separate connections to check that a
 * date and shift get only one adjustment under a race.
 */
#include "AuditFixture.h"

#include "adjustments/AdjustmentLineDialog.h"
#include "adjustments/AdjustmentList.h"
#include "adjustments/CashAdjustmentEditor.h"
#include "adjustments/ShiftAdjustmentEditor.h"
#include "adjustments/ShiftChoice.h"
#include "frame/Connection.h"
#include "frame/Db.h"
#include "inventory/stock/StockQuery.h"
#include "periodreports/PeriodStatementWindow.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <barrier>
#include <thread>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

// Expected text when a cash adjustment repeats a date and shift already stored; the date and shift
// match what the fixture and shift 1 produce.
const QString DuplicateCash =
    u"Ya existe un Ajuste Cuadre de Efectivo de fecha: 15/03/2015, y del turno: MAÑANA"_s;
const QString DuplicateShift =
    u"Ya existe un Ajuste Cuadre de Turno de fecha: 15/03/2015, y del turno: MAÑANA"_s;

// Counts the rows of a table, with an optional WHERE clause put after the table name.
int count(AuditFixture &f, const QString &sql, const QVariantList &binds = {})
{
    return f.value(u"SELECT COUNT(*) FROM "_s + sql, binds).toInt();
}

} // namespace

class AuditAdjustmentsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { f.reset(); }
    void cashChecks_data();
    void cashChecks();
    void amountTakesNumbersOnly();
    void cashSaveEditAndDuplicate();
    void oneAdjustmentPerDateAndShiftUnderTwoStations_data();
    void oneAdjustmentPerDateAndShiftUnderTwoStations();
    void shiftAdjustmentLines();
    void cancellingDropsOnlyNewLines();
    void listsEditAndDelete();

private:
    CashAdjustmentEditor *newCash();
    ShiftAdjustmentEditor *newShift();
    AdjustmentLineDialog *addLine(ShiftAdjustmentEditor &editor, const QString &code, int quantity,
                                  const QString &reasons);
    std::unique_ptr<AuditFixture> f;
    // Product ids from init(); both products start with a stock of 10, as the stock checks below
    // show.
    int m_pizza = 0, m_soda = 0;
};

void AuditAdjustmentsTest::init()
{
    f = std::make_unique<AuditFixture>();
    // If the fixture cannot be set up, no products are added; each test checks this through
    // REQUIRE_FIXTURE before using it.
    if (!f->unavailable().isEmpty())
        return;
    m_pizza = f->addProduct(u"PZ"_s, u"PIZZA"_s, 10);
    m_soda = f->addProduct(u"RF"_s, u"REFRESCO"_s, 10);
    // The fixture's user id at save time is what the tests later expect to find in COD_USR2 after
    // an edit.
    f->startAs(3);
}

CashAdjustmentEditor *AuditAdjustmentsTest::newCash()
{
    return f->open<CashAdjustmentEditor>(u"AjustedeCuadredeEfectivo1"_s);
}

ShiftAdjustmentEditor *AuditAdjustmentsTest::newShift()
{
    return f->open<ShiftAdjustmentEditor>(u"AjustedeCuadredeTurno1"_s);
}

AdjustmentLineDialog *AuditAdjustmentsTest::addLine(ShiftAdjustmentEditor &editor,
                                                    const QString &code, int quantity,
                                                    const QString &reasons)
{
    // settle() runs the pending events so the line dialog opened by addLine() exists before it is
    // looked up.
    editor.addLine();
    AuditFixture::settle();
    AdjustmentLineDialog *dialog = editor.lineDialog();
    if (!dialog)
        return nullptr;
    dialog->txtCodigo()->setText(code);
    dialog->txtCantidad()->setValue(quantity);
    dialog->txtObservaciones()->setPlainText(reasons);
    dialog->acceptChanges();
    AuditFixture::settle();
    // Returns the dialog only if it is still open after accept. A null result means the line was
    // taken; a non-null one means it was refused and a message is shown.
    return editor.lineDialog();
}

void AuditAdjustmentsTest::cashChecks_data()
{
    QTest::addColumn<QString>("reasons");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no reasons") << QString() << true << u"10"_s
                                << u"Tiene que especificar las razones del Ajuste"_s;
    QTest::newRow("blank reasons")
        << u"   "_s << true << u"10"_s << u"Tiene que especificar las razones del Ajuste"_s;
    QTest::newRow("no shift") << u"FALTANTE"_s << false << u"10"_s
                              << u"Tiene que seleccionar un Turno"_s;
    // The notation of another country is refused too, never read as another amount.
    const QString badAmount =
        u"El Monto tiene que ser un numero\nEscribalo así: 1234.50 o 1,234.50."_s;
    QTest::newRow("not a number") << u"FALTANTE"_s << true << u"1.2.3"_s << badAmount;
    QTest::newRow("empty amount") << u"FALTANTE"_s << true << QString() << badAmount;
    // "12,50" is refused rather than read as 1250: only a period may mark decimals, and a comma
    // only groups thousands.
    QTest::newRow("comma decimals") << u"FALTANTE"_s << true << u"12,50"_s << badAmount;
}

void AuditAdjustmentsTest::cashChecks()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(QString, reasons);
    QFETCH(bool, shift);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    CashAdjustmentEditor *editor = newCash();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Generar - Ajuste de Cuadre de Efectivo"_s);
    editor->txtObservaciones()->setPlainText(reasons);
    editor->cbxTurno()->setShift(shift ? 1 : 0);
    editor->txtMonto()->setText(amount);
    editor->acceptChanges();
    // Exactly one error is shown, nothing reaches DAT_ACE, and the editor stays open so the user
    // can correct it.
    QCOMPARE(f->messages().shown, (QList<QPair<Kind, QString>>{{Kind::Error, message}}));
    QCOMPARE(count(*f, u"DAT_ACE"_s), 0);
    QVERIFY(editor->isVisible());
}

void AuditAdjustmentsTest::amountTakesNumbersOnly()
{
    REQUIRE_FIXTURE(*f);
    CashAdjustmentEditor *editor = newCash();
    editor->txtMonto()->clear();
    // The field drops letters as they are typed but keeps the sign, the comma and the period.
    QTest::keyClicks(editor->txtMonto(), u"-1a,2b34.5x678"_s);
    QCOMPARE(editor->txtMonto()->text(), u"-1,234.5678"_s);
    editor->txtObservaciones()->setPlainText(u"SOBRANTE"_s);
    editor->cbxTurno()->setShift(1);
    editor->acceptChanges();
    // Money holds four decimals, so -1,234.5678 is -12345678 units.
    QCOMPARE(Money::fromVariant(f->value(u"SELECT MNT_ACE FROM DAT_ACE"_s)),
             Money::fromUnits(-12345678));
}

void AuditAdjustmentsTest::cashSaveEditAndDuplicate()
{
    REQUIRE_FIXTURE(*f);
    const int user = f->userId();
    CashAdjustmentEditor *editor = newCash();
    // TRN_Ant is 0 for a new adjustment. When a stored one is edited it holds that adjustment's
    // shift, so the duplicate check can skip it.
    QCOMPARE(editor->TRN_Ant, 0);
    editor->txtMonto()->setText(u"250.50"_s);
    editor->txtObservaciones()->setPlainText(u"FALTANTE EN CAJA"_s);
    editor->cbxTurno()->setShift(1);
    editor->acceptChanges();
    AuditFixture::settle();
    QVERIFY(f->messages().shown.isEmpty());
    const int id = f->value(u"SELECT MAX(ID_ACE) FROM DAT_ACE"_s).toInt();
    // COD_USR2 stays 0 until someone edits the adjustment.
    QCOMPARE(count(*f,
                   u"DAT_ACE WHERE FCH_ACE = ? AND COD_TRN = 1 AND COD_USR1 = ? AND"
                   " COD_USR2 = 0 AND OBS_ACE = 'FALTANTE EN CAJA'"_s,
                   {AuditFixture::Today, user}),
             1);
    QCOMPARE(
        f->folder().logCount(u"Creacion del Ajuste de Cuadre de Efectivo de Codigo: %1"_s.arg(id)),
        1);
    QVERIFY(f->main().entry(u"AjustedeCuadredeEfectivo1"_s)->isEnabled());

    // A second one for the same date and shift is refused, on choosing the shift and on saving.
    editor = newCash();
    editor->txtObservaciones()->setPlainText(u"OTRO"_s);
    editor->cbxTurno()->setShift(1);
    // Emitting activated stands for the user picking the shift, which runs the duplicate check
    // before saving.
    emit editor->cbxTurno()->activated(editor->cbxTurno()->currentIndex());
    QCOMPARE(f->messages().texts(), QStringList{DuplicateCash});
    // The duplicate leaves Guard false, and saving repeats the same message without storing a
    // second row.
    QVERIFY(!editor->Guard);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), (QStringList{DuplicateCash, DuplicateCash}));
    QCOMPARE(count(*f, u"DAT_ACE"_s), 1);
    editor->cancelChanges();
    AuditFixture::settle();

    // Editing the stored one keeps its date and shift without refusing itself.
    f->messages().clear();
    auto *list = f->open<AdjustmentList>(u"AjustedeCuadredeEfectivo2"_s);
    QVERIFY(list);
    list->editCurrent();
    AuditFixture::settle();
    auto *edit = qobject_cast<CashAdjustmentEditor *>(list->editorWindow());
    QVERIFY(edit);
    // The list is disabled while its editor is open and enabled again once the editor saves.
    QVERIFY(!list->isEnabled());
    QCOMPARE(edit->windowTitle(), u"Ajuste de Cuadre de Efectivo - Edicion"_s);
    QCOMPARE(edit->TRN_Ant, 1);
    QCOMPARE(edit->txtMonto()->text(), u"250.50"_s);
    edit->txtMonto()->setText(u"300"_s);
    edit->acceptChanges();
    AuditFixture::settle();
    QVERIFY2(f->messages().shown.isEmpty(), qPrintable(f->messages().texts().join(u'|')));
    QVERIFY(list->isEnabled());
    QCOMPARE(Money::fromVariant(f->value(u"SELECT MNT_ACE FROM DAT_ACE"_s)),
             Money::fromDouble(300));
    // Saving an edit records the editing user in COD_USR2.
    QCOMPARE(f->value(u"SELECT COD_USR2 FROM DAT_ACE"_s).toInt(), user);
    QCOMPARE(f->folder().logCount(
                 u"Modificacion del Ajuste de Cuadre de Efectivo de Codigo: %1"_s.arg(id)),
             1);
}

void AuditAdjustmentsTest::oneAdjustmentPerDateAndShiftUnderTwoStations_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("cash") << int(AdjustmentStore::Kind::Cash);
    QTest::newRow("shift") << int(AdjustmentStore::Kind::Shift);
}

// Two stations save adjustments for the same dates and shift at the same
// moment: for each date one is saved and the other refused as a duplicate.
void AuditAdjustmentsTest::oneAdjustmentPerDateAndShiftUnderTwoStations()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, kind);
    constexpr int Rounds = 12;
    const QString wdir = f->folder().wdir();
    const QString source = f->folder().dataSourceName();
    // The barrier makes both threads reach each save at the same moment, so every round is a real
    // race for the same date and shift.
    std::barrier meet(2);
    QList<AdjustmentStore::SaveResult> results[2];
    QStringList failures[2];
    const auto station = [&](int index) {
        // Each thread opens its own named connection, because a QSqlDatabase connection can only
        // be used from the thread that created it.
        const QString name = u"station_%1_%2"_s.arg(index).arg(kind);
        {
            QSqlDatabase db;
            try {
                db = openSharedDatabase(name, InstallSettings::load(wdir), wdir, source);
            } catch (const DbError &e) {
                failures[index] << e.userText();
            }
            for (int round = 0; round < Rounds; ++round) {
                AdjustmentRow row;
                row.date = QDate(2015, 1, 1).addDays(round);
                row.shift = 1;
                row.reasons = u"ESTACION %1"_s.arg(index);
                row.createdBy = 1;
                meet.arrive_and_wait();
                try {
                    if (db.isOpen())
                        results[index]
                            << AdjustmentStore::save(db, AdjustmentStore::Kind(kind), row, 0, 1,
                                                     [](int id) { return u"Prueba %1"_s.arg(id); });
                } catch (const DbError &e) {
                    failures[index] << e.userText();
                }
            }
            // db goes out of scope at the end of this block, before removeDatabase, so no handle
            // to the connection is still alive when it is removed.
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread first(station, 0);
    std::thread second(station, 1);
    first.join();
    second.join();
    QVERIFY2(failures[0].isEmpty() && failures[1].isEmpty(),
             qPrintable((failures[0] + failures[1]).join(u" | "_s)));
    QCOMPARE(results[0].size(), Rounds);
    QCOMPARE(results[1].size(), Rounds);
    for (int round = 0; round < Rounds; ++round) {
        const bool firstSaved = results[0].at(round) == AdjustmentStore::SaveResult::Saved;
        const bool secondSaved = results[1].at(round) == AdjustmentStore::SaveResult::Saved;
        // Exactly one station wins each round; the other gets a result other than Saved.
        QVERIFY2(firstSaved != secondSaved, qPrintable(u"round %1"_s.arg(round)));
    }
    const QString table = kind == int(AdjustmentStore::Kind::Cash) ? u"DAT_ACE"_s : u"DAT_ACT"_s;
    QCOMPARE(count(*f, table), Rounds);
    // Only saved adjustments write a log entry, so the log count equals the number of rounds.
    QCOMPARE(count(*f, u"USR_BTR WHERE ACC_BTR LIKE 'Prueba %'"_s), Rounds);
}

void AuditAdjustmentsTest::shiftAdjustmentLines()
{
    REQUIRE_FIXTURE(*f);
    ShiftAdjustmentEditor *editor = newShift();
    QVERIFY(editor);
    // A new adjustment works under a negative id until it is saved; its lines are written under
    // that id at once.
    QVERIFY(editor->DTA_COD < 0);
    editor->cbxTurno()->setShift(1);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts(), QStringList{u"No se han Detallado Productos para Registrar"_s});
    f->messages().clear();
    // An unknown code, then a product, then the same product again.
    QVERIFY(addLine(*editor, u"XX"_s, 1, u"ROTO"_s));
    QCOMPARE(f->messages().texts(), QStringList{u"No se encontro el Producto"_s});
    editor->lineDialog()->close();
    AuditFixture::settle();
    f->messages().clear();
    // Negative quantities are accepted, so the dialog closes and the line is added.
    QVERIFY(!addLine(*editor, u"PZ"_s, -3, u"SE QUEMARON"_s));
    QVERIFY2(f->messages().shown.isEmpty(), qPrintable(f->messages().texts().join(u"|"_s)));
    QCOMPARE(editor->lines().size(), 1);
    QVERIFY(addLine(*editor, u"PZ"_s, 2, u"OTRA VEZ"_s));
    QCOMPARE(f->messages().texts(), QStringList{u"Este producto ya fue agregado"_s});
    editor->lineDialog()->close();
    AuditFixture::settle();
    QVERIFY(!addLine(*editor, u"RF"_s, 4, u"LLEGARON"_s));
    QCOMPARE(editor->lines().size(), 2);
    const int workingId = editor->DTA_COD;
    // Before saving, both lines are already in ACT_DTA under the working id.
    QCOMPARE(count(*f, u"ACT_DTA WHERE COD_ACT = ?"_s, {workingId}), 2);
    f->messages().clear();
    editor->acceptChanges();
    AuditFixture::settle();
    QVERIFY(f->messages().shown.isEmpty());
    const int id = f->value(u"SELECT MAX(ID_ACT) FROM DAT_ACT"_s).toInt();
    QCOMPARE(count(*f, u"ACT_DTA WHERE COD_ACT = ?"_s, {id}), 2);
    // Saving moves the lines to the new adjustment's id and leaves none under a negative id.
    QCOMPARE(count(*f, u"ACT_DTA WHERE COD_ACT < 0"_s), 0);
    QCOMPARE(
        f->folder().logCount(u"Creacion del Ajuste de Cuadre de Turno de Codigo: %1"_s.arg(id)), 1);
    // -3 of pizza from its date on, not the day before.
    QCOMPARE(StockQuery::stockOf(f->db(), m_pizza, AuditFixture::Today), 7);
    QCOMPARE(StockQuery::stockOf(f->db(), m_pizza, AuditFixture::Today.addDays(-1)), 10);
    // Soda goes from 10 to 14 with the +4 line.
    QCOMPARE(StockQuery::stockOf(f->db(), m_soda, AuditFixture::Today), 14);
    // A second adjustment for the same date and shift is refused.
    editor = newShift();
    // Adding a line is allowed; only saving refuses the duplicate date and shift.
    QVERIFY(!addLine(*editor, u"PZ"_s, 1, u"X"_s));
    editor->cbxTurno()->setShift(1);
    editor->acceptChanges();
    QCOMPARE(f->messages().texts().last(), DuplicateShift);
    // The report lists the lines.
    editor->close();
    AuditFixture::settle();
    auto *report = f->open<PeriodStatementWindow>(u"CuadredeTurno1"_s);
    QCOMPARE(report->rowCount(), 2);
    report->cmdGenerar()->click();
    const QString text = AuditFixture::pdfText(report->lastReportPdf());
    QVERIFY2(text.contains(u"SE QUEMARON"_s) && text.contains(u"-3"_s), qPrintable(text));
}

// Closing without saving removes the lines added meanwhile; lines changed or
// removed in a stored adjustment stay so.
void AuditAdjustmentsTest::cancellingDropsOnlyNewLines()
{
    REQUIRE_FIXTURE(*f);
    ShiftAdjustmentEditor *editor = newShift();
    QVERIFY(!addLine(*editor, u"PZ"_s, 5, u"NUEVO"_s));
    editor->cancelChanges();
    AuditFixture::settle();
    QCOMPARE(count(*f, u"ACT_DTA"_s), 0);
    QCOMPARE(count(*f, u"DAT_ACT"_s), 0);
    // Cancelling a new adjustment also clears its SIS_WRK entry for ACT_DTA.
    QCOMPARE(count(*f, u"SIS_WRK WHERE TBL_WRK = 'ACT_DTA'"_s), 0);

    const int stored = f->addShiftAdjustment(QDate(2015, 3, 1), 1);
    f->addShiftAdjustmentLine(stored, m_pizza, 2);
    f->addShiftAdjustmentLine(stored, m_soda, 1);
    auto *list = f->open<AdjustmentList>(u"AjustedeCuadredeTurno2"_s);
    list->editCurrent();
    AuditFixture::settle();
    auto *edit = qobject_cast<ShiftAdjustmentEditor *>(list->editorWindow());
    QVERIFY(edit);
    QCOMPARE(edit->lines().size(), 2);
    // Modify the pizza line (empty code: it keeps its product), remove the soda one.
    edit->selectLine(0);
    edit->modifyLine();
    AuditFixture::settle();
    AdjustmentLineDialog *dialog = edit->lineDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), u"Productos - Modificar"_s);
    QVERIFY(dialog->txtCodigo()->text().isEmpty());
    dialog->txtCantidad()->setValue(6);
    dialog->acceptChanges();
    AuditFixture::settle();
    edit->selectLine(1);
    // answers is consumed in order by the confirmation prompts; true confirms the removal.
    f->messages().answers = {true};
    edit->removeLine();
    QVERIFY(f->messages().saw(Kind::Confirmation,
                              u"Esta seguro que quiere eleminar este Producto?\nREFRESCO"_s));
    QVERIFY(!addLine(*edit, u"RF"_s, 9, u"AÑADIDO"_s));
    QCOMPARE(edit->lines().size(), 2);
    // Cancelling keeps the changed quantity of 6 and the removed soda line, but drops the newly
    // added soda line, which leaves one row.
    edit->cancelChanges();
    AuditFixture::settle();
    QVERIFY(list->isEnabled());
    QCOMPARE(f->value(u"SELECT CTD_ACT FROM ACT_DTA WHERE COD_ACT = ? AND COD_PDT = ?"_s,
                      {stored, m_pizza})
                 .toInt(),
             6);
    QCOMPARE(count(*f, u"ACT_DTA"_s), 1);
}

void AuditAdjustmentsTest::listsEditAndDelete()
{
    REQUIRE_FIXTURE(*f);
    auto *cash = f->open<AdjustmentList>(u"AjustedeCuadredeEfectivo2"_s);
    cash->editCurrent();
    // With no rows, both actions only show a message.
    cash->deleteCurrent();
    QCOMPARE(f->messages().texts(),
             (QStringList{u"No hay Ajustes de Cuadre de Efectivo para EDITAR"_s,
                          u"No hay Ajustes de Cuadre de Efectivo para ELIMINAR"_s}));
    f->messages().clear();
    const int stored = f->addShiftAdjustment(QDate(2015, 3, 1), 1);
    f->addShiftAdjustmentLine(stored, m_pizza, 2);
    auto *shift = f->open<AdjustmentList>(u"AjustedeCuadredeTurno2"_s);
    QVERIFY(shift);
    // Refusing the confirmation leaves the adjustment stored.
    f->messages().answers = {false};
    shift->deleteCurrent();
    QCOMPARE(count(*f, u"DAT_ACT"_s), 1);
    f->messages().answers = {true};
    shift->deleteCurrent();
    QVERIFY(f->messages().saw(
        Kind::Confirmation, u"Esta seguro que quiere eleminar esta Ajuste de Cuadre de Turno?"_s));
    QCOMPARE(count(*f, u"DAT_ACT"_s), 0);
    // Deleting an adjustment also deletes its lines.
    QCOMPARE(count(*f, u"ACT_DTA"_s), 0);
    QCOMPARE(f->folder().logCount(u"Eliminacion de Ajuste Cuadre de Turno No.:%1"_s.arg(stored)),
             1);
    QCOMPARE(shift->rowCount(), 0);
}

QTEST_MAIN(AuditAdjustmentsTest)
#include "tst_audit_adjustments.moc"
