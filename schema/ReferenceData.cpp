/*
 * Seeds the rows every installation needs: fixed lookup values, two default customers with their
 * sub-customers, a first shift, the single-row settings tables and the administrator account.
 * Lookup and customer rows are added per key with insertIfMissing, so an existing row with that
 * key is kept as it is even when its values differ. The shift and settings rows are added only
 * when their table is empty. ensure fixes the order, which matters because the settings row takes
 * the lowest shift id and the customers refer to sector 1.
 */
#include "ReferenceData.h"

#include "SqlRows.h"
#include "frame/Clock.h"
#include "frame/Db.h"
#include "frame/Secrets.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// One lookup table: its name, its key column, its column list and its rows. Each row's first value
// is the key that insertIfMissing tests.
struct Lookup
{
    QString table;
    QString key;
    QString columns;
    QList<QVariantList> rows;
};

// The list is built anew on each call. Its ids are fixed numbers so that rows elsewhere in this
// file, such as the customers' sector 1, can point at them.
QList<Lookup> lookupTables()
{
    return {
        {u"USR_USG"_s,
         u"ID_USG"_s,
         u"ID_USG, NOM_USG"_s,
         {{1, u"Administradores"_s},
          {2, u"Auditores"_s},
          {3, u"Supervisores"_s},
          {4, u"Cajeros"_s},
          {5, u"Camareros"_s}}},
        {u"LPM_CJA"_s,
         u"ID_CJA"_s,
         u"ID_CJA, DSC_CJA"_s,
         {{1, u"CAJA PRINCIPAL"_s}, {3, u"CAJA MESAS"_s}}},
        {u"PMT_TIP"_s, u"ID_TIP"_s, u"ID_TIP, DSC_TIP"_s, {{1, u"$"_s}, {2, u"%"_s}}},
        {u"PMT_OPR"_s, u"ID_OPR"_s, u"ID_OPR, DSC_OPR"_s, {{1, u"+"_s}, {2, u"-"_s}}},
        {u"DAT_MND"_s,
         u"ID_MND"_s,
         u"ID_MND, DSC_MND, SBL_MND"_s,
         {{1, u"PESOS"_s, u"RD$"_s}, {2, u"DOLARES"_s, u"US$"_s}, {3, u"EUROS"_s, u"EU$"_s}}},
        {u"NCF_TIP"_s,
         u"ID_TNCF"_s,
         u"ID_TNCF, DSC_TNCF"_s,
         {{1, u"CONSUMIDOR FINAL"_s},
          {2, u"CREDITO FISCAL"_s},
          {3, u"GUBERNAMENTAL"_s},
          {4, u"REGIMEN ESPECIAL"_s},
          {5, u"NOTA DE CREDITO"_s}}},
        {u"CLT_PCT"_s,
         u"ID_PCT"_s,
         u"ID_PCT, DSC_PCT"_s,
         {{1, u"ALTA"_s}, {2, u"NORMAL"_s}, {3, u"BAJA"_s}}},
        {u"SCT_DST"_s, u"ID_DST"_s, u"ID_DST, DSC_DST"_s, {{1, u"CORTA"_s}, {2, u"LARGA"_s}}},
        {u"CCMP_TDCL"_s, u"ID_TDCL"_s, u"ID_TDCL, DSC_TDCL"_s, {{1, u"RNC"_s}, {2, u"CEDULA"_s}}},
        // Delivery-time classes in minutes; the last one is open-ended.
        {u"DAT_MDA"_s,
         u"ID_MDA"_s,
         u"ID_MDA, DSC_MDA, INI_MDA, FIN_MDA, FNL_MDA"_s,
         {{1, u"0 A 15 MIN"_s, 0, 15, 0},
          {2, u"16 A 30 MIN"_s, 16, 30, 0},
          {3, u"31 A 45 MIN"_s, 31, 45, 0},
          {4, u"46 A 60 MIN"_s, 46, 60, 0},
          {5, u"MAS DE 60 MIN"_s, 61, 0, 1}}},
        // Customers 1 and 2 need a sector for the reports that join them to one.
        {u"DAT_SCT"_s,
         u"ID_SCT"_s,
         u"ID_SCT, NOM_SCT, COD_DST, DSC_SCT, COD_EDM"_s,
         {{1, u"LOCAL"_s, 1, u""_s, 0}}},
    };
}

} // namespace

void ReferenceData::ensure(const QSqlDatabase &db)
{
    // lookups runs before defaultCustomers, which uses sector 1, and firstShift runs before
    // singleRowSettings, which reads the lowest shift id.
    lookups(db);
    defaultCustomers(db);
    firstShift(db);
    singleRowSettings(db);
}

void ReferenceData::lookups(const QSqlDatabase &db)
{
    for (const Lookup &l : lookupTables()) {
        for (const QVariantList &row : l.rows)
            insertIfMissing(db, l.table, l.key, l.columns, row);
    }
}

void ReferenceData::defaultCustomers(const QSqlDatabase &db)
{
    const QString customerColumns =
        u"ID_CLT, NOM_CLT, DCL_CLT, FNAC_CLT, NCTP_CLT, COD_SCT, COD_PCT, SUB_CLT, DIR_CLT, "
        "TL1_CLT, EML_CLT, IMP_CLT, EP1_CLT, EP2_CLT, COD_EDM"_s;
    const QString subColumns = u"ID_SCLT, COD_CLT, NOM_CLT, FNAC_CLT, COD_PCT, EXT_CLT, EML_CLT, "
                               "IMP_CLT, CPD_CLT, COD_EDM"_s;
    const QList<QPair<int, QString>> customers = {{1, u"CLIENTE GENERAL"_s},
                                                  {2, u"CLIENTE MOSTRADOR"_s}};
    // Each id gets a DAT_CLT row and a CLT_DTA row keyed by the same number, and the CLT_DTA row
    // points back to its customer through COD_CLT.
    for (const auto &[id, name] : customers) {
        // Distinct placeholder telephones: telephones are unique among customers.
        const QString phone = u"(000)000-000%1"_s.arg(id);
        insertIfMissing(db, u"DAT_CLT"_s, u"ID_CLT"_s, customerColumns,
                        {id, name, u""_s, u"  /  "_s, 1, 1, 2, 0, u""_s, phone, u""_s, 1, 1, 1, 0});
        // The default sub-customer of customer n is sub-customer n: new orders use 1.
        insertIfMissing(db, u"CLT_DTA"_s, u"ID_SCLT"_s, subColumns,
                        {id, id, name, u"  /  "_s, 2, u"0000"_s, u""_s, 1, 1, 0});
    }
}

void ReferenceData::firstShift(const QSqlDatabase &db)
{
    // Only an empty DAT_TRN gets shift 1; any existing shift, whatever its id, stops the insert.
    if (rowCount(db, u"DAT_TRN"_s) > 0)
        return;
    insertRow(db, u"DAT_TRN"_s, u"ID_TRN, NOM_TRN, INI_TRN, FIN_TRN, OBS_TRN, COD_EDM"_s,
              {1, u"MAÑANA"_s, u"07:00:00"_s, u"14:59:59"_s, u""_s, 0});
}

void ReferenceData::singleRowSettings(const QSqlDatabase &db)
{
    // Each settings table holds one row, written only when the table is empty, so settings changed
    // later are never overwritten by a rerun.
    if (rowCount(db, u"DAT_PMT"_s) == 0) {
        // MIN(ID_TRN) finds the shift firstShift just added, or the lowest existing one; the
        // settings row starts on that shift with today's date.
        const int firstShiftId = scalar(db, u"SELECT MIN(ID_TRN) FROM DAT_TRN"_s).toInt();
        // Money columns go through amount so they are bound as exact decimal text; amount(50)
        // stands for 50 whole units.
        insertRow(db, u"DAT_PMT"_s,
                  u"TUS_PMT, TEU_PMT, IMP_PMT, PDC_PMT, PDL_PMT, VDP_PMT, EPI_PMT, PDG_PMT, "
                  "TCS_PMT, TCF_PMT, IMOD_PMT, NOM1_PMT, COD_TIP1, COD_OPR1, VDF1_PMT, MDF1_PMT, "
                  "NOM2_PMT, COD_TIP2, COD_OPR2, VDF2_PMT, MDF2_PMT, COD_TRN, FCH_TRN, COD_EDM"_s,
                  {60.0, 65.0, 18.0, amount(50), amount(100), 50.0, 1, 1, 30, 10, u""_s,
                   // surcharge 1: the 10 % service charge; surcharge 2: a delivery fee
                   u"LEY"_s, 2, 1, amount(10), 0, u"ENVIO"_s, 1, 1, amount(0), 1, firstShiftId,
                   Clock::today(), 0});
    }
    if (rowCount(db, u"DAT_SPMT"_s) == 0) {
        insertRow(db, u"DAT_SPMT"_s,
                  u"COD_SCS, DSRV_PMT, PSRV_PMT, UFTP_PMT, PFTP_PMT, MDIR_PMT, COD_EDM"_s,
                  {1, u""_s, 21, u""_s, u""_s, u""_s, 0});
    }
    if (rowCount(db, u"DAT_CMP"_s) == 0) {
        insertRow(db, u"DAT_CMP"_s,
                  u"NOM_CMP, RNC_CMP, SCR_CMP, NSCR_CMP, DIR_CMP, TEL1_CMP, TEL2_CMP, FAX_CMP, "
                  "EMAIL_CMP, WEB_CMP, COD_EDM"_s,
                  {u"MI RESTAURANTE"_s, u"   -     - "_s, u"PRINCIPAL"_s, 1, u""_s,
                   u"(   )   -    "_s, u"(   )   -    "_s, u"(   )   -    "_s, u""_s, u""_s, 0});
    }
}

bool ReferenceData::administratorExists(const QSqlDatabase &db)
{
    // User 1 counts as the administrator. Only that row's presence is checked, not its group or
    // state.
    return rowExists(db, u"DAT_USR"_s, u"ID_USR"_s, 1);
}

bool ReferenceData::ensureAdministrator(const QSqlDatabase &db, const QString &password)
{
    // The repeated check lets this be called on its own: a second call returns false and leaves
    // the first password's hash in place.
    if (administratorExists(db))
        return false;
    // The row stores Secrets::hash(password) rather than the password text, with login name ADMIN
    // and group 1.
    insertRow(db, u"DAT_USR"_s,
              u"ID_USR, NMR_USR, CDL_USR, TL1_USR, TL2_USR, CEL_USR, EML_USR, OBS_USR, USN_USR, "
              "CNT_USR, CVM_USR, COD_USG, EVL_USR, EVD_USR, AUD_USR, EST_USR, COD_EDM"_s,
              {1, u"Administrador General del Sistema"_s, u"   -       - "_s, u"(   )   -    "_s,
               u"(   )   -    "_s, u"(   )   -    "_s, u""_s, u""_s, u"ADMIN"_s,
               Secrets::hash(password), u""_s, 1, 1, 1, 0, 1, 0});
    return true;
}

} // namespace quendra::schema
