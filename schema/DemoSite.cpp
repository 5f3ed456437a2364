/*
 * Seeds the demo restaurant's site data: shifts, floor tables with their accounts, printers and
 * print routing, receipt number sequences, delivery staff, sectors with customers, client
 * companies and the business's own record. add calls the steps in a fixed order. Routing
 * cross-joins DAT_ZDC with DAT_MSS, so it needs the tables inserted just before it and reads
 * whatever kitchen zones the database already holds. Shifts, sectors and printers skip rows
 * already present, while the other steps insert on every run.
 */
#include "DemoSite.h"

#include "SqlRows.h"
#include "frame/TaxIds.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Helpers.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// The floor plan shows twenty tables per zone in key order, so the first
// twenty are the main room and the terrace starts at table 21.
QList<QPair<QString, bool>> tableNames()
{
    // Sixteen SALON, three BARRA and PICK UP make exactly twenty, so TERRAZA 1 lands on key 21.
    // PICK UP is the only entry flagged true, and tables() writes that flag to PDP_MSS.
    QList<QPair<QString, bool>> out;
    for (int i = 1; i <= 16; ++i)
        out.append({u"SALON %1"_s.arg(i), false});
    for (int i = 1; i <= 3; ++i)
        out.append({u"BARRA %1"_s.arg(i), false});
    out.append({u"PICK UP"_s, true});
    for (int i = 1; i <= 8; ++i)
        out.append({u"TERRAZA %1"_s.arg(i), false});
    return out;
}

// Finds the sector by name, inserts the customer, then reads its key back as the highest ID_CLT
// with that phone, so demo phones must differ. CLT_DTA then gets the customer's own contact with
// extension 0000 and CPD_CLT 1, followed by one row per extra contact with CPD_CLT 0. SUB_CLT is 1
// only when extra contacts follow.
void insertCustomer(const QSqlDatabase &db, const QString &name, const QString &phone,
                    const QString &sector, const QStringList &extraContacts)
{
    const QVariant sectorId =
        scalar(db, u"SELECT MIN(ID_SCT) FROM DAT_SCT WHERE NOM_SCT = ?"_s, {sector});
    insertRow(db, u"DAT_CLT"_s,
              u"NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT, SUB_CLT, DIR_CLT, TL1_CLT, "
              "EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM"_s,
              {name, u""_s, u"  /  "_s, 1, sectorId, 2, extraContacts.isEmpty() ? 0 : 1,
               QString(u"C/ PRINCIPAL #10, "_s + sector), phone, u""_s, 1, 1, 1, 0});
    const QVariant customerId =
        scalar(db, u"SELECT MAX(ID_CLT) FROM DAT_CLT WHERE TL1_CLT = ?"_s, {phone});
    const QString columns = u"COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, IMP_CLT, "
                            "CPD_CLT, COD_EDM"_s;
    insertRow(db, u"CLT_DTA"_s, columns,
              {customerId, name, u"  /  "_s, 2, u"0000"_s, u""_s, 1, 1, 0});
    // Extensions count up from 101 and get a leading zero: LUIS FERNANDEZ's two extra contacts
    // receive 0101 and 0102.
    int extension = 100;
    for (const QString &contact : extraContacts) {
        insertRow(db, u"CLT_DTA"_s, columns,
                  {customerId, contact, u"  /  "_s, 2, u"0%1"_s.arg(++extension), u""_s, 1, 0, 0});
    }
}

} // namespace

void DemoSite::add(const QSqlDatabase &db)
{
    shifts(db);
    tables(db);
    printersAndRouting(db);
    receiptSequences(db);
    deliveryStaff(db);
    sectorsAndCustomers(db);
    companies(db);
    businessData(db);
}

void DemoSite::shifts(const QSqlDatabase &db)
{
    const QList<QStringList> rows = {{u"MAÑANA"_s, u"07:00:00"_s, u"14:59:59"_s},
                                     {u"TARDE"_s, u"15:00:00"_s, u"21:59:59"_s},
                                     // runs past midnight
                                     {u"NOCHE"_s, u"22:00:00"_s, u"06:59:59"_s}};
    for (const QStringList &r : rows) {
        if (rowExists(db, u"DAT_TRN"_s, u"NOM_TRN"_s, r[0]))
            continue;
        insertRow(db, u"DAT_TRN"_s, u"NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM"_s,
                  {r[0], r[1], r[2], u""_s, 0});
    }
}

void DemoSite::tables(const QSqlDatabase &db)
{
    const QDate workingDate = Clock::today();
    int id = 0;
    for (const auto &[name, pickUp] : tableNames()) {
        ++id;
        // Ids run from 1 to 28 in tableNames order, and POS_MSS repeats the id, so the floor
        // position follows the key.
        insertRow(db, u"DAT_MSS"_s,
                  u"ID_MSS, NOM_MSS, APL_MSS, PDP_MSS, DSC_MSS, COD_EDM, POS_MSS"_s,
                  {id, name, 1, pickUp ? 1 : 0, u""_s, 0, id});
        // Ten accounts per table, COD_CTA 0 to 9, are captioned Cuenta A to Cuenta J. Each gets a
        // DAT_FAC2 row dated today by Clock, with ID_FAC 0 and status FC, plus a DAT_CUENTA row,
        // giving 280 of each for the 28 tables.
        for (int account = 0; account < 10; ++account) {
            const QString caption = u"Cuenta "_s + QChar(u'A' + account);
            insertRow(db, u"DAT_FAC2"_s,
                      u"ID_FAC, COD_MSS, COD_CTA, FCH_FAC, EST_FAC, NTR_FAC, FTR_FAC, NOM_TEMP, "
                      "NOM_ORG"_s,
                      {0, id, account, workingDate, u"FC"_s, u"    -    -    -    "_s, u"  -  "_s,
                       caption, caption});
            insertRow(db, u"DAT_CUENTA"_s, u"COD_MSS, COD_CTA, NOM_TEMP"_s, {id, account, caption});
        }
    }
}

// Printers 1 and 2 are added only if their ids are missing. The routing adds one DAT_RIO row per
// zone and table pair with no check for existing rows. With the four demo zones and 28 tables that
// is 112 rows, and the 28 rows for BAR go to printer 2.
void DemoSite::printersAndRouting(const QSqlDatabase &db)
{
    insertIfMissing(db, u"DAT_PRT"_s, u"ID_PRT"_s, u"ID_PRT, NOM_PRT"_s, {1, u"COCINA"_s});
    insertIfMissing(db, u"DAT_PRT"_s, u"ID_PRT"_s, u"ID_PRT, NOM_PRT"_s, {2, u"BAR"_s});
    // Drinks print at the bar, everything else in the kitchen.
    run(db,
        u"INSERT INTO DAT_RIO (COD_ZDC, COD_MSS, COD_PRT) SELECT DAT_ZDC.ID_ZDC, DAT_MSS.ID_MSS, "
        "CASE WHEN DAT_ZDC.NOM_ZDC = ? THEN 2 ELSE 1 END FROM DAT_ZDC, DAT_MSS"_s,
        {u"BAR"_s});
}

void DemoSite::receiptSequences(const QSqlDatabase &db)
{
    // Receipt type -> the two-digit type code printed in characters 10-11.
    const QList<QPair<int, QString>> types = {
        {1, u"02"_s}, {2, u"01"_s}, {3, u"15"_s}, {4, u"14"_s}};
    for (const auto &[type, code] : types) {
        // The prefix is A01001001 plus the type code, eleven characters in all; type 1 gives
        // A0100100102. Serials go through rellenar_texto to eight characters with '0', matching
        // the 00000001 stored as the first number.
        const QString prefix = u"A01001001"_s + code;
        // The type serves as both ID_NCF and COD_TIP, so the NCF_CTL rows below point back to it
        // through COD_NCF. Every number of the range is then inserted with USD_NCF 0.
        insertRow(db, u"DAT_NCF"_s,
                  u"ID_NCF, INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM"_s,
                  {type, QString(prefix + u"00000001"_s), type, NumbersPerSequence, 0, 10, 0});
        for (int serial = 1; serial <= NumbersPerSequence; ++serial) {
            insertRow(db, u"NCF_CTL"_s, u"COD_NCF, NCF_NCF, USD_NCF, COD_EDM"_s,
                      {type, QString(prefix + rellenar_texto(QString::number(serial), 8, 0, u'0')),
                       0, 0});
        }
    }
}

void DemoSite::deliveryStaff(const QSqlDatabase &db)
{
    const QList<QStringList> rows = {
        {u"RAMON ANTONIO PEÑA"_s, u"RAMON"_s, u"0010456789"_s, u"(809)555-0201"_s},
        {u"FRANCISCO JAVIER DIAZ"_s, u"FRANCISCO"_s, u"0010987654"_s, u"(829)555-0202"_s},
        {u"PEDRO JULIO GUZMAN"_s, u"PEDRO"_s, u"4020123456"_s, u"(849)555-0203"_s}};
    for (const QStringList &r : rows) {
        // Cédulas pass through TaxIds::cedula, the home phone is left as an empty mask, and the
        // listed number goes to CEL_DVY.
        insertRow(db, u"DAT_DVY"_s,
                  u"NOM_DVY, NDI_DVY, CDL_DVY, DIR_DVY, TEL_DVY, CEL_DVY, EML_DVY, APL_DVY, "
                  "OBS_DVY, COD_EDM"_s,
                  {r[0], r[1], TaxIds::cedula(r[2]), u"SANTO DOMINGO"_s, u"(   )   -    "_s, r[3],
                   u""_s, 1, u""_s, 0});
    }
}

void DemoSite::sectorsAndCustomers(const QSqlDatabase &db)
{
    const QList<QPair<QString, int>> sectors = {
        {u"NACO"_s, 1},       {u"PIANTINI"_s, 1},     {u"BELLA VISTA"_s, 1}, {u"GAZCUE"_s, 1},
        {u"LOS PRADOS"_s, 2}, {u"ARROYO HONDO"_s, 2}, {u"LOS MINA"_s, 2},    {u"VILLA MELLA"_s, 2}};
    for (const auto &[name, distance] : sectors) {
        // Sectors are skipped by name; COD_DST is 1 for the first four and 2 for the rest.
        if (!rowExists(db, u"DAT_SCT"_s, u"NOM_SCT"_s, name))
            insertRow(db, u"DAT_SCT"_s, u"NOM_SCT, COD_DST, DSC_SCT, COD_EDM"_s,
                      {name, distance, u""_s, 0});
    }
    insertCustomer(db, u"MARIA RODRIGUEZ"_s, u"(809)555-0101"_s, u"NACO"_s,
                   {u"MARIA RODRIGUEZ - OFICINA"_s});
    insertCustomer(db, u"JOSE MARTINEZ"_s, u"(809)555-0102"_s, u"PIANTINI"_s, {});
    insertCustomer(db, u"CARMEN SANTOS"_s, u"(829)555-0103"_s, u"LOS PRADOS"_s, {});
    insertCustomer(db, u"LUIS FERNANDEZ"_s, u"(849)555-0104"_s, u"GAZCUE"_s,
                   {u"CONSULTORIO DR. FERNANDEZ"_s, u"LUIS FERNANDEZ - APTO. PLAYA"_s});
}

void DemoSite::companies(const QSqlDatabase &db)
{
    const QList<QVariantList> rows = {
        {u"CONSTRUCTORA DEL CARIBE SRL"_s, 1, TaxIds::rnc(u"13012345"_s)},
        {u"FARMACIA LA ESQUINA SRL"_s, 1, TaxIds::rnc(u"10187654"_s)},
        {u"TECNOLOGIA ANTILLANA SA"_s, 1, TaxIds::rnc(u"13155555"_s)},
        {u"AYUNTAMIENTO DEL DISTRITO NACIONAL"_s, 1, TaxIds::rnc(u"40100234"_s)},
        {u"ALMONTE CONSULTORES (PEDRO ALMONTE)"_s, 2, TaxIds::cedula(u"0011234567"_s)}};
    // COD_TDCL matches the kind of id: 1 for the four RNC numbers and 2 for the one cédula.
    for (const QVariantList &r : rows)
        insertRow(db, u"DAT_CCMP"_s, u"NOM_CCMP, COD_TDCL, DCL_CCMP, COD_EDM"_s,
                  r + QVariantList{0});
}

void DemoSite::businessData(const QSqlDatabase &db)
{
    // Only the DAT_CMP row with the lowest ID_CMP changes, and none changes if the table is empty.
    // The inner SELECT is wrapped in a derived table because MariaDB rejects a subquery that reads
    // the table being updated.
    run(db,
        u"UPDATE DAT_CMP SET NOM_CMP = ?, RNC_CMP = ?, SCR_CMP = ?, NSCR_CMP = 1, DIR_CMP = ?, "
        "TEL1_CMP = ?, TEL2_CMP = ?, EMAIL_CMP = ?, WEB_CMP = ? "
        "WHERE ID_CMP = (SELECT MIN(ID_CMP) FROM (SELECT ID_CMP FROM DAT_CMP) AS FIRST_CMP)"_s,
        {u"EL FOGON CRIOLLO"_s, TaxIds::rnc(u"13099887"_s), u"NACO"_s,
         u"AV. TIRADENTES #25, NACO, SANTO DOMINGO"_s, u"(809)555-0100"_s, u"(809)555-0199"_s,
         u"info@elfogoncriollo.do"_s, u"www.elfogoncriollo.do"_s});
}

} // namespace quendra::schema
