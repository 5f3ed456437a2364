#include "DdlRenderer.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

QString joined(const std::vector<const char *> &names)
{
    QStringList out;
    for (const char *n : names)
        out << latin1(n);
    return out.join(u", "_s);
}

bool contains(const std::vector<const char *> &names, const char *name)
{
    for (const char *n : names) {
        if (qstrcmp(n, name) == 0)
            return true;
    }
    return false;
}

bool isNumeric(ColumnType type)
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Word:
    case ColumnType::BigInt:
    case ColumnType::Float:
    case ColumnType::Money:
        return true;
    default:
        return false;
    }
}

} // namespace

DdlRenderer::DdlRenderer(Engine engine) : m_engine(engine) {}

QString DdlRenderer::columnType(const ColumnDef &column) const
{
    switch (column.type) {
    case ColumnType::AutoKey:
        return sqlite() ? u"INTEGER PRIMARY KEY AUTOINCREMENT"_s : u"INT NOT NULL AUTO_INCREMENT"_s;
    case ColumnType::Integer:
        return sqlite() ? u"INTEGER"_s : u"INT"_s;
    case ColumnType::SmallInt:
        return u"SMALLINT"_s;
    case ColumnType::Word:
        // Unsigned 16-bit values in a signed 32-bit column: differences such as
        // COD_CTA - 1 must not fail as unsigned underflow on MariaDB.
        return sqlite() ? u"INTEGER"_s : u"INT"_s;
    case ColumnType::BigInt:
        return u"BIGINT"_s;
    case ColumnType::Float:
        return u"DOUBLE"_s;
    case ColumnType::Money:
        // NUMERIC affinity on SQLite, exact decimal on MariaDB.
        return u"DECIMAL(19,4)"_s;
    case ColumnType::Date:
        return u"DATE"_s;
    case ColumnType::DateTime:
        return u"DATETIME"_s;
    case ColumnType::Time:
        return u"TIME"_s;
    case ColumnType::Text:
        return u"VARCHAR(%1)"_s.arg(column.length);
    case ColumnType::Memo:
        return u"TEXT"_s;
    case ColumnType::LongMemo:
        return sqlite() ? u"TEXT"_s : u"MEDIUMTEXT"_s;
    }
    return {};
}

QString DdlRenderer::columnDefinition(const ColumnDef &column, bool inPrimaryKey) const
{
    QString out = latin1(column.name) + u' ' + columnType(column);
    if (column.type == ColumnType::AutoKey)
        return out;
    if (inPrimaryKey)
        return out + u" NOT NULL"_s;
    if (column.nullable)
        return out + u" NULL DEFAULT NULL"_s;
    // Rows inserted with only some columns (a company found in the tax
    // registry, a new table's accounts) get zeros and empty texts, never NULL.
    if (isNumeric(column.type))
        out += u" DEFAULT 0"_s;
    else if (column.type == ColumnType::Text || column.type == ColumnType::Memo ||
             column.type == ColumnType::LongMemo)
        out += u" DEFAULT ''"_s;
    return out;
}

QString DdlRenderer::createTable(const TableDef &table) const
{
    QStringList parts;
    QString autoKey;
    for (const ColumnDef &c : table.columns) {
        parts << columnDefinition(c, contains(table.primaryKey, c.name));
        if (c.type == ColumnType::AutoKey)
            autoKey = latin1(c.name);
    }
    if (!table.primaryKey.empty())
        parts << u"PRIMARY KEY ("_s + joined(table.primaryKey) + u')';
    else if (!autoKey.isEmpty() && !sqlite())
        parts << u"PRIMARY KEY ("_s + autoKey + u')';

    QString sql = u"CREATE TABLE IF NOT EXISTS "_s + latin1(table.name) + u" (\n  "_s +
                  parts.join(u",\n  "_s) + u"\n)"_s;
    if (!sqlite())
        sql += u" ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"_s;
    return sql;
}

QString DdlRenderer::indexName(const TableDef &table, const IndexDef &index)
{
    QString name = u"IX_"_s + latin1(table.name);
    for (const char *c : index.columns)
        name += u'_' + latin1(c);
    // MariaDB names are at most 64 characters: a long one keeps its start and
    // a digest of the whole, so it stays the same name on every run.
    constexpr qsizetype Longest = 64;
    if (name.size() > Longest) {
        const QByteArray digest =
            QCryptographicHash::hash(name.toLatin1(), QCryptographicHash::Sha1).toHex().left(8);
        name = name.left(Longest - 9) + u'_' + QString::fromLatin1(digest);
    }
    return name;
}

QStringList DdlRenderer::createIndexes(const TableDef &table) const
{
    QStringList out;
    for (const IndexDef &ix : table.indexes) {
        out << u"CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)"_s.arg(
            ix.unique ? u"UNIQUE "_s : QString(), indexName(table, ix), latin1(table.name),
            joined(ix.columns));
    }
    return out;
}

QStringList DdlRenderer::createReceiptNumberView() const
{
    const QString select =
        u"SELECT NCF_CTL.ID_NCCL, NCF_CTL.COD_NCF, NCF_CTL.NCF_NCF, NCF_CTL.USD_NCF, "
        "DAT_NCF.COD_TIP FROM NCF_CTL INNER JOIN DAT_NCF ON NCF_CTL.COD_NCF = DAT_NCF.ID_NCF"_s;
    if (!sqlite()) {
        // A join view is updatable in the columns of one of its tables.
        return {u"CREATE OR REPLACE VIEW NCF_CTL2 AS "_s + select};
    }
    // SQLite views are read-only; the trigger carries updates of the number's
    // own columns to NCF_CTL, as MariaDB does for the same statement.
    return {u"CREATE VIEW IF NOT EXISTS NCF_CTL2 AS "_s + select,
            u"CREATE TRIGGER IF NOT EXISTS NCF_CTL2_UPD INSTEAD OF UPDATE ON NCF_CTL2 "
            "BEGIN UPDATE NCF_CTL SET COD_NCF = NEW.COD_NCF, NCF_NCF = NEW.NCF_NCF, "
            "USD_NCF = NEW.USD_NCF WHERE ID_NCCL = OLD.ID_NCCL; END"_s};
}

} // namespace quendra::schema
