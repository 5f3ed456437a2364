/*
 * Resolves a typed document number to a company id, asking the user at each step. A recorded
 * company is returned at once. Otherwise, with the user's consent, the number is judged, searched
 * in the tax registry file under a progress dialog, confirmed by name and added. Each path that
 * ends without a company returns 0: a declined question, a refused number, an unreadable file, a
 * number not in the file, or a failed insert.
 */
#include "CompanyLookup.h"

#include "DocumentCheck.h"
#include "TaxRegistryFile.h"
#include "frame/Db.h"
#include "frame/Messages.h"
#include "invoicing/InvoicedParty.h"

#include <QApplication>
#include <QProgressDialog>

using namespace Qt::StringLiterals;
using namespace quendra::invoicing;

namespace quendra {

CompanyLookup::CompanyLookup(QWidget *parent, const QSqlDatabase &db, const QString &registryFile)
    : m_parent(parent), m_db(db), m_registryFile(registryFile)
{
}

int CompanyLookup::find(const QString &document, int documentType)
{
    // A box holding only its mask searches for nothing.
    if (DocumentCheck::of(document, 0).digits.isEmpty())
        return 0;
    // Looked up by the document as typed and before any validity check, so a recorded number whose
    // check digit fails is still found.
    if (const std::optional<int> id = InvoicedParty::companyByDocument(m_db, document))
        return *id;
    if (!Messages::confirm(m_parent, u"La Compañia no existe desea Agregarla?"_s))
        return 0;
    return addFromRegistry(document, documentType);
}

int CompanyLookup::addFromRegistry(const QString &document, int documentType)
{
    // Judged again with the caller's type. find's earlier check used type 0 only to see whether
    // any digits were typed.
    const DocumentCheck check = DocumentCheck::of(document, documentType);
    if (check.verdict == DocumentCheck::Verdict::Refused) {
        Messages::error(m_parent, u"Introdusca un comprobante valido"_s);
        return 0;
    }
    if (check.verdict == DocumentCheck::Verdict::CheckDigitWrong &&
        !Messages::confirm(
            m_parent, u"El digito verificador de \"%1\" no corresponde a un RNC o "
                      "Cedula valido. ¿Desea buscarlo de todos modos?"_s.arg(document.trimmed())))
        return 0;

    // The 0–1000 range lets byte counts of any file size map to per-mille steps. A null cancel
    // text leaves the dialog without a cancel button.
    QProgressDialog progress(u"Buscando en el registro de contribuyentes..."_s, QString(), 0, 1000,
                             m_parent);
    progress.setWindowModality(Qt::WindowModal);
    // The dialog only appears if the search runs longer than 300 ms.
    progress.setMinimumDuration(300);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const TaxRegistryFile::Result found =
        TaxRegistryFile::find(m_registryFile, check.digits, [&progress](qint64 done, qint64 all) {
            // The product is computed in 64 bits, so large files do not overflow. For example, 2
            // MiB done of 8 MiB shows 250. A total of 0 shows as complete.
            progress.setValue(all > 0 ? int(done * 1000 / all) : 1000);
        });
    QApplication::restoreOverrideCursor();
    // Closes the dialog before any message box below appears over it.
    progress.reset();

    if (!found.error.isEmpty()) {
        Messages::error(m_parent, found.error);
        return 0;
    }
    if (!found.found) {
        Messages::information(m_parent, u"Este comprante no existe"_s);
        return 0;
    }
    if (!Messages::confirm(m_parent, u"Confirmar: "_s + found.name +
                                         u",es la  compañia correcta para antes de agregar"_s))
        return 0;
    try {
        // With no type given, the length decides: 9 digits is stored as type 1 (RNC) and anything
        // else as 2 (cedula).
        const int type = documentType != 0 ? documentType : check.digits.size() == 9 ? 1 : 2;
        // The document is stored as typed, separators included, not as check.digits.
        const qint64 id = InvoicedParty::addCompany(m_db, found.name, type, document);
        Messages::information(m_parent, u"Compañia agregada correctamente"_s);
        return int(id);
    } catch (const DbError &e) {
        Messages::error(m_parent, e.userText());
        return 0;
    }
}

} // namespace quendra
