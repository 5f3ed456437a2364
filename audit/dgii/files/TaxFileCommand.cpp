/*
 * Carries out the command-line form of the monthly files. parse() turns the kind and month
 * arguments into a Request. run() reads the month, prints the warnings that apply to that file,
 * writes the file and reports its line count. save() does the writing for both this command and
 * the window.
 */
#include "TaxFileCommand.h"

#include "TaxMonthReader.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quendra::taxreports {

std::optional<TaxFileCommand::Request> TaxFileCommand::parse(const QString &kind,
                                                             const QString &month)
{
    // Only kind and month are set here; output and the legal tip setting keep their defaults for
    // the caller to fill.
    Request r;
    if (kind == u"607"_s)
        r.kind = MonthlyFiles::Kind::Sales;
    else if (kind == u"608"_s)
        r.kind = MonthlyFiles::Kind::Voids;
    else
        return std::nullopt;
    // The pattern checks the shape first, and QDate then rejects months such as 00 or 13 that the
    // pattern lets through.
    static const QRegularExpression shape(u"^(\\d{4})-(\\d{2})$"_s);
    const QRegularExpressionMatch m = shape.match(month);
    if (!m.hasMatch())
        return std::nullopt;
    r.month = QDate(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    if (!r.month.isValid())
        return std::nullopt;
    return r;
}

QString TaxFileCommand::save(const QString &path, const QByteArray &contents)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit. If any step
    // fails, the uncommitted file is discarded and an existing file at path is kept.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() ||
        !file.commit())
        return u"No se pudo guardar el archivo %1: %2"_s.arg(QDir::toNativeSeparators(path),
                                                             file.errorString());
    return {};
}

int TaxFileCommand::run(const QSqlDatabase &db, const Request &request, QTextStream &out,
                        QTextStream &err)
{
    const TaxMonth month = TaxMonthReader::read(db, request.month, request.legalTipSurcharge);
    const bool sales = request.kind == MonthlyFiles::Kind::Sales;
    for (const TaxWarning &w : month.warnings()) {
        // Skips warnings about the other file; month-wide warnings print for either kind.
        if (w.about == (sales ? TaxWarning::About::Void : TaxWarning::About::Sale))
            continue;
        out << u"Aviso: "_s;
        if (w.invoice != 0)
            out << u"factura %1 (%2, NCF %3): "_s.arg(w.invoice).arg(w.dispatch, w.receipt);
        out << w.text << Qt::endl;
    }
    // Checked after the warnings are printed, so they still show when the command fails for lack
    // of an RNC.
    if (month.rnc().isEmpty()) {
        err << u"Error: registre el RNC de la empresa (Datos de la Empresa) antes de generar el "
               "archivo."_s
            << Qt::endl;
        return 1;
    }
    // A relative output path is resolved against the current folder, while an absolute one is kept
    // as it is.
    const QString path = request.output.isEmpty()
                             ? QDir::current().absoluteFilePath(
                                   MonthlyFiles::fileName(request.kind, month.rnc(), request.month))
                             : QDir::current().absoluteFilePath(request.output);
    const QString problem = save(path, sales ? month.salesFile() : month.voidsFile());
    if (!problem.isEmpty()) {
        err << u"Error: "_s << problem << Qt::endl;
        return 1;
    }
    // Reports body lines, one per sale or void, without the header.
    const qsizetype lines = sales ? month.sales().size() : month.voids().size();
    out << u"Archivo %1 de %2 guardado en %3 con %4 lineas."_s
               .arg(MonthlyFiles::kindText(request.kind), MonthlyFiles::periodText(request.month),
                    QDir::toNativeSeparators(path))
               .arg(lines)
        << Qt::endl;
    return 0;
}

} // namespace quendra::taxreports
