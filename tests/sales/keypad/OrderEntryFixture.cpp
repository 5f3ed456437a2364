/*
 * Builds the order-entry fixture. The constructor fixes the clock at 20:00 on Day and seeds the
 * random numbers. Then, only if the program folder is usable, it points the installation key at
 * the folder and fills a small menu of classifications, presentations, products and standard
 * comments. The destructor resets the clock and drops any second-station connection. context fills
 * an OrderEntryContext with a fixed cashier, rates and customer, lines reads back an owner's
 * working lines, addInvoice stores a sold invoice, and whenModalOpens polls the event loop for the
 * next modal dialog.
 */
#include "OrderEntryFixture.h"

#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/InstallationKey.h"
#include "frame/Random.h"

#include <QApplication>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace quendra;

const QDate OrderEntryFixture::Day(2026, 3, 10);

namespace {

// Inserts one product with unit, active flag and stamp fixed at 1. checked, opening and minimum
// fill VEX_PDT, BLI_PDT and BLM_PDT, so only REFRESCO is given 1, 100 and 5. Prices are whole
// units: 300 appears as 300.00.
void product(const QSqlDatabase &db, int id, int classification, int presentation,
             const QString &name, int price, int zone, int checked = 0, int opening = 0,
             int minimum = 0)
{
    run(db,
        u"INSERT INTO DAT_PDT (ID_PDT, COD_PPP, COD_PPS, NOM_PDT, COD_UND, APL_PDT, PRC_PDT, "
        "BLI_PDT, BLM_PDT, VEX_PDT, DSC_PDT, COD_EDM, IDN_PDT, COD_ZDC) "
        "VALUES (?, ?, ?, ?, 1, 1, ?, ?, ?, ?, '', 1, '', ?)"_s,
        {id, classification, presentation, name, price, opening, minimum, checked, zone});
}

} // namespace

OrderEntryFixture::OrderEntryFixture()
{
    // The clock and seed are set before the availability check, so even an unusable folder leaves
    // them fixed; the destructor resets the clock.
    Clock::setFixed(QDateTime(Day, QTime(20, 0)));
    Random::seed(7);
    if (!unavailable().isEmpty())
        return;
    InstallationKey::useFile(InstallationKey::pathIn(folder.wdir()));
    // The recorder exists only for a usable folder. A test that resets it gets real message boxes
    // instead.
    messages = std::make_unique<RecordingResponder>();
    const QSqlDatabase d = db();
    // The third value fills DDT_PPP. It is 0 for PLATOS, whose products go through presentations,
    // and 1 for the two direct classifications.
    const QList<QVariantList> classifications = {
        {1, u"PLATOS"_s, 0}, {2, u"BEBIDAS"_s, 1}, {3, u"INGREDIENTES EXTRA"_s, 1}};
    for (const QVariantList &c : classifications)
        run(d,
            u"INSERT INTO DAT_PPP (ID_PPP, NOM_PPP, APL_PPP, DDT_PPP, DSC_PPP, COD_EDM) "
            "VALUES (?, ?, 1, ?, '', 1)"_s,
            c);
    // classification, presentation, name, prefixed, sold as its product
    const QList<QVariantList> presentations = {{1, 1, u"GUISOS"_s, 0, 0},
                                               {1, 2, u"AGUA"_s, 0, 1},
                                               {1, 3, u"JUGO DE"_s, 1, 0},
                                               {2, 1, u""_s, 0, 0},
                                               {3, 1, u""_s, 0, 0}};
    // Classifications 2 and 3 each get an empty-named presentation 1, which products 20 and 30
    // point to.
    for (const QVariantList &p : presentations)
        run(d,
            u"INSERT INTO DAT_PPS (COD_PPP, ID_PPS, NOM_PPS, DDT_PPS, PPD_PPS, PRC_PPS, APL_PPS, "
            "DSC_PPS, COD_EDM) VALUES (?, ?, ?, ?, ?, 0, 1, '', 1)"_s,
            p);
    product(d, 10, 1, 1, u"POLLO GUISADO"_s, 300, 1);
    product(d, 11, 1, 1, u"RES GUISADA"_s, 425, 1);
    product(d, 12, 1, 2, u"AGUA"_s, 50, 2);
    product(d, 13, 1, 3, u"CHINOLA"_s, 125, 2);
    product(d, 20, 2, 1, u"REFRESCO"_s, 75, 2, 1, 100, 5);
    product(d, 30, 3, 1, u"EXTRA QUESO"_s, 50, 3);
    for (const QString &comment : {u"SIN SAL"_s, u"BIEN COCIDO"_s})
        run(d, u"INSERT INTO DAT_CMT (NOM_CMT, APL_CMT, DSC_CMT, COD_EDM) VALUES (?, 1, '', 1)"_s,
            {comment});
}

OrderEntryFixture::~OrderEntryFixture()
{
    // The "_other" connection exists only if otherStation was called. It is closed through a
    // temporary handle, so no QSqlDatabase copy is alive when removeDatabase runs.
    messages.reset();
    Clock::reset();
    if (unavailable().isEmpty()) {
        const QString name = db().connectionName() + u"_other"_s;
        if (QSqlDatabase::contains(name)) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
}

OrderEntryContext OrderEntryFixture::context(OrderScreen screen) const
{
    OrderEntryContext c;
    c.db = db();
    c.userId = Cashier;
    c.userGroup = 1;
    c.userName = u"ADMIN"_s;
    c.screen = screen;
    // WorkingId is also the default owner of lines(), so lines written through this context are
    // read back without arguments.
    c.owner = {.workingId = WorkingId};
    c.workingDate = Day;
    // Rates of 50 and 60 and a 50 % portion drive the dialog tests: 300 in dollars shows as 6.00,
    // and a 200 portion stores 100.00.
    c.rates = {.usDollar = invoicing::Rate::fromDouble(50),
               .euro = invoicing::Rate::fromDouble(60)};
    c.portionPercent = invoicing::Rate::fromDouble(50);
    c.customer = 1;
    c.subCustomer = 1;
    return c;
}

QSqlDatabase OrderEntryFixture::otherStation() const
{
    // Named after the main connection plus "_other", so repeated calls reuse one connection and
    // the destructor can find it.
    const QString name = db().connectionName() + u"_other"_s;
    QSqlDatabase other = QSqlDatabase::contains(name) ? QSqlDatabase::database(name)
                                                      : QSqlDatabase::cloneDatabase(db(), name);
    if (!other.isOpen() && !other.open())
        qFatal("the second station could not connect");
    return other;
}

QList<OrderEntryFixture::StoredLine> OrderEntryFixture::lines(int owner) const
{
    // Money columns come back as display strings, so 300 stored reads as 300.00 and tests compare
    // text. Rows come in ID_DTA order.
    QSqlQuery q = run(db(),
                      u"SELECT ID_DTA, COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, "
                      "CMT_PDT, COD_CMT, EDP_FAC, EDI_FAC, MPE_FAC, COD_ZDC, COD_USR1, COD_USR2, "
                      "COD_EDM FROM FAC_DTA12 WHERE COD_FAC = ? ORDER BY ID_DTA"_s,
                      {owner});
    QList<StoredLine> out;
    while (q.next()) {
        out.append({.id = q.value(0).toLongLong(),
                    .owner = q.value(1).toInt(),
                    .product = q.value(2).toInt(),
                    .name = q.value(3).toString(),
                    .quantity = q.value(4).toInt(),
                    .price = Money::fromVariant(q.value(5)).toDisplayString(),
                    .value = Money::fromVariant(q.value(6)).toDisplayString(),
                    .comment = q.value(7).toString(),
                    .standardComment = q.value(8).toInt(),
                    .portion = q.value(9).toInt(),
                    .printed = q.value(10).toInt(),
                    .starter = q.value(11).toInt(),
                    .zone = q.value(12).toInt(),
                    .createdBy = q.value(13).toInt(),
                    .changedBy = q.value(14).toInt(),
                    .stamp = q.value(15).toInt()});
    }
    return out;
}

qint64 OrderEntryFixture::addInvoice(const QDate &date, const QString &state,
                                     const QList<QPair<int, int>> &sold, int subCustomer)
{
    // Stores the invoice with COD_TRN and COD_CJA at 1 and COD_TFC at 2. Each sold pair becomes a
    // FAC_DTA line named VENDIDO at price 10, so (10, 3) stores value 30.
    QSqlQuery q = run(db(),
                      u"INSERT INTO DAT_FAC (FCH_FAC, COD_TRN, COD_CJA, EST_FAC, COD_SCLT, "
                      "COD_TFC) VALUES (?, 1, 1, ?, ?, 2)"_s,
                      {date, state, subCustomer});
    const qint64 id = insertedId(q);
    for (const auto &[productId, quantity] : sold)
        run(db(),
            u"INSERT INTO FAC_DTA (COD_FAC, COD_PDT, PDT_FAC, CTD_FAC, PRE_FAC, VAL_FAC, "
            "CMT_PDT, COD_CMT, EDP_FAC) VALUES (?, ?, 'VENDIDO', ?, 10, ?, ' ', 0, 0)"_s,
            {id, productId, quantity, 10 * quantity});
    return id;
}

namespace {

// Shared between successive polls: the step to run and how many polls have found no modal dialog
// so far.
struct ModalStep
{
    std::function<void(QDialog *)> step;
    int tries = 0;
};

void pollModal(const std::shared_ptr<ModalStep> &s)
{
    // A modal widget that is not a QDialog counts as none. Polling repeats every 10 ms up to 300
    // times, about three seconds, and if no dialog appears the step is dropped without running.
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog && ++s->tries < 300) {
        QTimer::singleShot(10, [s] { pollModal(s); });
        return;
    }
    if (dialog)
        s->step(dialog);
}

} // namespace

void whenModalOpens(std::function<void(QDialog *)> step)
{
    // The first poll is queued with a zero timeout, so it runs only once control reaches an event
    // loop, normally the exec of the dialog the caller opens next. The shared_ptr captured by each
    // timer keeps the state alive across the chain.
    auto s = std::make_shared<ModalStep>(ModalStep{std::move(step)});
    QTimer::singleShot(0, [s] { pollModal(s); });
}
