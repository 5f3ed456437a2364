/*
 * Carries out check-stock. It refuses any database not at the current schema, then compares the
 * stock summary and the pending-line counts with what the history gives. It prints every mismatch
 * and a total, and then either stops with kDiffers or, when repair is asked, rebuilds the summary
 * in one transaction. The exit code is 0 for a match or a repair, 1 for an older schema and
 * kDiffers for differences left alone.
 */
#include "StockCheckCommand.h"

#include "Migrations.h"
#include "StockSummary.h"
#include "frame/Db.h"
#include "frame/SchemaVersion.h"

using namespace Qt::StringLiterals;

namespace quendra::schema {

namespace {

// The order follows the query's columns: sales, entries, outputs, adjustments, net.
QString quantitiesText(const int (&q)[5])
{
    return u"ventas %1, entradas %2, salidas %3, ajustes %4, neto %5"_s.arg(q[0])
        .arg(q[1])
        .arg(q[2])
        .arg(q[3])
        .arg(q[4]);
}

QString periodText(const StockSummaryDifference &d)
{
    // Level 1 shows the whole start text, level 2 its first seven characters and level 3 its first
    // four; any other level is printed with its number.
    switch (d.level) {
    case 1:
        return u"día %1"_s.arg(d.start);
    case 2:
        return u"mes %1"_s.arg(d.start.left(7));
    case 3:
        return u"año %1"_s.arg(d.start.left(4));
    default:
        return u"periodo desconocido %1 del %2"_s.arg(d.level).arg(d.start);
    }
}

} // namespace

int StockCheckCommand::run(const QSqlDatabase &db, bool repair, const QString &description,
                           QTextStream &out, QTextStream &err)
{
    const int stored = Migrations::storedVersion(db);
    Migrations::ensureSupported(stored);
    // An older schema, including 0 for an empty database, exits with 1 before any summary table is
    // read.
    if (stored < kSchemaVersion) {
        err << u"Error: la base de datos %1 está en la versión %2 del esquema y aún no tiene el "
               "resumen de existencias. Ejecute quendra-db init para actualizarla."_s
                   .arg(description)
                   .arg(stored)
            << Qt::endl;
        return 1;
    }
    const QList<StockSummaryDifference> differences = StockSummary::differences(db);
    const QList<StockPendingDifference> pending = StockSummary::pendingDifferences(db);
    // Both lists empty means the summary matches: one confirming line and exit code 0.
    if (differences.isEmpty() && pending.isEmpty()) {
        out << u"El resumen de existencias de %1 coincide con el historial de ventas, cuadres y "
               "ajustes."_s.arg(description)
            << Qt::endl;
        return 0;
    }
    for (const StockSummaryDifference &d : differences)
        out << u"Producto %1, %2: en el resumen %3; según el historial %4."_s.arg(d.productId)
                   .arg(periodText(d), quantitiesText(d.stored), quantitiesText(d.expected))
            << Qt::endl;
    for (const StockPendingDifference &p : pending)
        out << u"Líneas de %1 con la clave %2 sin encabezado: %3 en el resumen; según el "
               "historial %4."_s.arg(p.lines)
                   .arg(p.key)
                   .arg(p.stored)
                   .arg(p.expected)
            << Qt::endl;
    // Both lists count toward the total, so one product difference and two pending ones print 3.
    const qsizetype total = differences.size() + pending.size();
    out << (total == 1
                ? u"Se encontró 1 diferencia entre el resumen de existencias y el historial."_s
                : u"Se encontraron %1 diferencias entre el resumen de existencias y el "
                  "historial."_s.arg(total))
        << Qt::endl;
    // Without repair nothing is changed, and the caller gets kDiffers.
    if (!repair) {
        out << u"Ejecute quendra-db check-stock --reparar para reconstruirlo desde el historial."_s
            << Qt::endl;
        return kDiffers;
    }
    // The deletes and inserts of rebuild share one transaction, committed only after rebuild
    // returns.
    Transaction tx(db);
    StockSummary::rebuild(db);
    tx.commit();
    out << u"Resumen de existencias reconstruido desde el historial."_s << Qt::endl;
    return 0;
}

} // namespace quendra::schema
