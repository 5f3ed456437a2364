/*
 * Maps each receipt state to the two-letter code kept in EST_ECF, and reads and writes DAT_ECF
 * rows keyed by the document number NCF_ECF. store inserts a new row as pending, or replaces a row
 * of the same number and invoice only while it is still pending. find reads a row back, and
 * withdraw deletes a row only while it is pending. Both the read check and the UPDATE or DELETE
 * test the pending code, so a row whose state changes between those two steps is left as it is.
 */
#include "ReceiptStore.h"

#include "frame/Db.h"

#include <array>

using namespace Qt::StringLiterals;

namespace quendra::ecf {

namespace {

using State = StoredReceipt::State;

// stateCode and stateFromCode both walk this table, one per direction. A state without an entry
// here has no code and cannot be read back.
constexpr std::array<std::pair<State, const char16_t *>, 6> Codes = {{
    {State::Pending, u"PE"},
    {State::Claimed, u"TM"},
    {State::Sent, u"EN"},
    {State::Accepted, u"AC"},
    {State::AcceptedWithConditions, u"AK"},
    {State::Rejected, u"RE"},
}};

// The pending code is kept as a QString so it can be bound into statements and compared with
// values read from the table.
const QString Pending = u"PE"_s;

} // namespace

QString StoredReceipt::stateCode(State state)
{
    for (const auto &[s, code] : Codes) {
        if (s == state)
            return QString::fromUtf16(code);
    }
    return {};
}

std::optional<StoredReceipt::State> StoredReceipt::stateFromCode(const QString &code)
{
    for (const auto &[s, c] : Codes) {
        if (code == QString::fromUtf16(c))
            return s;
    }
    return std::nullopt;
}

bool ReceiptStore::store(const QSqlDatabase &db, const StoredReceipt &r)
{
    const QVariantList values = {r.invoiceId,
                                 r.type,
                                 r.modifiedNumber,
                                 QString::fromUtf8(r.xml),
                                 QString::fromUtf8(r.summary),
                                 r.securityCode,
                                 r.signedAt};
    // Only a row with the same number and the same invoice takes the update path. A row that
    // belongs to another invoice falls through to the INSERT below.
    if (const auto row =
            firstRow(db, u"SELECT COD_FAC, EST_ECF FROM DAT_ECF WHERE NCF_ECF = ?"_s, {r.number})) {
        if (row->value(0).toLongLong() == r.invoiceId) {
            if (row->value(1).toString() != Pending)
                return false;
            // Replaced only while still pending: a sender may be claiming it now.
            return runAffected(db,
                               u"UPDATE DAT_ECF SET COD_FAC = ?, TIP_ECF = ?, NCFM_ECF = ?, "
                               "XML_ECF = ?, RES_ECF = ?, CSG_ECF = ?, FFI_ECF = ?, "
                               "INT_ECF = 0, MSG_ECF = '' WHERE NCF_ECF = ? AND EST_ECF = ?"_s,
                               values + QVariantList{r.number, Pending}) == 1;
        }
    }
    // A new row starts pending, with TRK_ECF, MSG_ECF and DUE_ECF empty and INT_ECF and TCL_ECF at
    // 0.
    run(db,
        u"INSERT INTO DAT_ECF (COD_FAC, TIP_ECF, NCFM_ECF, XML_ECF, RES_ECF, CSG_ECF, FFI_ECF, "
        "NCF_ECF, EST_ECF, TRK_ECF, MSG_ECF, INT_ECF, DUE_ECF, TCL_ECF) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', '', 0, '', 0)"_s,
        values + QVariantList{r.number, Pending});
    return true;
}

std::optional<StoredReceipt> ReceiptStore::find(const QSqlDatabase &db, const QString &number)
{
    const auto row = firstRow(db,
                              u"SELECT NCF_ECF, COD_FAC, TIP_ECF, NCFM_ECF, XML_ECF, RES_ECF, "
                              "CSG_ECF, FFI_ECF, EST_ECF, INT_ECF FROM DAT_ECF WHERE NCF_ECF = ?"_s,
                              {number});
    if (!row)
        return std::nullopt;
    StoredReceipt r;
    r.number = row->value(0).toString();
    r.invoiceId = row->value(1).toLongLong();
    r.type = row->value(2).toInt();
    r.modifiedNumber = row->value(3).toString();
    r.xml = row->value(4).toString().toUtf8();
    r.summary = row->value(5).toString().toUtf8();
    r.securityCode = row->value(6).toString();
    r.signedAt = row->value(7).toDateTime();
    // An unrecognised or empty state code reads as Pending.
    r.state = StoredReceipt::stateFromCode(row->value(8).toString()).value_or(State::Pending);
    r.attempts = row->value(9).toInt();
    return r;
}

bool ReceiptStore::withdraw(const QSqlDatabase &db, const QString &number)
{
    // A deleted pending row gives true. Otherwise the result is true only when no row of that
    // number exists, for example a number never stored. A row in any other state gives false.
    if (runAffected(db, u"DELETE FROM DAT_ECF WHERE NCF_ECF = ? AND EST_ECF = ?"_s,
                    {number, Pending}) == 1)
        return true;
    return !exists(db, u"SELECT 1 FROM DAT_ECF WHERE NCF_ECF = ?"_s, {number});
}

} // namespace quendra::ecf
