/*
 * Builds a sales main window with the cash windows on a test company folder. The constructor sets
 * the clock to Day at 15:30, seeds Random and adds three shifts, a second cash register and the
 * shift settings, unless the folder reports itself unavailable. startAs then starts the program
 * logged in as a user of the given group and sets the workstation to Day, shift 1, register 1.
 * Helpers insert invoices, removed lines, cancellations and cash counts into db(), read single
 * values, and collect the PDFs newly printed under wdir/pdf. When QUENDRA_CASH_SHOTS is set, new
 * PDFs and window pictures are copied into that folder.
 */
#include "CashFixture.h"

#include "cash/CashWindows.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Random.h"
#include "frame/UserAccounts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;
using namespace quendra;

CashFixture::CashFixture() : MainWindowFixture(QDateTime(Day, QTime(15, 30)))
{
    // A fixed seed makes the random values the same on every run.
    Random::seed(7);
    // A non-empty result from unavailable() leaves the data unchanged.
    if (!m_folder->unavailable().isEmpty())
        return;
    run(db(), u"UPDATE DAT_TRN SET NOM_TRN = 'MAÑANA', INI_TRN = '07:00:00',"
              " FIN_TRN = '14:59:59' WHERE ID_TRN = 1"_s);
    // The three shifts cover the whole day; shift 3 crosses midnight, and the 15:30 clock falls in
    // shift 2.
    run(db(), u"INSERT INTO DAT_TRN (ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM)"
              " VALUES (2, 'TARDE', '15:00:00', '21:59:59', '', 0),"
              " (3, 'NOCHE', '22:00:00', '06:59:59', '', 0)"_s);
    run(db(), u"INSERT INTO LPM_CJA (ID_CJA, DSC_CJA) VALUES (2, 'CAJA DELIVERY')"_s);
    run(db(), u"UPDATE DAT_PMT SET FCH_TRN = ?, COD_TRN = 1, TCS_PMT = 600"_s, {Day});
}

SalesMainWindow &CashFixture::startAs(int group)
{
    // One program at a time: a second start first ends the one before.
    if (m_main) {
        m_main->close();
        settle();
        m_main.reset();
        settle();
    }
    // Group 1 uses user 1; any other group gets a new user whose name and password are built from
    // the group number.
    m_user = group == 1
                 ? 1
                 : m_folder->addUser(u"GRUPO%1"_s.arg(group), u"Clave.%1x"_s.arg(group), group);
    m_main = std::make_unique<SalesMainWindow>();
    SalesWindowOpeners openers;
    addCashWindows(openers);
    m_main->setWindowOpeners(openers);
    // An empty terminate handler keeps the program from ending the test when it shuts down.
    m_main->setTerminateHandler([] {});
    // A failed start-up stops the whole test run and shows the messages collected so far.
    if (!m_main->startUp(m_folder->wdir(), {}))
        qFatal("VENTAS did not start: %s", qPrintable(m_messages->texts().join(u" | "_s)));
    m_main->logIn(*UserAccounts::byId(db(), m_user));
    setWorkstation(Day, 1, 1);
    m_main->resize(1200, 800);
    m_main->show();
    // Drops start-up messages so tests see only their own.
    m_messages->clear();
    return *m_main;
}

QSqlDatabase CashFixture::local() const
{
    return m_main->context().local;
}

void CashFixture::setWorkstation(const QDate &date, int shift, int cashRegister)
{
    // Writes the local settings and makes the window reread them, since it does not pick up the
    // change by itself.
    run(local(), u"UPDATE DAT_LPM SET FCH_TRN = ?, COD_TRN = ?, COD_CJA = ?"_s,
        {date, shift, cashRegister});
    m_main->rereadSettings();
}

qint64 CashFixture::addInvoice(const CashInvoice &i)
{
    // Adds a type-2 invoice at 10:00 with the amounts from the description and returns its new id.
    return insertedId(
        run(db(),
            u"INSERT INTO DAT_FAC (COD_TFC, FCH_FAC, HRA_FAC, COD_MND, TUS_FAC, TEU_FAC, TOT_FAC,"
            " PEF_FAC, PTR_FAC, TDV_FAC, EST_FAC, COD_TRN, COD_CJA, COD_USR1, COD_USR2, COD_EDM)"
            " VALUES (2, ?, '10:00:00', ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, 1, 0, 1)"_s,
            {i.date, i.currency, i.usRate, i.euroRate, i.cash, i.card, i.change, i.state, i.shift,
             i.cashRegister}));
}

void CashFixture::addRemovedLine(const QDate &date, int quantity, const QString &value)
{
    // The same value goes into PRE_FAC and VAL_FAC.
    run(db(),
        u"INSERT INTO FAC_DTA2 (COD_FAC, COD_TIP, COD_TRN, COD_CJA, FCH_FAC, HRA_FAC, CTD_FAC,"
        " COD_PDT, PDT_FAC, PRE_FAC, VAL_FAC, COD_USR1, COD_USR2, COD_EDM)"
        " VALUES (-5, 1, 0, 0, ?, '09:00:00', ?, 1, 'QUITADO', ?, ?, 1, 1, 0)"_s,
        {date, quantity, value, value});
}

void CashFixture::addCancellation(const QDate &date, const QString &total)
{
    run(db(),
        u"INSERT INTO FAC_CLD (COD_USR, FCH_FAC, HRA_FAC, COD_TFC, COD_MSS, COD_CTA, COD_DVY,"
        " COD_CLT, COD_CCMP, COD_SCLT, TOT_FAC) VALUES (1, ?, '11:00:00', 1, 1, 0, 0, 0, 0, 0, ?)"_s,
        {date, total});
}

qint64 CashFixture::addCashCount(const QDate &date, int shift, int cashRegister, bool valid)
{
    // valid becomes EST_CDE 1, invalid becomes 0.
    return insertedId(
        run(db(),
            u"INSERT INTO DAT_CDE (FCH_CDE, COD_TRN, COD_CJA, MTE_CDE, MPG_CDE, MTT_CDE, BEF_FAC,"
            " BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, COD_USR1, COD_USR2, EST_CDE, COD_EDM)"
            " VALUES (?, ?, ?, 100, 0, 0, 100, 0, 0, 0, 0, 0, 1, 0, ?, 5)"_s,
            {date, shift, cashRegister, valid ? 1 : 0}));
}

QVariant CashFixture::value(const QString &sql, const QVariantList &binds) const
{
    return scalar(db(), sql, binds);
}

QStringList CashFixture::newPrints()
{
    QStringList fresh;
    const QDir pdfs(m_folder->wdir() + u"/pdf"_s);
    // Sorted by name. m_seenPrints remembers what earlier calls returned, so each call reports
    // only PDFs that appeared since the last one.
    for (const QFileInfo &file : pdfs.entryInfoList({u"*.pdf"_s}, QDir::Files, QDir::Name)) {
        if (!m_seenPrints.contains(file.filePath()))
            fresh << file.filePath();
    }
    m_seenPrints << fresh;
    // Kept for a look, with the window pictures.
    if (const QString folder = qEnvironmentVariable("QUENDRA_CASH_SHOTS"); !folder.isEmpty()) {
        for (const QString &pdf : std::as_const(fresh))
            QFile::copy(pdf, folder + u'/' + QFileInfo(pdf).fileName());
    }
    return fresh;
}

QString CashFixture::reportName(const QString &pdf)
{
    // The report name is the part before the first underscore: "rptBTR_20150320_101500_000.pdf"
    // gives "rptBTR".
    return QFileInfo(pdf).fileName().section(u'_', 0, 0);
}

void CashFixture::shot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUENDRA_CASH_SHOTS");
    if (folder.isEmpty() || !window)
        return;
    QDir().mkpath(folder);
    // Pictures the parent when there is one, so the frame around the window is included.
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->grab().save(folder + u'/' + name + u".png"_s);
}
