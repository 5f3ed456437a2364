// The site's master data: tables with their ten accounts, sectors, delivery
// persons, complaints, the parameters with the station's register and the
// web-report settings, and the business's own data.
#include "MasterDataFixture.h"

#include "frame/Db.h"
#include "frame/InstallationKey.h"
#include "frame/Money.h"
#include "frame/Secrets.h"
#include "site/CompanyDataEditor.h"
#include "site/ComplaintList.h"
#include "site/DeliveryEditor.h"
#include "site/DeliveryList.h"
#include "site/ParametersEditor.h"
#include "site/SectorList.h"
#include "site/TableList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Qt Test suite for the site's master-data windows. Each slot gets its own MasterDataFixture, and
// most slots seed rows before starting a session with the needed user group.
class TestSite : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void newTableHasTenFreeAccounts();
    void tableWithoutNameIsRefused();
    void tableDeletion_data();
    void tableDeletion();
    void accountTakenDuringTheQuestionKeepsTheTable();
    void sectorInUseStays();
    void deliveryPersons();
    void complaintChecks_data();
    void complaintChecks();
    void complaintCustomerByTelephone();
    void parameterRefusals_data();
    void parameterRefusals();
    void parametersSaveTogether();
    void ftpPasswordIsNeverStoredInClear();
    void cancelledParametersChangeNothing();
    void preBillingIsForAdministratorsAndAuditors_data();
    void preBillingIsForAdministratorsAndAuditors();
    void companyData();

private:
    QVariantList settingsSnapshot() const;
    ParametersEditor *openParameters(int group = 1);

    std::unique_ptr<MasterDataFixture> f;
};

void TestSite::init()
{
    f = std::make_unique<MasterDataFixture>();
    if (!f->unavailable().isEmpty())
        QSKIP(qPrintable(f->unavailable()));
}

void TestSite::cleanup()
{
    f.reset();
}

// A new table takes the lowest free button position and receives ten free accounts. These are
// dated by the station's working date, and a later edit must not add more.
void TestSite::newTableHasTenFreeAccounts()
{
    f->start(4);
    // The station's working date, not the calendar's.
    run(f->main->context().local, u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_CJA = 1"_s,
        {MasterDataFixture::Day.addDays(-1)});
    // Buttons 1 and 3 are taken (whatever the ids): the new table takes 2.
    for (const auto &[id, place] : {std::pair{40, 1}, std::pair{43, 3}})
        run(f->db(),
            u"INSERT INTO DAT_MSS (ID_MSS, NOM_MSS, APL_MSS, POS_MSS) VALUES (?, 'M', 1, ?)"_s,
            {id, place});
    auto *w = f->open<TableList>(u"Mesas1"_s);
    QVERIFY(w);
    w->addNew();
    QVERIFY(w->chkAprcLista->isChecked() && !w->chkPickUp->isChecked());
    // Typed in lower case. The query below finds it stored upper case.
    QTest::keyClicks(w->txtNombre, u"terraza 9"_s);
    w->saveChanges();
    QVERIFY2(f->messages->shown.isEmpty(), qPrintable(f->messages->texts().join(u'|')));
    const int table = f->value(u"SELECT ID_MSS FROM DAT_MSS WHERE NOM_MSS = 'TERRAZA 9'"_s).toInt();
    QVERIFY(table > 0);
    QCOMPARE(f->value(u"SELECT POS_MSS FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}).toInt(), 2);
    QSqlQuery q = run(f->db(),
                      u"SELECT COD_CTA, EST_FAC, ID_FAC, FCH_FAC, NTR_FAC, FTR_FAC, NOM_TEMP, "
                      "NOM_ORG FROM DAT_FAC2 WHERE COD_MSS = ? ORDER BY COD_CTA"_s,
                      {table});
    int account = 0;
    while (q.next()) {
        // Accounts are numbered 0 to 9 and named by letter: account 0 is "Cuenta A", account 2 is
        // "Cuenta C".
        const QString name = u"Cuenta "_s + QChar(u'A' + account);
        QCOMPARE(q.value(0).toInt(), account);
        // Each account is free (FC) with no invoice and the empty masks in NTR_FAC and FTR_FAC.
        QCOMPARE(q.value(1).toString(), u"FC"_s);
        QCOMPARE(q.value(2).toInt(), 0);
        QCOMPARE(q.value(3).toDate(), MasterDataFixture::Day.addDays(-1));
        QCOMPARE(q.value(4).toString(), u"    -    -    -    "_s);
        QCOMPARE(q.value(5).toString(), u"  -  "_s);
        QCOMPARE(q.value(6).toString(), name);
        QCOMPARE(q.value(7).toString(), name);
        ++account;
    }
    // The loop must have seen exactly ten accounts, and DAT_CUENTA holds ten as well.
    QCOMPARE(account, 10);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CUENTA WHERE COD_MSS = ?"_s, {table}), 10);

    // Saving it again creates no more accounts.
    w->editCurrent();
    w->chkPickUp->setChecked(true);
    w->saveChanges();
    QCOMPARE(f->value(u"SELECT PDP_MSS FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}).toInt(), 1);
    QCOMPARE(f->value(u"SELECT POS_MSS FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}).toInt(), 2);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE COD_MSS = ?"_s, {table}), 10);
}

void TestSite::tableWithoutNameIsRefused()
{
    f->start(1);
    auto *w = f->open<TableList>(u"Mesas1"_s);
    w->addNew();
    // Only spaces count as no name, so nothing is written to the tables or accounts.
    w->txtNombre->setText(u"   "_s);
    w->saveChanges();
    QCOMPARE(f->messages->texts(), QStringList{u"Tiene que especificar un Nombre"_s});
    QVERIFY(w->isAdding());
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_MSS"_s), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_FAC2"_s), 0);
}

// Each row sets account 4 to a state and says whether deletion goes through. Only FC counts as
// free.
void TestSite::tableDeletion_data()
{
    QTest::addColumn<QString>("state"); // of account 4
    QTest::addColumn<bool>("deleted");
    QTest::newRow("all free") << u"FC"_s << true;
    QTest::newRow("one open at a station") << u"TB"_s << false;
    QTest::newRow("one pending") << u"PR"_s << false;
}

void TestSite::tableDeletion()
{
    QFETCH(QString, state);
    QFETCH(bool, deleted);
    // addTable seeds each table with ten accounts. The second table checks that deletion leaves
    // other tables' accounts alone.
    const int table = f->addTable(u"SALON 1"_s);
    const int other = f->addTable(u"SALON 2"_s);
    run(f->db(), u"INSERT INTO DAT_CUENTA (COD_MSS, COD_CTA, NOM_TEMP) VALUES (?, 0, 'A')"_s,
        {table});
    // DAT_CUENTA and DAT_RIO rows for the table must go with it when deletion succeeds.
    run(f->db(), u"INSERT INTO DAT_RIO (COD_ZDC, COD_MSS, COD_PRT) VALUES (1, ?, 1)"_s, {table});
    run(f->db(), u"UPDATE DAT_FAC2 SET EST_FAC = ? WHERE COD_MSS = ? AND COD_CTA = 4"_s,
        {state, table});
    // The session starts after seeding, so the window loads the seeded tables.
    f->start(4);
    auto *w = f->open<TableList>(u"Mesas1"_s);
    QVERIFY(w->list()->moveToKey(table));
    w->deleteCurrent();
    // A free table is asked about and then deleted. A busy one is refused without a question.
    if (deleted) {
        QCOMPARE(f->messages->texts(),
                 QStringList{u"Esta seguro que quiere eleminar esta Mesa?\r\nSALON 1"_s});
    } else {
        QCOMPARE(f->messages->texts(),
                 QStringList{u"Esta Mesa no se puede eliminar, porque tiene Cuentas abiertas o "
                             u"pendientes.\r\nCierre o cancele esas cuentas y repita la "
                             u"operacion."_s});
    }
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}),
             deleted ? 0 : 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE COD_MSS = ?"_s, {table}),
             deleted ? 0 : 10);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CUENTA WHERE COD_MSS = ?"_s, {table}),
             deleted ? 0 : 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_RIO WHERE COD_MSS = ?"_s, {table}),
             deleted ? 0 : 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE COD_MSS = ?"_s, {other}), 10);
}

void TestSite::accountTakenDuringTheQuestionKeepsTheTable()
{
    const int table = f->addTable(u"SALON 1"_s);
    f->start(4);
    auto *w = f->open<TableList>(u"Mesas1"_s);
    // Swaps the message recorder for a MeanwhileResponder that runs its meanwhile while the
    // confirmation is on screen.
    f->messages.reset();
    auto *responder = new MeanwhileResponder;
    f->messages.reset(responder);
    // A waiter opens account 3 while the question is on screen.
    responder->meanwhile = [&] {
        // The update must hit exactly one row, which proves account 3 was still free when the
        // question was asked.
        QCOMPARE(runAffected(f->db(),
                             u"UPDATE DAT_FAC2 SET EST_FAC = 'TB' WHERE COD_MSS = ? AND "
                             "COD_CTA = 3 AND EST_FAC = 'FC'"_s,
                             {table}),
                 1);
    };
    QVERIFY(w->list()->moveToKey(table));
    w->deleteCurrent();
    // The question, then the refusal. Deletion checks the accounts again after the answer and
    // keeps the table and its ten accounts.
    QCOMPARE(f->messages->shown.size(), 2);
    QVERIFY(f->messages->shown.last().second.startsWith(u"Esta Mesa no se puede eliminar"_s));
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_MSS WHERE ID_MSS = ?"_s, {table}), 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_FAC2 WHERE COD_MSS = ?"_s, {table}), 10);
}

// A sector named by a customer is refused with the usage message. An unused one is asked about and
// deleted.
void TestSite::sectorInUseStays()
{
    const int used = f->addSector(u"NACO"_s);
    const int free = f->addSector(u"GAZCUE"_s, 2);
    f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, used);
    f->start(5);
    auto *w = f->open<SectorList>(u"Sectores1"_s);
    QVERIFY(w->list()->moveToKey(used));
    w->deleteCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{MasterDataFixture::stillNamed(u"Sector"_s, u"Clientes"_s)});
    QVERIFY(w->list()->moveToKey(free));
    // The list loads the sector's distance into cbxDistancia as the row changes.
    QCOMPARE(w->cbxDistancia->currentText(), u"LARGA"_s);
    f->messages->clear();
    w->deleteCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{u"Esta seguro que quiere eleminar este Sector?\r\nGAZCUE"_s});
    // Of the two sectors, only the one in use remains.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_SCT WHERE ID_SCT IN (?, ?)"_s, {used, free}), 1);
}

void TestSite::deliveryPersons()
{
    f->start(5);
    auto *list = f->open<DeliveryList>(u"Deliverys1"_s);
    QVERIFY(list);
    // With nobody listed, "&Actualizar" starts a new one.
    list->editCurrent();
    auto *editor = f->main->findChild<DeliveryEditor *>();
    QVERIFY(editor);
    QVERIFY(editor->record().isNew());
    QTest::keyClicks(editor->txtNombre, u"ramon pena"_s);
    editor->txtCedula->setText(u"00104567890"_s);
    editor->txtCelular->setText(u"8295550201"_s);
    // Each acceptChanges stops at the first bad field and leaves the editor open, so the fields
    // are fixed one at a time.
    editor->txtEmail->setText(u"RAMON@"_s);
    editor->acceptChanges();
    QCOMPARE(f->messages->texts(),
             QStringList{u"El E-Mail \"RAMON@\" no es valido (ejemplo: nombre@dominio.com)"_s});
    editor->txtEmail->clear();
    editor->txtTelefono->setText(u"809"_s);
    f->messages->clear();
    editor->acceptChanges();
    QCOMPARE(f->messages->texts(), QStringList{u"El campo Telefono esta incompleto"_s});
    editor->txtTelefono->clear();
    // An empty telephone is allowed. It is stored as the blank mask shown below.
    editor->acceptChanges();
    QTRY_VERIFY(list->isEnabled());
    const auto row = firstRow(f->db(), u"SELECT ID_DVY, NOM_DVY, CDL_DVY, CEL_DVY, TEL_DVY, "
                                       "APL_DVY FROM DAT_DVY"_s);
    QVERIFY(row);
    const int ramon = row->value(0).toInt();
    QCOMPARE(row->value(1).toString(), u"RAMON PENA"_s);
    // The cédula and cellphone digits are stored with their masks applied.
    QCOMPARE(row->value(2).toString(), u"001-0456789-0"_s);
    QCOMPARE(row->value(3).toString(), u"(829)555-0201"_s);
    QCOMPARE(row->value(4).toString(), u"(   )   -    "_s);
    QCOMPARE(row->value(5).toInt(), 1);

    // Named by an invoice, he stays.
    f->addInvoiceNaming(u"COD_DVY"_s, ramon);
    f->messages->clear();
    QVERIFY(list->moveToKey(ramon));
    list->deleteCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{MasterDataFixture::stillNamed(u"Delivery"_s, u"Facturas"_s)});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_DVY"_s), 1);
    run(f->db(), u"DELETE FROM DAT_FAC"_s);
    f->messages->clear();
    list->deleteCurrent();
    QCOMPARE(f->messages->texts(),
             QStringList{u"Esta seguro que quiere eleminar este Delivery?\r\nRAMON PENA"_s});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_DVY"_s), 0);
}

// The customer is checked before the description, so the "nothing" row reports the customer.
void TestSite::complaintChecks_data()
{
    QTest::addColumn<bool>("customer");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << false << QString() << u"Tiene que especificar el Cliente"_s;
    QTest::newRow("no customer") << false << u"FRIO"_s << u"Tiene que especificar el Cliente"_s;
    // A description of only spaces counts as missing.
    QTest::newRow("no description") << true << u"  "_s << u"Tiene que introducir una Descripcion"_s;
}

void TestSite::complaintChecks()
{
    QFETCH(bool, customer);
    QFETCH(QString, description);
    QFETCH(QString, message);
    f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, 1);
    f->start(3);
    auto *w = f->open<ComplaintList>(u"RegistrodeQuejas1"_s);
    w->addNew();
    // A new complaint is dated with the fixture's Day.
    QCOMPARE(w->dtpFecha->date(), MasterDataFixture::Day);
    if (customer)
        w->cbxCliente->setCurrentIndex(w->cbxCliente->findText(u"ANA"_s));
    w->memDescripcion->setPlainText(description);
    w->saveChanges();
    QCOMPARE(f->messages->texts(), QStringList{message});
    QVERIFY(w->isAdding());
    // A refused save writes no complaint.
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_RDQ"_s), 0);
}

void TestSite::complaintCustomerByTelephone()
{
    const int ana = f->addCustomer(u"ANA"_s, u"(809)555-0003"_s, 1);
    f->start(3);
    auto *w = f->open<ComplaintList>(u"RegistrodeQuejas1"_s);
    // Opening the window disables its menu entry, and the customer search button is only enabled
    // while adding.
    QVERIFY(!f->main->entry(u"RegistrodeQuejas1"_s)->isEnabled());
    QVERIFY(!w->cmdBuscarCliente->isEnabled());
    w->addNew();
    QVERIFY(w->cmdBuscarCliente->isEnabled());
    // Nobody has this one: nothing happens.
    w->mskTelefono->setText(u"8095559999"_s);
    // No customer has this number: the combo stays unselected and no message is recorded, as the
    // later empty-messages check shows.
    w->findCustomer();
    QCOMPARE(w->cbxCliente->currentIndex(), -1);
    w->mskTelefono->setText(u"8095550003"_s);
    // Pressing B in the telephone box runs the same search and selects the matching customer.
    QTest::keyClick(w->mskTelefono, Qt::Key_B);
    QCOMPARE(w->cbxCliente->currentText(), u"ANA"_s);
    w->memDescripcion->setPlainText(u"LLEGO FRIO"_s);
    w->saveChanges();
    QVERIFY(f->messages->shown.isEmpty());
    const auto row =
        firstRow(f->db(), u"SELECT COD_CLT, DSC_RDQ, FCH_RDQ, COD_USR1 FROM DAT_RDQ"_s);
    QCOMPARE(row->value(0).toInt(), ana);
    QCOMPARE(row->value(1).toString(), u"LLEGO FRIO"_s);
    QCOMPARE(row->value(2).toDate(), MasterDataFixture::Day);
    // The complaint records the current user in COD_USR1.
    QCOMPARE(row->value(3).toInt(), f->main->IDU_Act);
    // After saving, the telephone box shows the masked number.
    QCOMPARE(w->mskTelefono->displayText(), u"(809)555-0003"_s);

    // With no change pending, cancelChanges closes the window and re-enables its menu entry.
    w->cancelChanges();
    QTRY_VERIFY(!f->main->findChild<ComplaintList *>());
    QVERIFY(f->main->entry(u"RegistrodeQuejas1"_s)->isEnabled());
}

// Flattens every column of the first row of DAT_PMT and DAT_SPMT (shared database) and DAT_LPM
// (station's local database) into one list. Two equal snapshots show that nothing was written.
// Each table must already hold a row, because the results are dereferenced.
QVariantList TestSite::settingsSnapshot() const
{
    QVariantList out;
    const auto pmt = firstRow(f->db(), u"SELECT * FROM DAT_PMT"_s);
    const auto spmt = firstRow(f->db(), u"SELECT * FROM DAT_SPMT"_s);
    const auto lpm = firstRow(f->main->context().local, u"SELECT * FROM DAT_LPM"_s);
    for (const QSqlRecord &r : {*pmt, *spmt, *lpm}) {
        for (int i = 0; i < r.count(); ++i)
            out << r.value(i);
    }
    return out;
}

// Starts a session only if none exists yet. Reopening the editor in the same slot keeps the first
// session and its group.
ParametersEditor *TestSite::openParameters(int group)
{
    if (!f->main)
        f->start(group);
    return f->open<ParametersEditor>(u"Parametros1"_s);
}

// Each row names a line edit by object name, the text to put in it, and the message, prefixed with
// that field's label.
void TestSite::parameterRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative tax") << u"txtITBIS"_s << u"-5"_s
                                  << u"%ITBIS: El porcentaje debe estar entre 0 y 100."_s;
    QTest::newRow("tax over 100") << u"txtITBIS"_s << u"118"_s
                                  << u"%ITBIS: El porcentaje debe estar entre 0 y 100."_s;
    QTest::newRow("dollar at zero")
        << u"txtTasaDolar"_s << u"0"_s
        << u"Tasa del Dolar: La tasa debe ser mayor que 0 y no mayor que 1,000,000.00."_s;
    QTest::newRow("negative euro")
        << u"txtTasaEuro"_s << u"-65"_s << u"Tasa del Euro: La tasa debe ser mayor que 0."_s;
    QTest::newRow("no idle minutes")
        << u"txtTiempoEspera"_s << u"0"_s
        << u"Tiempo espera (Cerrar Turno): Debe ser un numero entre 1 y 1440."_s;
    // The minimum is 0 here, so a non-digit text gets the digits-only message with the 0 to 1440
    // range.
    QTest::newRow("cancel minutes in letters")
        << u"txtTiempoCancelacion"_s << u"diez"_s
        << u"Tiempo Cancelacion Facturas: Solo admite digitos (un numero entero entre 0 y "
           u"1440)."_s;
    QTest::newRow("negative delivery price")
        << u"txtDistanciaCorta"_s << u"-1"_s
        << u"Prc. Distanc. Corta: El monto no puede ser negativo."_s;
    // The surcharge kind defaults to a percentage, so 150 is refused. parametersSaveTogether
    // switches it to "$" and 150 passes.
    QTest::newRow("percentage surcharge over 100")
        << u"txtValor1"_s << u"150"_s
        << u"Parametro1 - Val. por Defecto: El porcentaje debe estar entre 0 y 100."_s;
    QTest::newRow("branch code with a letter")
        << u"txtSucursal"_s << u"12A"_s
        << u"Cod. Sucursal: Solo admite digitos (un numero entero entre 0 y 65535)."_s;
    QTest::newRow("port out of range")
        << u"txtPuerto"_s << u"70000"_s << u"Puerto: Debe ser un numero entre 1 y 65535."_s;
}

// One bad field refuses the whole save. The editor stays open, all three settings rows keep their
// values and no log entry is added.
void TestSite::parameterRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    ParametersEditor *w = openParameters();
    QVERIFY(w);
    const QVariantList before = settingsSnapshot();
    const int logs = f->folder.logCount();
    // Other fields changed too: none of it may be written.
    w->txtServidor->setText(u"ftp.example.com"_s);
    w->cbxCaja->setCurrentIndex(w->cbxCaja->findText(u"CAJA MESAS"_s));
    // findChild by the row's object name. It returns null, and the test crashes, if no such line
    // edit exists.
    w->findChild<QLineEdit *>(field)->setText(text);
    w->acceptChanges();
    QCOMPARE(f->messages->texts(), QStringList{message});
    QVERIFY(f->main->findChild<ParametersEditor *>());
    QCOMPARE(settingsSnapshot(), before);
    QCOMPARE(f->folder.logCount(), logs);
}

void TestSite::parametersSaveTogether()
{
    ParametersEditor *w = openParameters();
    // Stored values are shown with two decimals.
    QCOMPARE(w->txtITBIS->text(), u"18.00"_s);
    QCOMPARE(w->parametro1.value->text(), u"10.00"_s);
    w->txtITBIS->setText(u"16"_s);
    w->txtTasaDolar->setText(u"58.1234"_s);
    w->txtTiempoEspera->setText(u"45"_s);
    // A fixed-amount surcharge may exceed 100.
    w->parametro1.kind->setCurrentIndex(w->parametro1.kind->findText(u"$"_s));
    w->parametro1.value->setText(u"150"_s);
    w->cbxCaja->setCurrentIndex(w->cbxCaja->findText(u"CAJA MESAS"_s));
    w->txtSucursal->setText(u"7"_s);
    w->txtPuerto->setText(u"2121"_s);
    // A single accept writes DAT_PMT, DAT_SPMT and the station's DAT_LPM, adds one log entry and
    // closes the editor.
    w->acceptChanges();
    QVERIFY2(f->messages->shown.isEmpty(), qPrintable(f->messages->texts().join(u'|')));
    QTRY_VERIFY(!f->main->findChild<ParametersEditor *>());
    const auto pmt = firstRow(
        f->db(), u"SELECT IMP_PMT, TUS_PMT, TCS_PMT, COD_TIP1, VDF1_PMT, TEU_PMT FROM DAT_PMT"_s);
    QCOMPARE(pmt->value(0).toDouble(), 16.0);
    QCOMPARE(pmt->value(1).toDouble(), 58.1234);
    QCOMPARE(pmt->value(2).toInt(), 45);
    // The "$" kind is stored as COD_TIP1 1, and its value is compared as Money: 150 units times
    // Money::Scale.
    QCOMPARE(pmt->value(3).toInt(), 1);
    QCOMPARE(Money::fromVariant(pmt->value(4)), Money::fromUnits(150 * Money::Scale));
    // The euro rate was not touched and keeps its stored 65.
    QCOMPARE(pmt->value(5).toDouble(), 65.0);
    // "CAJA MESAS" is stored in the station's local database as register 3.
    QCOMPARE(scalar(f->main->context().local, u"SELECT COD_CJA FROM DAT_LPM"_s).toInt(), 3);
    const auto web = firstRow(f->db(), u"SELECT COD_SCS, PSRV_PMT FROM DAT_SPMT"_s);
    QCOMPARE(web->value(0).toInt(), 7);
    QCOMPARE(web->value(1).toInt(), 2121);
    QCOMPARE(f->folder.logCount(u"Modificacion de Parametros"_s), 1);
}

// A password found in clear is shown in a masked box and sealed on the next save. A new one is
// sealed with the installation key, and an untouched one keeps its sealed text.
void TestSite::ftpPasswordIsNeverStoredInClear()
{
    const QString password = u"s3creta-Clave.9"_s;
    // An older version kept it in the clear.
    run(f->db(), u"UPDATE DAT_SPMT SET PFTP_PMT = 'vieja-clave'"_s);
    ParametersEditor *w = openParameters();
    QCOMPARE(w->txtClaveFTP->echoMode(), QLineEdit::Password);
    QCOMPARE(w->txtClaveFTP->text(), u"vieja-clave"_s);
    // Saved untouched, the old one is sealed.
    w->acceptChanges();
    QTRY_VERIFY(!f->main->findChild<ParametersEditor *>());
    QString stored = f->value(u"SELECT PFTP_PMT FROM DAT_SPMT"_s).toString();
    QVERIFY(Secrets::isSealed(stored));
    // InstallationKey::key() opens it, so the same key must be available on the next load.
    QCOMPARE(Secrets::unseal(InstallationKey::key(), stored), std::optional(u"vieja-clave"_s));

    w = openParameters();
    QCOMPARE(w->txtClaveFTP->text(), u"vieja-clave"_s);
    w->txtClaveFTP->clear();
    QTest::keyClicks(w->txtClaveFTP, password);
    w->acceptChanges();
    QTRY_VERIFY(!f->main->findChild<ParametersEditor *>());
    stored = f->value(u"SELECT PFTP_PMT FROM DAT_SPMT"_s).toString();
    // Neither the whole password nor a part of it appears in the stored text.
    QVERIFY(!stored.contains(password) && !stored.contains(u"s3creta"_s));
    QCOMPARE(Secrets::unseal(InstallationKey::key(), stored), std::optional(password));

    // Reopened and saved without touching it: the sealed value stays as it was.
    w = openParameters();
    QCOMPARE(w->txtClaveFTP->text(), password);
    w->txtServidor->setText(u"ftp.example.com"_s);
    w->acceptChanges();
    QTRY_VERIFY(!f->main->findChild<ParametersEditor *>());
    // The stored text stays identical. Sealing again would change it, because each seal uses a
    // fresh nonce, so the editor rewrites the value only when the text changed.
    QCOMPARE(f->value(u"SELECT PFTP_PMT FROM DAT_SPMT"_s).toString(), stored);
}

// Changes to every settings table, including the password, vanish on cancel. The editor closes and
// its menu entry is enabled again.
void TestSite::cancelledParametersChangeNothing()
{
    ParametersEditor *w = openParameters();
    const QVariantList before = settingsSnapshot();
    w->txtITBIS->setText(u"10"_s);
    w->cbxCaja->setCurrentIndex(w->cbxCaja->findText(u"CAJA MESAS"_s));
    w->txtServidor->setText(u"ftp.example.com"_s);
    w->txtClaveFTP->setText(u"otra"_s);
    w->cancelChanges();
    QTRY_VERIFY(!f->main->findChild<ParametersEditor *>());
    QCOMPARE(settingsSnapshot(), before);
    QVERIFY(f->main->entry(u"Parametros1"_s)->isEnabled());
}

// The pre-billing checkbox is visible to groups 1 and 2 and hidden from group 3.
void TestSite::preBillingIsForAdministratorsAndAuditors_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("shown");
    QTest::newRow("administrator") << 1 << true;
    QTest::newRow("auditor") << 2 << true;
    QTest::newRow("supervisor") << 3 << false;
}

void TestSite::preBillingIsForAdministratorsAndAuditors()
{
    QFETCH(int, group);
    QFETCH(bool, shown);
    ParametersEditor *w = openParameters(group);
    QVERIFY(w);
    // isVisibleTo(w) checks against the editor itself, so it works whether or not the editor is on
    // screen.
    QCOMPARE(w->chkPreImpresion->isVisibleTo(w), shown);
}

void TestSite::companyData()
{
    f->start(3);
    auto *w = f->open<CompanyDataEditor>(u"DatosdelaCompania1"_s);
    QVERIFY(w);
    QCOMPARE(w->txtNombre->text(), u"MI RESTAURANTE"_s);
    w->txtNombre->setText(u"EL FOGON"_s);
    w->txtTelefono1->setText(u"8095550100"_s);
    w->txtEmail->setText(u"info@"_s);
    w->acceptChanges();
    // A bad e-mail is refused first, with the form left open for correction.
    QCOMPARE(f->messages->texts(),
             QStringList{u"El E-Mail \"info@\" no es valido (ejemplo: nombre@dominio.com)"_s});
    w->txtEmail->setText(u"info@elfogon.do"_s);
    // Another station saves the business data first.
    run(f->db(), u"UPDATE DAT_CMP SET WEB_CMP = 'www.otro.do', COD_EDM = COD_EDM + 1"_s);
    f->messages->clear();
    w->acceptChanges();
    QCOMPARE(f->messages->shown.size(), 1);
    QVERIFY(f->messages->shown.first().second.contains(u"otra estacion"_s));
    // The refused save leaves the stored name unchanged.
    QCOMPARE(f->value(u"SELECT NOM_CMP FROM DAT_CMP"_s).toString(), u"MI RESTAURANTE"_s);
    w->cancelChanges();
    QTRY_VERIFY(!f->main->findChild<CompanyDataEditor *>());

    f->messages->clear();
    w = f->open<CompanyDataEditor>(u"DatosdelaCompania1"_s);
    // Reopening loads the other station's web address, and the save now passes against the current
    // counter.
    QCOMPARE(w->txtWeb->text(), u"www.otro.do"_s);
    w->txtNombre->setText(u"EL FOGON"_s);
    w->txtTelefono1->setText(u"8095550100"_s);
    w->acceptChanges();
    QVERIFY(f->messages->shown.isEmpty());
    const auto row =
        firstRow(f->db(), u"SELECT NOM_CMP, TEL1_CMP, TEL2_CMP, WEB_CMP FROM DAT_CMP"_s);
    QCOMPARE(row->value(0).toString(), u"EL FOGON"_s);
    QCOMPARE(row->value(1).toString(), u"(809)555-0100"_s);
    // The empty second telephone is stored as the blank mask, and the other station's web address
    // stays.
    QCOMPARE(row->value(2).toString(), u"(   )   -    "_s);
    QCOMPARE(row->value(3).toString(), u"www.otro.do"_s);
}

QTEST_MAIN(TestSite)
#include "tst_site.moc"
