#pragma once

#include "TableDef.h"
#include "frame/Db.h"

#include <QStringList>

namespace quendra::schema {

// Renders the logical table definitions as the DDL of one engine. Every
// statement is idempotent (IF NOT EXISTS / OR REPLACE), so a run that stopped
// half way on an engine whose DDL auto-commits can simply be repeated.
class DdlRenderer
{
public:
    explicit DdlRenderer(Engine engine);

    QString columnType(const ColumnDef &column) const;
    QString columnDefinition(const ColumnDef &column, bool inPrimaryKey) const;
    QString createTable(const TableDef &table) const;
    QStringList createIndexes(const TableDef &table) const;
    // NCF_CTL2 and, on SQLite, the trigger that makes it updatable.
    QStringList createReceiptNumberView() const;

    static QString indexName(const TableDef &table, const IndexDef &index);

private:
    bool sqlite() const { return m_engine == Engine::Sqlite; }
    Engine m_engine;
};

} // namespace quendra::schema
