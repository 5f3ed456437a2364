// The company window: one company per document number (compared on its
// digits), the document box following the document type, the order screens'
// hand-back, deletion while sales name a company, and the search.
#include "MasterDataFixture.h"

#include "customers/CompanyList.h"
#include "customers/PartySearch.h"
#include "frame/Db.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;

// Each test gets a new fixture in init; open() then starts the program and opens the company
// window.
class TestCompanies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void documentIsUniqueByDigits_data();
    void documentIsUniqueByDigits();
    void savedAgainWithItsOwnDocument();
    void incompleteDocumentIsRefused();
    void typeChangeClearsTheDocument();
    void orderScreenReceivesTheCompanyAndTheWindowCloses();
    void deletionRefusedWhileNamed_data();
    void deletionRefusedWhileNamed();
    void deletionTakesTheDetailRows();
    void searchByDigits();

private:
    // Starts the program as a group 1 user and triggers the menu entry; the result is null if no
    // window opened.
    CompanyList *open();
    void addCompany(CompanyList *w, const QString &name, int type, const QString &digits);

    std::unique_ptr<MasterDataFixture> f;
};

void TestCompanies::init()
{
    f = std::make_unique<MasterDataFixture>();
    if (!f->unavailable().isEmpty())
        QSKIP(qPrintable(f->unavailable()));
}

void TestCompanies::cleanup()
{
    f.reset();
}

CompanyList *TestCompanies::open()
{
    f->start(1);
    return f->open<CompanyList>(u"Companias1"_s);
}

// Fills the window as a user would: type 1 picks RNC and any other type picks CEDULA.
// applyDocumentType runs before the digits are typed, so the mask matches the chosen type.
void TestCompanies::addCompany(CompanyList *w, const QString &name, int type, const QString &digits)
{
    w->addNew();
    w->txtNombre->setText(name);
    w->cbxTipodeDoc->setCurrentIndex(w->cbxTipodeDoc->findText(type == 1 ? u"RNC"_s : u"CEDULA"_s));
    w->applyDocumentType();
    w->mskDocumento->setText(digits);
    w->saveChanges();
}

// stored is the raw DCL_CCMP text seeded for the existing company. A match is found on digits
// whatever separators are stored, while a CEDULA whose first digits are the same counts as a
// different document.
void TestCompanies::documentIsUniqueByDigits_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    const QString taken = u"El RNC o Cedula: 101-00000-1 pertenece,\n\ral Compañia: FARMACIA"_s;
    QTest::newRow("same number, dashed") << u"101-00000-1"_s << 1 << u"101000001"_s << taken;
    QTest::newRow("stored without dashes") << u"101000001"_s << 1 << u"101000001"_s << taken;
    QTest::newRow("stored with blanks") << u"101 00000 1"_s << 1 << u"101000001"_s << taken;
    QTest::newRow("another number") << u"101-00000-1"_s << 1 << u"101000002"_s << QString();
    QTest::newRow("a cedula starting alike")
        << u"101-00000-1"_s << 2 << u"10100000100"_s << QString();
}

void TestCompanies::documentIsUniqueByDigits()
{
    QFETCH(QString, stored);
    QFETCH(int, type);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    f->addCompany(u"FARMACIA"_s, 1, stored);
    CompanyList *w = open();
    addCompany(w, u"CONSTRUCTORA"_s, type, typed);
    // A refused save records only the ownership message; an accepted save records none.
    QCOMPARE(f->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // A refused save leaves the window in adding mode.
    QCOMPARE(w->isAdding(), !message.isEmpty());
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CCMP WHERE NOM_CCMP = 'CONSTRUCTORA'"_s),
             message.isEmpty() ? 1 : 0);
}

// Saving an edit with an unchanged document must not clash with the company's own row.
void TestCompanies::savedAgainWithItsOwnDocument()
{
    const int id = f->addCompany(u"FARMACIA"_s, 1, u"101-00000-1"_s);
    CompanyList *w = open();
    QVERIFY(w->list()->moveToKey(id));
    QCOMPARE(w->mskDocumento->displayText(), u"101-00000-1"_s);
    w->editCurrent();
    w->txtNombre->setText(u"FARMACIA LA ESQUINA"_s);
    w->saveChanges();
    QVERIFY(f->messages->shown.isEmpty());
    const auto row =
        firstRow(f->db(), u"SELECT NOM_CCMP, DCL_CCMP FROM DAT_CCMP WHERE ID_CCMP = ?"_s, {id});
    QCOMPARE(row->value(0).toString(), u"FARMACIA LA ESQUINA"_s);
    QCOMPARE(row->value(1).toString(), u"101-00000-1"_s);
}

void TestCompanies::incompleteDocumentIsRefused()
{
    CompanyList *w = open();
    addCompany(w, u"FARMACIA"_s, 1, u"10100"_s);
    // The incomplete document is reported first. After both fields are cleared, only the
    // missing-name message remains, and no row is ever saved.
    QCOMPARE(f->messages->texts(),
             QStringList{u"Tiene que especificar el RNC o Cedula completo"_s});
    w->mskDocumento->setText(QString());
    w->txtNombre->clear();
    f->messages->clear();
    w->saveChanges();
    QCOMPARE(f->messages->texts(), QStringList{u"Tiene que especificar un Nombre"_s});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CCMP"_s), 0);
}

void TestCompanies::typeChangeClearsTheDocument()
{
    CompanyList *w = open();
    w->addNew();
    QCOMPARE(w->cbxTipodeDoc->currentText(), u"RNC"_s);
    w->mskDocumento->setText(u"101000001"_s);
    QCOMPARE(w->mskDocumento->displayText(), u"101-00000-1"_s);
    // The same type again keeps the number.
    w->applyDocumentType();
    QCOMPARE(w->mskDocumento->displayText(), u"101-00000-1"_s);
    w->cbxTipodeDoc->setCurrentIndex(w->cbxTipodeDoc->findText(u"CEDULA"_s));
    w->applyDocumentType();
    QCOMPARE(w->mskDocumento->displayText(), u"___-_______-_"_s);
    w->mskDocumento->setText(u"00112345678"_s);
    QCOMPARE(w->mskDocumento->displayText(), u"001-1234567-8"_s);
    w->cbxTipodeDoc->setCurrentIndex(w->cbxTipodeDoc->findText(u"RNC"_s));
    w->applyDocumentType();
    QCOMPARE(w->mskDocumento->displayText(), u"___-_____-_"_s);
}

// Runs as a group 3 user. openForOrder opens the window in adding mode, prefilled with type 2 as
// CEDULA and the given digits. After the save, the callback receives the new id and the window
// closes.
void TestCompanies::orderScreenReceivesTheCompanyAndTheWindowCloses()
{
    f->start(3);
    QObject screen;
    QList<int> received;
    QPointer<CompanyList> w =
        CompanyList::openForOrder(*f->main, PartyOrigin::Local, u"00112345678"_s, 2, &screen,
                                  [&received](int id) { received << id; });
    QVERIFY(w);
    QVERIFY(w->isAdding());
    QCOMPARE(w->origin(), PartyOrigin::Local);
    QCOMPARE(w->cbxTipodeDoc->currentText(), u"CEDULA"_s);
    QCOMPARE(w->mskDocumento->displayText(), u"001-1234567-8"_s);
    w->txtNombre->setText(u"PEDRO ALMONTE"_s);
    w->saveChanges();
    QVERIFY2(f->messages->shown.isEmpty(), qPrintable(f->messages->texts().join(u'|')));
    const int id =
        f->value(u"SELECT ID_CCMP FROM DAT_CCMP WHERE DCL_CCMP = '001-1234567-8'"_s).toInt();
    QVERIFY(id > 0);
    QCOMPARE(received, QList<int>{id});
    // Polls, because the window is not yet gone when saveChanges returns.
    QTRY_VERIFY(w.isNull());
    // Once the window is closed, the menu entry is enabled again.
    QVERIFY(f->main->entry(u"Companias1"_s)->isEnabled());
}

// Each statement binds the company id into a different table, and user is the name that the
// refusal lists.
void TestCompanies::deletionRefusedWhileNamed_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("user");
    QTest::newRow("invoice") << u"INSERT INTO DAT_FAC (IDN_FAC, EST_FAC, COD_CCMP) "
                                "VALUES ('20260310000001', 'FC', ?)"_s
                             << u"Facturas"_s;
    QTest::newRow("open table account")
        << u"INSERT INTO DAT_FAC2 (COD_MSS, COD_CTA, EST_FAC, COD_CCMP) VALUES (9, 0, 'TB', ?)"_s
        << u"Cuentas de Mesas en uso"_s;
    QTest::newRow("cancelled account")
        << u"INSERT INTO FAC_CLD (COD_USR, COD_TFC, COD_CCMP) VALUES (1, 1, ?)"_s
        << u"Cuentas Canceladas"_s;
}

void TestCompanies::deletionRefusedWhileNamed()
{
    QFETCH(QString, statement);
    QFETCH(QString, user);
    const int id = f->addCompany(u"FARMACIA"_s, 1, u"101-00000-1"_s);
    run(f->db(), statement, {id});
    CompanyList *w = open();
    QVERIFY(w->list()->moveToKey(id));
    // The refusal leaves the company in place.
    w->deleteCurrent();
    QCOMPARE(f->messages->texts(), QStringList{MasterDataFixture::stillNamed(u"Compañia"_s, user)});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CCMP"_s), 1);
}

void TestCompanies::deletionTakesTheDetailRows()
{
    const int id = f->addCompany(u"FARMACIA"_s, 1, u"101-00000-1"_s);
    const int other = f->addCompany(u"TECNOLOGIA"_s, 1, u"131-55555-1"_s);
    run(f->db(), u"INSERT INTO CCMP_DTA (COD_CCMP) VALUES (?), (?), (?)"_s, {id, id, other});
    CompanyList *w = open();
    QVERIFY(w->list()->moveToKey(id));
    w->deleteCurrent();
    // The responder records the confirmation question. The deletion removes that company's
    // CCMP_DTA rows and leaves the other company's row.
    QCOMPARE(f->messages->texts(),
             QStringList{u"Esta seguro que quiere eleminar este Compañia?\r\nFARMACIA"_s});
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM DAT_CCMP"_s), 1);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CCMP_DTA WHERE COD_CCMP = ?"_s, {id}), 0);
    QCOMPARE(f->count(u"SELECT COUNT(*) FROM CCMP_DTA WHERE COD_CCMP = ?"_s, {other}), 1);
}

void TestCompanies::searchByDigits()
{
    f->addCompany(u"FARMACIA"_s, 1, u"101-00000-1"_s);
    const int id = f->addCompany(u"ALMONTE"_s, 2, u"001-1234567-8"_s);
    CompanyList *w = open();
    w->list()->searchEntry()->trigger();
    auto *search = f->main->findChild<PartySearch *>();
    QVERIFY(search);
    QCOMPARE(search->windowTitle(), u"Buscar - Compañia"_s);
    // Name order: Almonte first.
    QCOMPARE(search->currentId(), id);
    search->txtBuscar->setText(u"101000001"_s);
    search->runSearch();
    // The RNC digits, typed without dashes, find the other company.
    QVERIFY(search->currentId() != id);
    search->txtBuscar->setText(u"001 1234567 8"_s);
    search->runSearch();
    QCOMPARE(search->currentId(), id);
    search->selectCurrent();
    // Selecting a result moves the list to that company.
    QCOMPARE(w->list()->currentKey().toInt(), id);
    QVERIFY(f->messages->shown.isEmpty());
    search->txtBuscar->setText(u"999999999"_s);
    search->runSearch();
    // A search with no match reports it with this message.
    QCOMPARE(f->messages->texts(),
             QStringList{u"No se encontro ninguna Compañia con ese RNC o Cedula"_s});
}

QTEST_MAIN(TestCompanies)
#include "tst_companies.moc"
