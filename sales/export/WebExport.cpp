/*
 * Runs one web export on whichever thread calls run and reports it through signals. It opens its
 * own database connection, takes the export lock, reads the web parameters and fills the staging
 * tables. It then dumps them to a .sql file (written here on SQLite, by DumpTool otherwise), gzips
 * it, uploads it by FTP, calls the server's importador.php by form POST and empties the staging
 * tables. Each step begins with step, which checks goOn; goOn also renews the lock at most every
 * 30 seconds while the libraries call it from their callbacks. A stop throws StepStopped and
 * removes files and staging data, while a failure throws StepFailed and keeps the staging data.
 */
#include "WebExport.h"

#include "DumpTool.h"
#include "ExportLock.h"
#include "ExportStaging.h"
#include "FormPost.h"
#include "FtpUpload.h"
#include "GzipFile.h"

#include "frame/Db.h"
#include "frame/Secrets.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlRecord>
#include <QUrl>
#include <atomic>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Thrown inside exportWith to end the export with text as its message; caught only there.
struct StepFailed
{
    QString text;
};
struct StepStopped
{
};

constexpr qint64 RenewEveryMs = 30 * 1000;

QString uniqueConnectionName()
{
    // The atomic counter gives each run its own connection name, even when exports run on
    // different threads.
    static std::atomic_int counter = 0;
    return u"web_export_%1"_s.arg(++counter);
}

// Rounded up, so a file smaller than a kilobyte still fills the bar when sent.
int kilobytes(qint64 bytes)
{
    // 1 byte gives 1, 1024 gives 1 and 1025 gives 2; very large sizes stop at the int maximum.
    return int(std::min<qint64>((bytes + 1023) / 1024, std::numeric_limits<int>::max()));
}

// A name or an address: nothing that could carry a path, a user or a port
// into the addresses built from it.
bool isHostName(const QString &host)
{
    // Only ASCII letters, digits, dots and hyphens pass, up to 253 characters, so "host:21",
    // "user@host" and "host/path" are rejected.
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QChar c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            return false;
    }
    return true;
}

// The folder as the path of an address, each part percent-encoded.
QString webPath(const QString &folder)
{
    // For "/reportes/web x/" the result is "/reportes/web%20x"; an empty folder gives an empty
    // path.
    QString out;
    for (const QString &part : folder.split(u'/', Qt::SkipEmptyParts))
        out += u'/' + QString::fromLatin1(QUrl::toPercentEncoding(part));
    return out;
}

} // namespace

WebExport::WebExport(Setup setup, const ExportRange &range, QObject *parent)
    : QObject(parent), m_setup(std::move(setup)), m_range(range)
{
    prepareTransfers();
}

QString WebExport::dumpPath() const
{
    return QDir(m_setup.wdir).filePath(m_name + u".sql"_s);
}

QString WebExport::gzipPath() const
{
    return dumpPath() + u".gz"_s;
}

void WebExport::removeFiles() const
{
    if (m_name.isEmpty())
        return;
    QFile::remove(dumpPath());
    QFile::remove(gzipPath());
}

void WebExport::step(const QString &status)
{
    // Each step first checks for a stop or a lost lock, so no step starts after either.
    if (!goOn())
        halt();
    emit statusChanged(status);
    emit progressChanged(0, 100);
}

void WebExport::halt() const
{
    // A lost lock is a failure, not a stop, so the staging tables stay and the user is told to try
    // again.
    if (m_lockLost)
        throw StepFailed{u"Otra estacion tomo el envio de los Reportes WEB mientras este no "
                         "avanzaba; intente de nuevo."_s};
    throw StepStopped{};
}

// Called from inside the transfer and compression libraries too: it never throws.
bool WebExport::goOn()
{
    // Once the lock is lost it stays lost, so later calls return false without renewing again; a
    // DbError from renew also counts as lost, since this must not throw.
    if (m_stop || m_lockLost)
        return false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_renew && now - m_lastRenew >= RenewEveryMs) {
        m_lastRenew = now;
        try {
            m_lockLost = !m_renew();
        } catch (const DbError &) {
            m_lockLost = true;
        }
    }
    return !m_lockLost;
}

void WebExport::run()
{
    // The inner block ends the QSqlDatabase copy before removeDatabase, which Qt expects to find
    // with no handle of the connection still in use.
    const QString connection = uniqueConnectionName();
    {
        try {
            QSqlDatabase db = m_setup.connect(connection);
            exportWith(db);
        } catch (const DbError &e) {
            m_outcome = Outcome::Failed;
            m_message = e.userText();
        } catch (const ConfigError &e) {
            m_outcome = Outcome::Failed;
            m_message = e.message();
        } catch (const std::exception &e) {
            // Nothing may leave the export's thread.
            m_outcome = Outcome::Failed;
            m_message = QString::fromLocal8Bit(e.what());
        }
    }
    QSqlDatabase::removeDatabase(connection);
    emit statusChanged(idleText());
    emit progressChanged(0, 100);
    // finished is emitted last, after the idle status and the empty bar, so the window resets
    // after the final updates.
    emit finished(m_outcome, m_message);
}

void WebExport::exportWith(const QSqlDatabase &db)
{
    QString holder;
    std::optional<ExportLock> lock = ExportLock::take(db, &holder);
    // When another station holds the lock, the export ends at once with only a message naming it;
    // nothing was staged or written.
    if (!lock) {
        m_message = u"La estacion %1 esta enviando los Reportes WEB en este momento. Intente de "
                    "nuevo cuando termine."_s.arg(holder);
        return;
    }
    // m_renew captures the local lock by reference, so it is cleared at the end of this method,
    // before lock goes away.
    m_renew = [&lock] { return lock->renew(); };
    m_lastRenew = QDateTime::currentMSecsSinceEpoch();
    bool staged = false;
    try {
        step(u"Generando Datos para ser Enviados"_s);
        const std::optional<QSqlRecord> web = firstRow(
            db, u"SELECT COD_SCS, DSRV_PMT, PSRV_PMT, UFTP_PMT, PFTP_PMT, MDIR_PMT FROM DAT_SPMT "
                "ORDER BY ID_SPMT"_s);
        if (!web)
            throw StepFailed{
                u"No hay parametros de Reportes WEB: llene la pestaña \"Reportes WEB\" "
                "de Mantenimiento - Parametros."_s};
        const std::optional<QString> branch = ExportName::branchCode(web->value(u"COD_SCS"_s));
        if (!branch)
            throw StepFailed{u"El Cod. Sucursal de los parametros de Reportes WEB debe tener solo "
                             "digitos."_s};
        QString password = web->value(u"PFTP_PMT"_s).toString();
        if (Secrets::isSealed(password)) {
            const std::optional<QString> plain = Secrets::unseal(m_setup.installationKey, password);
            if (!plain)
                throw StepFailed{
                    u"La Clave FTP de los parametros fue guardada con la llave de otra "
                    "instalacion: escribala de nuevo en Mantenimiento - Parametros."_s};
            password = *plain;
        }
        const QString server = web->value(u"DSRV_PMT"_s).toString().trimmed();
        const QString folder = web->value(u"MDIR_PMT"_s).toString().trimmed();
        if (server.isEmpty())
            throw StepFailed{u"Falta el Servidor en los parametros de Reportes WEB "
                             "(Mantenimiento - Parametros)."_s};
        // The server also builds the default FTP host and web address below, so it is checked
        // before anything is staged.
        if (!isHostName(server))
            throw StepFailed{u"El Servidor de los parametros de Reportes WEB (\"%1\") no es un "
                             "nombre de servidor valido."_s.arg(server)};
        m_name = ExportName::of(*branch, m_range);

        try {
            // staged is set before fill, so a stop in any later step also empties what fill left.
            staged = true;
            ExportStaging::fill(db, branch->toInt(), m_range);
        } catch (const DbError &e) {
            throw StepFailed{u"No se pudieron preparar los datos del envio: "_s + e.userText()};
        }
        emit progressChanged(100, 100);
        // Files of the same name left by an earlier export are removed before new ones are
        // written.
        removeFiles();

        step(u"Creando Archivo de Envio de Datos"_s);
        const auto keepGoing = [this] { return goOn(); };
        // On SQLite the statements are written here through a QSaveFile, which is not committed
        // when something throws, so a stop or a failure leaves no partial dump.
        if (isSqlite(db)) {
            QSaveFile out(dumpPath());
            if (!out.open(QIODevice::WriteOnly))
                throw StepFailed{u"No se pudo crear el archivo de envio %1: %2"_s.arg(
                    dumpPath(), out.errorString())};
            if (!ExportStaging::write(db, out, keepGoing)) {
                // write returns false both for a device error and for a stop; the stop flags tell
                // which one happened.
                if (m_stop || m_lockLost)
                    halt();
                throw StepFailed{u"No se pudo escribir el archivo de envio %1: %2"_s.arg(
                    dumpPath(), out.errorString())};
            }
            if (!out.commit())
                throw StepFailed{u"No se pudo escribir el archivo de envio %1: %2"_s.arg(
                    dumpPath(), out.errorString())};
        } else {
            QString error;
            switch (DumpTool::run(m_setup.settings, m_setup.dataSourceName, ExportStaging::tables(),
                                  dumpPath(), &error, keepGoing)) {
            case DumpTool::Result::Done:
                break;
            // halt always throws, so the Stopped case never falls into the Failed one.
            case DumpTool::Result::Stopped:
                halt();
            case DumpTool::Result::Failed:
                throw StepFailed{u"No se pudo crear el archivo de envio de datos: "_s + error};
            }
        }
        emit progressChanged(100, 100);

        step(u"Comprimiendo Archivo de Envio de Datos"_s);
        QString error;
        const auto compressed =
            GzipFile::compress(dumpPath(), gzipPath(), &error, [this](qint64 done, qint64 total) {
                // The bar shows the share of the dump read, so 128 KiB of 512 KiB gives 25; an
                // empty dump shows 100.
                emit progressChanged(total > 0 ? int(done * 100 / total) : 100, 100);
                return goOn();
            });
        if (compressed == GzipFile::Result::Stopped)
            halt();
        if (compressed == GzipFile::Result::Failed)
            throw StepFailed{u"No se pudo comprimir el archivo de envio de datos: "_s + error};
        QFile::remove(dumpPath());
        emit progressChanged(100, 100);

        // Without a configured FTP host, the server's name gets an "ftp." prefix: example.com
        // gives ftp.example.com.
        const QString host = m_setup.settings.exportFtpHost.isEmpty()
                                 ? u"ftp."_s + server
                                 : m_setup.settings.exportFtpHost;
        TransferOptions options;
        options.tls = TransferOptions::tlsFrom(m_setup.settings.exportFtpTls);
        options.caFile = m_setup.settings.exportCaFile;

        step(u"Enviando Archivo de Envio de Datos Comprimido al Servidor WEB"_s);
        // The upload bar counts kilobytes with a maximum of at least 1, so the bar never has an
        // empty range.
        const int maximum = std::max(1, kilobytes(QFileInfo(gzipPath()).size()));
        emit progressChanged(0, maximum);
        FtpUpload::Target target{host,
                                 web->value(u"PSRV_PMT"_s).toInt(),
                                 web->value(u"UFTP_PMT"_s).toString(),
                                 password,
                                 folder,
                                 m_name + u".sql.gz"_s};
        // A missing or non-numeric port reads as 0 and falls back to 21.
        if (target.port <= 0)
            target.port = 21;
        const TransferOutcome upload =
            FtpUpload::send(target, gzipPath(), options, [this, maximum](qint64 sent, qint64) {
                emit progressChanged(std::min(maximum, kilobytes(sent)), maximum);
                return goOn();
            });
        switch (upload.status) {
        case TransferOutcome::Status::Done:
            break;
        case TransferOutcome::Status::Stopped:
            halt();
        case TransferOutcome::Status::Unreachable:
            throw StepFailed{u"No se ha podido conectar con el servidor "_s + host};
        case TransferOutcome::Status::Refused:
            throw StepFailed{u"Envio por FTP: el servidor %1 no acepto el Usuario FTP o la Clave "
                             "FTP. %2"_s.arg(host, upload.detail)};
        case TransferOutcome::Status::Failed:
            throw StepFailed{u"Envio por FTP al servidor %1: %2"_s.arg(host, upload.detail)};
        }

        step(u"Ejecutando Comandos en el Servidor WEB"_s);
        const QString base = m_setup.settings.exportWebAddress.isEmpty()
                                 ? u"http://"_s + server
                                 : m_setup.settings.exportWebAddress;
        const QString url = base + webPath(folder) + u"/importador.php"_s;
        const TransferOutcome call =
            FormPost::send(url,
                           {{u"abackup"_s, m_name},
                            {u"nsucursal"_s, *branch},
                            {u"fdesde"_s, ExportName::formDate(m_range.from)},
                            {u"fhasta"_s, ExportName::formDate(m_range.to)}},
                           options, [this](qint64, qint64) { return goOn(); });
        if (call.status == TransferOutcome::Status::Stopped)
            halt();
        if (!call.ok())
            throw StepFailed{u"Ejecucion del importador %1: %2"_s.arg(url, call.detail)};
        emit progressChanged(100, 100);

        step(u"Limpiando Datos y Archivos Temporales"_s);
        removeFiles();
        try {
            ExportStaging::empty(db);
        } catch (const DbError &e) {
            throw StepFailed{u"Los datos se enviaron, pero no se pudieron limpiar las tablas del "
                             "envio: "_s +
                             e.userText()};
        }
        emit progressChanged(100, 100);
        // release is reached only when every step has succeeded.
        lock->release();
        m_outcome = Outcome::Sent;
        m_message = u"Se han enviado los datos al Servidor WEB"_s;
    } catch (const StepStopped &) {
        // A stop removes the files and empties the staging tables; a DbError from empty here
        // escapes to run, which reports it as a failure.
        m_outcome = Outcome::Stopped;
        m_message.clear();
        removeFiles();
        if (staged)
            ExportStaging::empty(db);
    } catch (const StepFailed &failure) {
        // What was staged stays until the next export starts; it empties it first.
        m_outcome = Outcome::Failed;
        m_message = failure.text;
    }
    m_renew = {};
}

} // namespace quendra
