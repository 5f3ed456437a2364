/*
 * Validates receipt sequence drafts and writes them with their numbers. refusal checks form, type
 * and range, and for a new sequence also clashes with NCF_CTL. generateNumbers inserts a slice of
 * numbers in batched statements after a locked clash check. create does all of this in one
 * transaction, while expand adds later slices, each in its own transaction, keeping
 * DAT_NCF.CNT_NCF equal to what is stored.
 */
#include "SequenceStore.h"

#include "frame/Db.h"
#include "frame/WriteTransaction.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

const QString BadForm =
    u"El Inicio de la Secuencia no es un Numero de Comprobante Fiscal valido.\r\n"
    "Debe ser una letra y 18 digitos, una letra y 10 digitos, o E y 12 digitos."_s;

QString lockClause(const QSqlDatabase &db)
{
    // SQLite has no SELECT ... FOR UPDATE, so no lock clause is added there.
    return isSqlite(db) ? QString() : u" FOR UPDATE"_s;
}

QString clashText(const QString &number)
{
    return u"La Secuencia incluye numeros ya registrados; el primero es %1."_s.arg(number);
}

// The last number of a checked draft that generates numbers.
ReceiptNumber lastOf(const ReceiptNumber &first, qint64 quantity)
{
    // Precondition: quantity is at least 1 and fits the range, so advanced(quantity - 1) exists;
    // quantity 1 asks for advanced(0).
    return *first.advanced(quantity - 1);
}

} // namespace

QString SequenceStore::refusal(const QSqlDatabase &db, const SequenceDraft &draft, bool generates)
{
    // The checks run in order (form, type, quantity, range, clash), and the first failure is the
    // only message.
    const std::optional<ReceiptNumber> first = ReceiptNumber::parse(draft.start);
    if (!first)
        return BadForm;
    if (!first->isOfType(draft.receiptType)) {
        const QString expected = ReceiptNumber::typeCodeFor(first->form(), draft.receiptType);
        if (expected.isEmpty())
            return u"El Tipo seleccionado no lleva Numeros de Comprobante Fiscal de esta forma."_s;
        return u"El Inicio de la Secuencia no corresponde al Tipo seleccionado:\r\n"
               "su tipo es %1 y para este Tipo debe ser %2."_s.arg(first->typeCode(), expected);
    }
    // A quantity of zero or less ends the checks here with no refusal.
    if (draft.quantity <= 0)
        return {};
    if (!first->advanced(draft.quantity - 1)) {
        // Taking advanced(n) as the number n serials on, this is the number at the last serial.
        // With serial 95 and lastSerial 99, quantity 5 fits, while quantity 6 is refused with the
        // message naming serial 99.
        const ReceiptNumber highest = *first->advanced(first->lastSerial() - first->serial());
        return u"La Cantidad no cabe en la Secuencia: el ultimo numero posible es %1."_s.arg(
            highest.text());
    }
    if (generates) {
        if (const auto clash = firstStored(db, *first, lastOf(*first, draft.quantity)))
            return clashText(*clash);
    }
    return {};
}

std::optional<QString> SequenceStore::firstStored(const QSqlDatabase &db,
                                                  const ReceiptNumber &first,
                                                  const ReceiptNumber &last)
{
    // Numbers of one form and prefix sort as their serials do.
    const QVariant clash = scalar(db,
                                  u"SELECT NCF_NCF FROM NCF_CTL WHERE NCF_NCF BETWEEN ? AND ? "
                                  "AND LENGTH(NCF_NCF) = ? ORDER BY NCF_NCF LIMIT 1"_s +
                                      lockClause(db),
                                  {first.text(), last.text(), first.text().size()});
    // No row and a NULL value both mean nothing in the range is stored.
    if (!clash.isValid() || clash.isNull())
        return std::nullopt;
    return clash.toString();
}

int SequenceStore::generateNumbers(const QSqlDatabase &db, qint64 sequenceId,
                                   const SequenceDraft &draft, qint64 from, qint64 count)
{
    const std::optional<ReceiptNumber> first = ReceiptNumber::parse(draft.start);
    if (!first || draft.quantity <= 0 || !first->advanced(draft.quantity - 1))
        return 0;
    // A negative count means up to the whole quantity. With quantity 25000, from 10000 and count
    // 10000 give end 20000, and from 20000 gives 25000.
    const qint64 end = count < 0 ? draft.quantity : std::min(draft.quantity, from + count);
    if (from < 0 || from >= end)
        return 0;
    // Only this slice's range is checked and locked, from the number at from to the one at end -
    // 1.
    if (const auto clash = firstStored(db, *first->advanced(from), lastOf(*first, end)))
        throw DbError(clashText(*clash));

    const QString row = u"(?, ?, 0, 0)"_s;
    int statements = 0;
    // One INSERT covers up to 100 rows: a 10000-number slice runs 100 statements, and 250 numbers
    // run 100, 100 and 50, so 3.
    for (qint64 done = from; done < end; done += RowsPerStatement) {
        const qint64 rows = std::min<qint64>(RowsPerStatement, end - done);
        QStringList values;
        QVariantList binds;
        values.reserve(rows);
        binds.reserve(rows * 2);
        for (qint64 i = 0; i < rows; ++i) {
            values << row;
            binds << sequenceId << first->advanced(done + i)->text();
        }
        run(db,
            u"INSERT INTO NCF_CTL (COD_NCF, NCF_NCF, USD_NCF, COD_EDM) VALUES "_s +
                values.join(u", "_s),
            binds);
        ++statements;
    }
    return statements;
}

qint64 SequenceStore::create(const QSqlDatabase &db, const SequenceDraft &draft, int changeStamp)
{
    return writeTransaction(db, [&](Transaction &transaction) -> qint64 {
        // The draft is checked again inside the transaction, so on a server the clash check's lock
        // holds until the numbers are inserted.
        if (const QString refused = refusal(db, draft, true); !refused.isEmpty())
            throw DbError(refused);
        const std::optional<ReceiptNumber> first = ReceiptNumber::parse(draft.start);
        const qint64 id = insertedId(
            run(db,
                u"INSERT INTO DAT_NCF (INC_NCF, COD_TIP, CNT_NCF, USD_NCF, MIN_NCF, COD_EDM) "
                "VALUES (?, ?, ?, 0, ?, ?)"_s,
                {first->text(), draft.receiptType, draft.quantity, draft.minimum, changeStamp}));
        // The whole quantity is stored in this one transaction.
        generateNumbers(db, id, draft);
        transaction.commit();
        return id;
    });
}

qint64 SequenceStore::expand(const QSqlDatabase &db, qint64 sequenceId, const SequenceDraft &draft,
                             qint64 done, const std::function<bool(qint64)> &progress)
{
    while (done < draft.quantity) {
        const qint64 slice = std::min(NumbersPerTransaction, draft.quantity - done);
        // CNT_NCF is updated in the same transaction as the slice's numbers, so each commit leaves
        // the count equal to what is stored.
        Transaction transaction(db);
        generateNumbers(db, sequenceId, draft, done, slice);
        run(db, u"UPDATE DAT_NCF SET CNT_NCF = ? WHERE ID_NCF = ?"_s, {done + slice, sequenceId});
        transaction.commit();
        done += slice;
        // progress is called only after a commit, so returning false stops between slices; a null
        // progress runs to the end.
        if (progress && !progress(done))
            break;
    }
    return done;
}

bool SequenceStore::hasUsedNumbers(const QSqlDatabase &db, qint64 sequenceId)
{
    // USD_NCF <> 0 is not true for NULL, so a NULL USD_NCF counts as unused.
    return exists(db, u"SELECT 1 FROM NCF_CTL WHERE COD_NCF = ? AND USD_NCF <> 0"_s, {sequenceId});
}

SequenceStore::Removal SequenceStore::remove(const QSqlDatabase &db, qint64 sequenceId)
{
    return writeTransaction(db, [&](Transaction &transaction) -> SequenceStore::Removal {
        // Free numbers go first: a station that marks one of them used from now on
        // finds it gone, and one that marked it before keeps the sequence whole.
        run(db, u"DELETE FROM NCF_CTL WHERE COD_NCF = ? AND (USD_NCF = 0 OR USD_NCF IS NULL)"_s,
            {sequenceId});
        if (hasUsedNumbers(db, sequenceId))
            return Removal::HasUsedNumbers;
        run(db, u"DELETE FROM DAT_NCF WHERE ID_NCF = ?"_s, {sequenceId});
        transaction.commit();
        return Removal::Removed;
    });
}

} // namespace quendra
