#include "UpgradeSteps.h"

#include "frame/Db.h"
#include "schema/DdlRenderer.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

void addIndexes(const QSqlDatabase &db, const DdlRenderer &ddl, const char *table)
{
    for (const QString &sql : ddl.createIndexes(*findTable(table)))
        run(db, sql);
}

// One adjustment per date and shift becomes a unique key. Rows saved twice for
// the same date and shift before this version keep a plain index instead: the
// programs still refuse a new duplicate by their search, and removing one of
// the pair through the list lets a later upgrade run add the key.
void makeDateShiftUnique(const QSqlDatabase &db, const DdlRenderer &ddl, const char *table,
                         const QString &dateColumn)
{
    const QString name = QString::fromLatin1(table);
    const QString index = u"IX_"_s + name + u'_' + dateColumn + u"_COD_TRN"_s;
    QString drop = u"DROP INDEX IF EXISTS "_s + index;
    if (!isSqlite(db))
        drop += u" ON "_s + name;
    run(db, drop);
    const bool duplicates = exists(db, u"SELECT 1 FROM "_s + name + u" GROUP BY "_s + dateColumn +
                                           u", COD_TRN HAVING COUNT(*) > 1"_s);
    if (!duplicates) {
        addIndexes(db, ddl, table);
        return;
    }
    run(db, u"CREATE INDEX "_s + index + u" ON "_s + name + u" ("_s + dateColumn + u", COD_TRN)"_s);
}

} // namespace

// The audit program's reports filter and page in the database: the indexes
// that back each filter and order, and the unique date-and-shift keys of the
// adjustments.
void upgradeTo5Audit(const QSqlDatabase &db)
{
    const DdlRenderer ddl(engineOf(db));
    for (const char *table : {"DAT_FAC", "FAC_DTA2", "FAC_CLD", "DAT_CDE"})
        addIndexes(db, ddl, table);
    makeDateShiftUnique(db, ddl, "DAT_ACE", u"FCH_ACE"_s);
    makeDateShiftUnique(db, ddl, "DAT_ACT", u"FCH_ACT"_s);
}

} // namespace quendra::schema
