/*
 * Inspects the open database for settings and schema that a Galera cluster would reject or not
 * replicate. The checks collect Spanish problem and note texts into a Report. A SQLite database
 * stops at one problem. On MariaDB, the wsrep settings are checked only when replication is on,
 * but the engine and primary-key checks always run. run prints the notes, then the problems, and
 * turns the result into an exit code.
 */
#include "ClusterCheck.h"

#include "frame/Db.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// information_schema, not SHOW: a SHOW statement takes no bound value.
QString serverValue(const QSqlDatabase &db, const QString &table, const QString &name)
{
    // Only fixed view names reach the concatenation. The variable name is the bound value,
    // uppercased because information_schema lists names in uppercase.
    return quendra::scalar(db,
                           u"SELECT VARIABLE_VALUE FROM information_schema."_s + table +
                               u" WHERE VARIABLE_NAME = ?"_s,
                           {name.toUpper()})
        .toString();
}

QString variable(const QSqlDatabase &db, const QString &name)
{
    return serverValue(db, u"GLOBAL_VARIABLES"_s, name);
}

QString status(const QSqlDatabase &db, const QString &name)
{
    return serverValue(db, u"GLOBAL_STATUS"_s, name);
}

bool isOn(const QString &value)
{
    // Accepts "ON" in any case or "1". Any other text, including an empty one, counts as off.
    return value.compare(u"ON"_s, Qt::CaseInsensitive) == 0 || value == u"1"_s;
}

// Takes the query by value and collects the first column of every row as text.
QStringList column(QSqlQuery query)
{
    QStringList values;
    while (query.next())
        values << query.value(0).toString();
    return values;
}

} // namespace

QStringList ClusterCheck::tablesWithoutKey(const QSqlDatabase &db)
{
    if (isSqlite(db)) {
        return column(quendra::run(db, u"SELECT name FROM sqlite_master m WHERE type = 'table' "
                                       "AND name NOT LIKE 'sqlite_%' AND NOT EXISTS "
                                       "(SELECT 1 FROM pragma_table_info(m.name) WHERE pk > 0) "
                                       "ORDER BY name"_s));
    }
    // Lists base tables of the current schema with no PRIMARY KEY constraint. Views are excluded
    // through TABLE_TYPE.
    return column(
        quendra::run(db, u"SELECT t.TABLE_NAME FROM information_schema.TABLES t "
                         "WHERE t.TABLE_SCHEMA = DATABASE() AND t.TABLE_TYPE = 'BASE TABLE' "
                         "AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c "
                         "WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME "
                         "AND c.CONSTRAINT_TYPE = 'PRIMARY KEY') ORDER BY t.TABLE_NAME"_s));
}

ClusterCheck::Report ClusterCheck::inspect(const QSqlDatabase &db)
{
    Report report;
    if (isSqlite(db)) {
        report.problems << u"La base de datos es un archivo SQLite de este equipo; un cluster "
                           "necesita MariaDB (database/driver = mariadb en SIS_BD.ini)."_s;
        return report;
    }
    const bool replicating = isOn(variable(db, u"wsrep_on"_s));
    // Without replication, only a note is added and the Galera-specific checks are skipped.
    if (!replicating) {
        report.notes << u"La replicacion Galera no esta activa en este servidor (wsrep_on = OFF); "
                        "se revisa solo lo que un cluster exigiria."_s;
    } else {
        const QString format = variable(db, u"binlog_format"_s);
        if (format.compare(u"ROW"_s, Qt::CaseInsensitive) != 0)
            report.problems << u"binlog_format es %1; el cluster necesita ROW."_s.arg(format);
        // Only the exact text "0" is a problem. Any other value passes.
        if (variable(db, u"wsrep_retry_autocommit"_s) == u"0"_s)
            report.problems << u"wsrep_retry_autocommit es 0: una instruccion suelta que choque "
                               "con otro nodo falla en vez de repetirse; use 1 o mas."_s;
        // An empty state, as when the status row is missing, is reported with a placeholder word
        // instead of a blank.
        const QString state = status(db, u"wsrep_local_state_comment"_s);
        if (state.compare(u"Synced"_s, Qt::CaseInsensitive) != 0)
            report.problems << u"Este nodo no esta sincronizado con el cluster (estado: %1)."_s.arg(
                state.isEmpty() ? u"desconocido"_s : state);
        if (status(db, u"wsrep_ready"_s).compare(u"ON"_s, Qt::CaseInsensitive) != 0)
            report.problems << u"Este nodo no acepta consultas (wsrep_ready = OFF)."_s;
    }
    // COALESCE keeps tables with a NULL engine. A plain NULL <> 'InnoDB' would be NULL and drop
    // them, and with it they appear as "NAME (?)".
    const QStringList engines = column(
        quendra::run(db, u"SELECT CONCAT(TABLE_NAME, ' (', COALESCE(ENGINE, '?'), ')') "
                         "FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() "
                         "AND TABLE_TYPE = 'BASE TABLE' AND COALESCE(ENGINE, '') <> 'InnoDB' "
                         "ORDER BY TABLE_NAME"_s));
    if (!engines.isEmpty())
        report.problems << u"Tablas que no son InnoDB (el cluster no las replica): %1."_s.arg(
            engines.join(u", "_s));

    // The export's staging tables keep the columns the web site imports; they
    // hold rows only while the station with the export's turn fills them.
    const QString mode = variable(db, u"wsrep_mode"_s);
    // Keys count as required when either the wsrep_mode list mentions REQUIRED_PRIMARY_KEY or
    // innodb_force_primary_key is on.
    const bool keysRequired = mode.contains(u"REQUIRED_PRIMARY_KEY"_s, Qt::CaseInsensitive) ||
                              isOn(variable(db, u"innodb_force_primary_key"_s));
    const QStringList staging{u"REX_CMP"_s, u"REX_CDE"_s, u"REX_FAC"_s};
    QStringList keyless;
    QStringList stagingKeyless;
    // A keyless staging table is only a note when keys are not required. For example, REX_FAC
    // without a key goes to notes under an empty wsrep_mode, but to problems when wsrep_mode
    // contains REQUIRED_PRIMARY_KEY. Every other keyless table is a problem either way.
    for (const QString &table : tablesWithoutKey(db))
        (staging.contains(table, Qt::CaseInsensitive) && !keysRequired ? stagingKeyless : keyless)
            << table;
    if (!keyless.isEmpty())
        report.problems << u"Tablas sin clave primaria: %1. Actualice la base de datos con "
                           "quendra-db init."_s.arg(keyless.join(u", "_s));
    if (!stagingKeyless.isEmpty())
        report.notes << u"Las tablas de la exportacion web (%1) no tienen clave primaria: solo "
                        "las llena el equipo que exporta, y un servidor que exija claves "
                        "(wsrep_mode = REQUIRED_PRIMARY_KEY) las rechazaria."_s.arg(
                            stagingKeyless.join(u", "_s));
    return report;
}

int ClusterCheck::run(const QSqlDatabase &db, const QString &description, QTextStream &out)
{
    const Report report = inspect(db);
    for (const QString &note : report.notes)
        out << u"Nota: "_s << note << Qt::endl;
    for (const QString &problem : report.problems)
        out << u"Problema: "_s << problem << Qt::endl;
    // Notes alone do not fail the check. Only problems change the exit code from 0 to kProblems.
    if (report.problems.isEmpty()) {
        out << u"La base de datos %1 puede trabajar en un cluster."_s.arg(description) << Qt::endl;
        return 0;
    }
    out << u"La base de datos %1 tiene %2 problema(s) para trabajar en un cluster."_s
               .arg(description)
               .arg(report.problems.size())
        << Qt::endl;
    return kProblems;
}

} // namespace quendra::schema
