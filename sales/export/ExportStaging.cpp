/*
 * Fills the three REX_ staging tables from the working tables for one branch and date range, and
 * writes their rows out as INSERT statements. fill empties the tables, then copies the company,
 * the cash counts and the invoices, turning related ids into names. write reads each table with
 * the columns of its schema definition and hands the rows to SqlInsertWriter. The table list comes
 * from tables() and the column order from the schema, so each SELECT and its writer use the same
 * columns in the same order.
 */
#include "ExportStaging.h"

#include "frame/Db.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

SqlInsertWriter::Kind kindOf(schema::ColumnType type)
{
    using schema::ColumnType;
    // Every integer-like type becomes Integer; any type not listed here is written as Text.
    switch (type) {
    case ColumnType::AutoKey:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Word:
    case ColumnType::BigInt:
        return SqlInsertWriter::Kind::Integer;
    case ColumnType::Float:
        return SqlInsertWriter::Kind::Float;
    case ColumnType::Money:
        return SqlInsertWriter::Kind::Money;
    default:
        return SqlInsertWriter::Kind::Text;
    }
}

// The name of a related row, empty when there is none.
QString nameOf(const QString &table, const QString &column, const QString &key,
               const QString &value)
{
    // COALESCE turns a missing row or a NULL name into ''. The arguments are pasted into the SQL
    // text, so they must be fixed identifiers, as in the calls below.
    return u"COALESCE((SELECT x."_s + column + u" FROM "_s + table + u" x WHERE x."_s + key +
           u" = "_s + value + u"), '')"_s;
}

// The branch is the only parameter; every row of DAT_CMP is copied, in id order.
const QString CompanySql = u"INSERT INTO REX_CMP (COD_SCS, NOM_CMP, RNC_CMP, SCR_CMP, DIR_CMP, "
                           "TEL1_CMP, TEL2_CMP, FAX_CMP, EMAIL_CMP, WEB_CMP) "
                           "SELECT ?, NOM_CMP, RNC_CMP, SCR_CMP, DIR_CMP, TEL1_CMP, TEL2_CMP, "
                           "FAX_CMP, EMAIL_CMP, WEB_CMP FROM DAT_CMP ORDER BY ID_CMP"_s;

QString cashCountSql()
{
    // Parameters bind in order: branch, first date, last date, and both dates are inclusive.
    return u"INSERT INTO REX_CDE (COD_SCS, FCH_CDE, TRN_CDE, MTE_CDE, MPG_CDE, MTT_CDE, BEF_FAC, "
           "BTR_FAC, NPE_FAC, VPE_FAC, NDC_FAC, VDC_FAC, NOM1_USR, NOM2_USR, EST_CDE) "
           "SELECT ?, d.FCH_CDE, "_s +
           nameOf(u"DAT_TRN"_s, u"NOM_TRN"_s, u"ID_TRN"_s, u"d.COD_TRN"_s) +
           u", d.MTE_CDE, d.MPG_CDE, d.MTT_CDE, d.BEF_FAC, d.BTR_FAC, d.NPE_FAC, d.VPE_FAC, "
           "d.NDC_FAC, d.VDC_FAC, "_s +
           nameOf(u"DAT_USR"_s, u"NMR_USR"_s, u"ID_USR"_s, u"d.COD_USR1"_s) + u", "_s +
           nameOf(u"DAT_USR"_s, u"NMR_USR"_s, u"ID_USR"_s, u"d.COD_USR2"_s) +
           u", d.EST_CDE FROM DAT_CDE d WHERE d.FCH_CDE >= ? AND d.FCH_CDE <= ? "
           "ORDER BY d.FCH_CDE, d.ID_CDE"_s;
}

// The party of an invoice: its customer when the receipt type is 1 (final
// consumer), else its company.
QString invoiceSql()
{
    // A missing receipt type (no NCF control or no type row) counts as 0, so the company's name
    // and document are used.
    const QString party = u"(COALESCE(n.COD_TIP, 0) = 1)"_s;
    return u"INSERT INTO REX_FAC (IDN_FAC, COD_SCS, COD_TFC, MSS_FAC, DVY_FAC, FCH_FAC, HRA_FAC, "
           "HRA2_FAC, TDE_FAC, NOM_FAC, DCL_FAC, DIR_FAC, NCF_FAC, STOT_FAC, DES_FAC, IMP_FAC, "
           "IMP2_FAC, PMT1_FAC, PMT12_FAC, PMT2_FAC, PMT22_FAC, TOT_FAC, PEF_FAC, PTR_FAC, "
           "NTR_FAC, FTR_FAC, TDV_FAC, EST_FAC, TRN_FAC, NOM1_USR, NOM2_USR, VDF_FAC) "
           "SELECT COALESCE(f.IDN_FAC, ''), ?, f.COD_TFC, "_s +
           nameOf(u"DAT_MSS"_s, u"NOM_MSS"_s, u"ID_MSS"_s, u"f.COD_MSS"_s) + u", "_s +
           nameOf(u"DAT_DVY"_s, u"NOM_DVY"_s, u"ID_DVY"_s, u"f.COD_DVY"_s) +
           u", f.FCH_FAC, f.HRA_FAC, f.HRA2_FAC, f.TDE_FAC, "
           "CASE WHEN "_s +
           party +
           u" THEN COALESCE(k.NOM_CLT, '') ELSE COALESCE(m.NOM_CCMP, '') END, "
           "CASE WHEN "_s +
           party +
           u" THEN COALESCE(k.DCL_CLT, '') ELSE COALESCE(m.DCL_CCMP, '') END, "
           "f.DIR_FAC, COALESCE(c.NCF_NCF, ''), f.STOT_FAC, f.DES_FAC, f.IMP_FAC, f.IMP2_FAC, "
           "f.PMT1_FAC, f.PMT12_FAC, f.PMT2_FAC, f.PMT22_FAC, f.TOT_FAC, f.PEF_FAC, f.PTR_FAC, "
           "f.NTR_FAC, f.FTR_FAC, f.TDV_FAC, f.EST_FAC, "_s +
           nameOf(u"DAT_TRN"_s, u"NOM_TRN"_s, u"ID_TRN"_s, u"f.COD_TRN"_s) + u", "_s +
           nameOf(u"DAT_USR"_s, u"NMR_USR"_s, u"ID_USR"_s, u"f.COD_USR1"_s) + u", "_s +
           nameOf(u"DAT_USR"_s, u"NMR_USR"_s, u"ID_USR"_s, u"f.COD_USR2"_s) +
           u", f.VDF_FAC FROM DAT_FAC f "
           "LEFT JOIN NCF_CTL c ON c.ID_NCCL = f.COD_NCCL "
           "LEFT JOIN DAT_NCF n ON n.ID_NCF = c.COD_NCF "
           "LEFT JOIN DAT_CLT k ON k.ID_CLT = f.COD_CLT "
           "LEFT JOIN DAT_CCMP m ON m.ID_CCMP = f.COD_CCMP "
           "WHERE f.FCH_FAC >= ? AND f.FCH_FAC <= ? ORDER BY c.NCF_NCF, f.ID_FAC"_s;
}

} // namespace

QStringList ExportStaging::tables()
{
    return {u"REX_CMP"_s, u"REX_CDE"_s, u"REX_FAC"_s};
}

QList<SqlInsertWriter::Column> ExportStaging::columns(const QString &table)
{
    QList<SqlInsertWriter::Column> out;
    // An unknown table name gives an empty list.
    const schema::TableDef *def = schema::findTable(table.toLatin1().constData());
    if (!def)
        return out;
    for (const schema::ColumnDef &c : def->columns)
        out.append({QString::fromLatin1(c.name), kindOf(c.type)});
    return out;
}

namespace {

// The server empties a table at once with TRUNCATE (its own commit, which
// nothing else is waiting for: the export's lock keeps other stations out);
// the embedded engine does the same for a DELETE without WHERE.
void clear(const QSqlDatabase &db)
{
    // TRUNCATE commits on its own on the server, which is why fill runs the clear before its
    // transaction starts.
    const bool server = !isSqlite(db);
    for (const QString &table : ExportStaging::tables())
        run(db, (server ? u"TRUNCATE TABLE "_s : u"DELETE FROM "_s) + table);
}

} // namespace

void ExportStaging::empty(const QSqlDatabase &db)
{
    // On the server no transaction is opened around TRUNCATE; on SQLite the deletes are wrapped so
    // they commit together.
    if (!isSqlite(db)) {
        clear(db);
        return;
    }
    Transaction tx(db);
    clear(db);
    tx.commit();
}

void ExportStaging::fill(const QSqlDatabase &db, int branch, const ExportRange &range)
{
    // Order matters: on the server the clear must come before tx begins, or its implicit commit
    // would end the transaction early. On SQLite the clear goes inside, so clearing and filling
    // commit together.
    if (!isSqlite(db))
        clear(db);
    Transaction tx(db);
    if (isSqlite(db))
        clear(db);
    // Company first, then cash counts, then invoices; each binding list follows its statement's
    // placeholders in order.
    run(db, CompanySql, {branch});
    run(db, cashCountSql(), {branch, range.from, range.to});
    run(db, invoiceSql(), {branch, range.from, range.to});
    tx.commit();
}

// Returns false when the writer fails or goOn says stop; the output may then hold only some of the
// tables.
bool ExportStaging::write(const QSqlDatabase &db, QIODevice &out, const std::function<bool()> &goOn)
{
    for (const QString &table : tables()) {
        const QList<SqlInsertWriter::Column> cols = columns(table);
        QStringList names;
        for (const SqlInsertWriter::Column &c : cols)
            names << c.name;
        SqlInsertWriter writer(out, table, cols);
        // Columns are selected by name in schema order, so value i lines up with cols[i] for the
        // writer.
        QSqlQuery rows = run(db, u"SELECT "_s + names.join(u", "_s) + u" FROM "_s + table);
        int n = 0;
        while (rows.next()) {
            QVariantList values;
            values.reserve(cols.size());
            for (qsizetype i = 0; i < cols.size(); ++i)
                values << rows.value(int(i));
            if (!writer.add(values))
                return false;
            // goOn is asked at the 1000th row of a table, the 2000th and so on; a table with fewer
            // rows never asks.
            if (++n % 1000 == 0 && goOn && !goOn())
                return false;
        }
        // finish runs for each table, even one with no rows, and its result decides whether the
        // next table is written.
        if (!writer.finish())
            return false;
    }
    return true;
}

} // namespace quendra
