/*
 * Drops the index named for the key, then checks for duplicate keys. With none, it creates the
 * table's declared indexes; otherwise it creates a plain index under the same name.
 */
#include "UniqueIndex.h"

#include "frame/Db.h"
#include "schema/Tables.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

void makeUnique(const QSqlDatabase &db, const DdlRenderer &ddl, const char *table,
                const std::vector<const char *> &columns)
{
    const QString name = QString::fromLatin1(table);
    QStringList names;
    for (const char *column : columns)
        names << QString::fromLatin1(column);
    const QString index = DdlRenderer::indexName(*findTable(table), IndexDef{columns, true});
    QString drop = u"DROP INDEX IF EXISTS "_s + index;
    if (!isSqlite(db))
        drop += u" ON "_s + name;
    run(db, drop);
    const QString list = names.join(u", "_s);
    // Rows with a NULL in any key column are left out, since both engines let NULLs repeat in a
    // unique index. For DAT_ACE this groups by FCH_ACE, COD_TRN.
    const bool duplicates =
        exists(db, u"SELECT 1 FROM "_s + name + u" WHERE "_s + names.join(u" IS NOT NULL AND "_s) +
                       u" IS NOT NULL GROUP BY "_s + list + u" HAVING COUNT(*) > 1"_s);
    if (!duplicates) {
        for (const QString &sql : ddl.createIndexes(*findTable(table)))
            run(db, sql);
        return;
    }
    run(db, u"CREATE INDEX "_s + index + u" ON "_s + name + u" ("_s + list + u')');
}

} // namespace quendra::schema
