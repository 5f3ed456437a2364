#include "SecurityFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "security/UserLogQuery.h"
#include "security/UserStore.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace quendra;
using Kind = Messages::Kind;

namespace {

QStringList actions(const QueryWindow &window)
{
    QStringList out;
    for (int row = 0; row < window.rowCount(); ++row)
        out << window.model()->record(row).value(u"ACC_BTR"_s).toString();
    return out;
}

QString pdfText(const QString &path)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class UserLogTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void onlyAdministratorsAndAuditors_data();
    void onlyAdministratorsAndAuditors();
    void openingShowsToday();
    void filters_data();
    void filters();
    void userFilterReachesOnlyExistingIds();
    void purgeCutoff_data();
    void purgeCutoff();
    void purgeOnADayOfMarch_data();
    void purgeOnADayOfMarch();
    void reportIncludesItsOwnEntry();

private:
    void seedLog();
    std::unique_ptr<SecurityFixture> f;
    int m_auditor = 0;
    int m_waiter = 0;
};

void UserLogTest::init()
{
    f = std::make_unique<SecurityFixture>();
    if (!f->unavailable().isEmpty())
        return;
    m_auditor = f->folder().addUser(u"AUDITOR"_s, u"audit1"_s, 2);
    m_waiter = f->folder().addUser(u"MESERO"_s, u"mesero1"_s, 5);
}

void UserLogTest::cleanup()
{
    f.reset();
}

void UserLogTest::seedLog()
{
    f->addLog(m_waiter, u"dic"_s, QDate(2014, 12, 31));
    f->addLog(m_waiter, u"ene"_s, QDate(2015, 1, 1));
    f->addLog(m_auditor, u"feb"_s, QDate(2015, 2, 28));
    f->addLog(m_auditor, u"mar10"_s, QDate(2015, 3, 10));
    f->addLog(m_waiter, u"hoy"_s, SecurityFixture::Today);
}

void UserLogTest::onlyAdministratorsAndAuditors_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("opens");
    QTest::newRow("administrator") << 1 << true;
    QTest::newRow("auditor") << 2 << true;
    QTest::newRow("supervisor") << 3 << false;
    QTest::newRow("waiter") << 5 << false;
}

void UserLogTest::onlyAdministratorsAndAuditors()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, group);
    QFETCH(bool, opens);
    const int user = group == 1 ? 1 : f->folder().addUser(u"OTRO"_s, u"otro1"_s, group);
    SecurityMainWindow &main = f->startAs(user);
    QPointer<UserLogQuery> query = f->openLogQuery();
    QCOMPARE(!query.isNull(), opens);
    QCOMPARE(main.BitacoradeUsuarios1()->isEnabled(), !opens);
    if (!opens) {
        QVERIFY(f->messages().saw(
            Kind::Information,
            u"Debe ser Administrador o Auditor para ver la Bitacora de Usuarios"_s));
        return;
    }
    QCOMPARE(query->windowTitle(), u"Consulta - Bitacora de Usuarios"_s);
    query->close();
    SecurityFixture::settle();
    QVERIFY(query.isNull());
    QVERIFY(main.BitacoradeUsuarios1()->isEnabled());
}

void UserLogTest::openingShowsToday()
{
    REQUIRE_FIXTURE(*f);
    seedLog();
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    QCOMPARE(query->cbxFiltro()->currentText(), u"Hoy"_s);
    // Today's seeded entry and this session's login.
    QCOMPARE(actions(*query), (QStringList{u"hoy"_s, u"Inicio de Sesion en, Seguridad"_s}));
    const QSqlRecord first = query->model()->record(0);
    QCOMPARE(first.value(u"USN_BTR"_s).toString(), u"MESERO"_s);
    QCOMPARE(first.value(u"USG_BTR"_s).toString(),
             scalar(f->db(), u"SELECT NOM_USG FROM USR_USG WHERE ID_USG = 5"_s).toString());
    QVERIFY(!query->lblBuscar1()->isVisible());
}

void UserLogTest::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QDate>("date1");
    QTest::addColumn<QDate>("date2");
    QTest::addColumn<QString>("user"); // "" / "waiter" / "auditor"
    QTest::addColumn<QStringList>("expected");
    const QString login = u"Inicio de Sesion en, Seguridad"_s;
    const QDate none;
    QTest::newRow("Todos") << int(UserLogQuery::Todos) << none << none << QString()
                           << QStringList{u"dic"_s,   u"ene"_s, u"feb"_s,
                                          u"mar10"_s, u"hoy"_s, login};
    QTest::newRow("Por Usuario") << int(UserLogQuery::PorUsuario) << none << none << u"waiter"_s
                                 << QStringList{u"dic"_s, u"ene"_s, u"hoy"_s};
    QTest::newRow("Por Dia") << int(UserLogQuery::PorDia) << QDate(2015, 2, 28) << none << QString()
                             << QStringList{u"feb"_s};
    QTest::newRow("Por Dia without entries")
        << int(UserLogQuery::PorDia) << QDate(2015, 2, 27) << none << QString() << QStringList{};
    QTest::newRow("Desde - Hasta")
        << int(UserLogQuery::DesdeHasta) << QDate(2015, 1, 1) << QDate(2015, 3, 10) << QString()
        << QStringList{u"ene"_s, u"feb"_s, u"mar10"_s};
    QTest::newRow("Desde - Hasta swapped")
        << int(UserLogQuery::DesdeHasta) << QDate(2015, 3, 10) << QDate(2015, 1, 1) << QString()
        << QStringList{u"ene"_s, u"feb"_s, u"mar10"_s};
    QTest::newRow("Desde - Hasta one day")
        << int(UserLogQuery::DesdeHasta) << QDate(2014, 12, 31) << QDate(2014, 12, 31) << QString()
        << QStringList{u"dic"_s};
}

void UserLogTest::filters()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, filter);
    QFETCH(QDate, date1);
    QFETCH(QDate, date2);
    QFETCH(QString, user);
    QFETCH(QStringList, expected);
    seedLog();
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(filter);
    query->showChosenFilter();
    if (date1.isValid()) {
        QVERIFY(query->dtpBuscar1()->isVisible());
        QCOMPARE(query->dtpBuscar1()->date(), SecurityFixture::Today);
        query->dtpBuscar1()->setDate(date1);
    }
    if (date2.isValid()) {
        QVERIFY(query->dtpBuscar2()->isVisible());
        query->dtpBuscar2()->setDate(date2);
    }
    if (!user.isEmpty()) {
        QVERIFY(query->speUsuario()->isVisible());
        query->speUsuario()->setValue(user == u"waiter"_s ? m_waiter : m_auditor);
    }
    query->runFilter();
    // The login entry of this session belongs to user 1.
    QStringList got = actions(*query);
    if (filter == UserLogQuery::Todos)
        QCOMPARE(got.size(), expected.size());
    QCOMPARE(got, expected);
}

void UserLogTest::userFilterReachesOnlyExistingIds()
{
    REQUIRE_FIXTURE(*f);
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(UserLogQuery::PorUsuario);
    query->showChosenFilter();
    QCOMPARE(query->lblBuscar1()->text(), u"ID# Usuario:"_s);
    QCOMPARE(query->speUsuario()->minimum(), 1);
    QCOMPARE(query->speUsuario()->maximum(), f->userCount());
    QCOMPARE(query->speUsuario()->value(), 1);
    query->speUsuario()->setValue(f->userCount() + 5);
    QCOMPARE(query->speUsuario()->value(), f->userCount());
}

void UserLogTest::purgeCutoff_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("cutoff");
    QTest::newRow("15 March") << QDate(2015, 3, 15) << QDate(2015, 1, 1);
    QTest::newRow("1 January crosses the year") << QDate(2015, 1, 1) << QDate(2014, 11, 1);
    QTest::newRow("29 February") << QDate(2016, 2, 29) << QDate(2015, 12, 1);
    QTest::newRow("31 December") << QDate(2015, 12, 31) << QDate(2015, 10, 1);
}

void UserLogTest::purgeCutoff()
{
    QFETCH(QDate, today);
    QFETCH(QDate, cutoff);
    QCOMPARE(UserStore::purgeCutoff(today), cutoff);
}

void UserLogTest::purgeOnADayOfMarch_data()
{
    QTest::addColumn<int>("day");
    QTest::newRow("1 March") << 1;
    QTest::newRow("15 March") << 15;
    QTest::newRow("31 March") << 31;
}

void UserLogTest::purgeOnADayOfMarch()
{
    REQUIRE_FIXTURE(*f);
    QFETCH(int, day);
    seedLog();
    Clock::setFixed(QDateTime(QDate(2015, 3, day), QTime(12, 0)));
    f->startAs(1);
    UserLogQuery *query = f->openLogQuery();
    query->cbxFiltro()->setCurrentIndex(UserLogQuery::Todos);
    query->runFilter();
    const int before = query->rowCount();
    query->purgeOldEntries();
    QVERIFY(f->messages().shown.isEmpty());
    // Only December went; the grid was re-read with its filter.
    QCOMPARE(query->rowCount(), before - 1);
    QVERIFY(!actions(*query).contains(u"dic"_s));
    QVERIFY(actions(*query).contains(u"ene"_s));
    QVERIFY(actions(*query).contains(u"feb"_s));
    QCOMPARE(
        scalar(f->db(), u"SELECT COUNT(*) FROM USR_BTR WHERE FCH_BTR < ?"_s, {QDate(2015, 1, 1)})
            .toInt(),
        0);
    // The purge itself is not logged.
    QCOMPARE(f->folder().logCount(), before - 1);
}

void UserLogTest::reportIncludesItsOwnEntry()
{
    REQUIRE_FIXTURE(*f);
    seedLog();
    f->startAs(m_auditor);
    UserLogQuery *query = f->openLogQuery();
    query->generateReport();
    QCOMPARE(f->messages().texts(), QStringList());
    QCOMPARE(f->folder().logCount(u"Generacion, Reporte de Bitacora de Usuarios"_s), 1);
    QVERIFY(actions(*query).contains(u"Generacion, Reporte de Bitacora de Usuarios"_s));
    const QString pdf = query->lastReportPdf();
    QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(u"Bitacora de Usuarios"_s), qPrintable(text));
    QVERIFY(text.contains(u"Generacion, Reporte de Bitacora de Usuarios"_s));
    QVERIFY(text.contains(u"AUDITOR"_s));
    QVERIFY(text.contains(u"hoy"_s));
    QVERIFY(text.contains(u"Ver: Hoy"_s));
    QVERIFY2(text.contains(u"MI RESTAURANTE"_s), qPrintable(text)); // the business heads the page
    QVERIFY(!text.contains(u"mar10"_s));
    QVERIFY(!text.contains(u"feb"_s));
}

QTEST_MAIN(UserLogTest)
#include "tst_userlog.moc"
