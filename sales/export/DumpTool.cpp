/*
 * Runs the database's dump tool as a child process and copies its standard output into the target
 * file. run finds the tool on the search path, then picks an account: the configured option file
 * once it passes the permission check, or else a temporary owner-only file holding the programs'
 * own password, which lives until run returns. Output is read in polled blocks, and the first one
 * is stripped of a leading client marker line. Between blocks the caller's goOn can stop the tool,
 * and a write error kills it. Success needs a clean exit, a flushed file and no error output
 * beyond warnings.
 */
#include "DumpTool.h"

#include "frame/InstallSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace quendra {

namespace {

// Upper bound for each wait on output, so goOn is asked about five times a second even while the
// tool is silent.
constexpr int PollMilliseconds = 200;
// "/*M!999999\- enable the sandbox mode */": read by the server's own client only.
const QByteArray ClientMarker = "/*M!999999";

QString quotedOption(const QString &value)
{
    // Backslashes are doubled before quotes are escaped, so the backslash added for each quote is
    // not doubled again; e.g. p\q"r becomes "p\\q\"r".
    QString out = value;
    out.replace(u'\\', u"\\\\"_s);
    out.replace(u'"', u"\\\""_s);
    return u'"' + out + u'"';
}

} // namespace

QString DumpTool::program()
{
    // mariadb-dump is tried first; an empty result tells run that no tool was found.
    for (const QString &name : {u"mariadb-dump"_s, u"mysqldump"_s}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

QStringList DumpTool::arguments(const Account &account, const QString &host, int port,
                                const QString &database, const QStringList &tables)
{
    // The option file must come first for the tool to read it.
    QStringList args{u"--defaults-extra-file="_s + account.optionFile, u"--user="_s + account.user,
                     u"--host="_s + host, u"--port="_s + QString::number(port), u"--protocol=TCP"_s,
                     u"--databases"_s, database, u"--quick"_s, u"--compact"_s,
                     u"--complete-insert"_s, u"--no-create-db"_s, u"--skip-add-locks"_s,
                     u"--skip-comments"_s, u"--skip-disable-keys"_s, u"--no-create-info"_s,
                     u"--extended-insert"_s,
                     // A consistent read without LOCK TABLES, which the
                     // programs' own account has no right to.
                     u"--single-transaction"_s, u"--tables"_s};
    // The table names go last, after --tables, so the tool takes them as tables of `database`.
    args << tables;
    return args;
}

QByteArray DumpTool::optionFileText(const QString &password)
{
    // The password goes quoted and escaped, so a quote or backslash in it keeps its meaning; e.g.
    // ab"c gives password="ab\"c".
    return "[client]\npassword=" + quotedOption(password).toUtf8() + "\n";
}

QString DumpTool::unusableOptionFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return u"El archivo de opciones del respaldo %1 no existe."_s.arg(path);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Any read or write bit for group or others rejects the file; execute bits are not looked at.
    if (info.permissions() & others)
        return u"El archivo de opciones del respaldo %1 puede ser leido por otros usuarios; "
               "dejelo solo para su dueño (chmod 600)."_s.arg(path);
    // This is checked after the permissions, so a file that is too open is reported for that even
    // when it is also unreadable.
    if (!info.isReadable())
        return u"El archivo de opciones del respaldo %1 no se puede leer."_s.arg(path);
    return {};
}

DumpTool::Result DumpTool::run(const InstallSettings &settings, const QString &database,
                               const QStringList &tables, const QString &target, QString *error,
                               const std::function<bool()> &goOn)
{
    const QString tool = program();
    if (tool.isEmpty()) {
        *error = u"No se encontro la herramienta de respaldo de la base de datos "
                 "(mariadb-dump o mysqldump)."_s;
        return Result::Failed;
    }
    Account account;
    // It is declared outside the branch so the file, whose path the tool is given, outlives the
    // dump; it is removed when run returns.
    QTemporaryFile ownAccount; // created owner-only
    // A configured file that exists but is unusable fails the dump rather than falling back. A
    // missing one falls to the temporary account, with settings.user in place of dumpUser.
    if (QFileInfo::exists(settings.dumpOptionFile)) {
        if (const QString why = unusableOptionFile(settings.dumpOptionFile); !why.isEmpty()) {
            *error = why;
            return Result::Failed;
        }
        account = {settings.dumpUser, settings.dumpOptionFile};
    } else {
        // flush puts the password on disk before the tool opens the file by its name; the file
        // stays open.
        if (!ownAccount.open() || ownAccount.write(optionFileText(settings.password)) < 0 ||
            !ownAccount.flush()) {
            *error =
                u"No se pudo preparar la cuenta del respaldo: %1"_s.arg(ownAccount.errorString());
            return Result::Failed;
        }
        account = {settings.user, ownAccount.fileName()};
    }

    QFile out(target);
    // Truncate makes each run start from an empty target; a later failure leaves behind whatever
    // was written.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = u"No se pudo crear %1: %2"_s.arg(target, out.errorString());
        return Result::Failed;
    }
    QProcess dump;
    dump.setProgram(tool);
    dump.setArguments(arguments(account, settings.host, settings.port, database, tables));
    // Standard input comes from the null device, so a tool that tries to prompt reads end of file
    // instead of waiting.
    dump.setStandardInputFile(QProcess::nullDevice());
    dump.start();
    if (!dump.waitForStarted()) {
        *error = u"No se pudo iniciar %1: %2"_s.arg(tool, dump.errorString());
        return Result::Failed;
    }
    // Read through a pipe so the first line can be looked at: newer tools open
    // with a client-only marker line that is no INSERT statement.
    bool firstBlock = true;
    bool writeFailed = false;
    const auto drain = [&] {
        QByteArray block = dump.readAllStandardOutput();
        // Only the first non-empty block is checked for the marker. When it starts with the
        // marker, everything up to and including the first newline is dropped, or the whole block
        // if it has no newline.
        if (firstBlock && !block.isEmpty()) {
            firstBlock = false;
            if (block.startsWith(ClientMarker)) {
                const qsizetype end = block.indexOf('\n');
                block = end < 0 ? QByteArray() : block.mid(end + 1);
            }
        }
        if (!block.isEmpty() && out.write(block) != block.size())
            writeFailed = true;
    };
    for (;;) {
        const bool more = dump.waitForReadyRead(PollMilliseconds);
        drain();
        // The loop ends only when a wait saw no data and the process has ended; a false from
        // waitForReadyRead while the tool still runs just means the 200 ms passed.
        if (!more && dump.state() == QProcess::NotRunning)
            break;
        // The write failure is tested before goOn, so it reports Failed rather than Stopped. Kill,
        // then wait, so the child is not left running.
        if (writeFailed || (goOn && !goOn())) {
            dump.kill();
            dump.waitForFinished();
            if (writeFailed) {
                *error = u"No se pudo escribir %1: %2"_s.arg(target, out.errorString());
                return Result::Failed;
            }
            return Result::Stopped;
        }
    }
    // The tool has stopped by now; a last drain picks up output still buffered from the pipe.
    dump.waitForFinished();
    drain();
    if (writeFailed || !out.flush()) {
        *error = u"No se pudo escribir %1: %2"_s.arg(target, out.errorString());
        return Result::Failed;
    }
    out.close();
    // Standard error is read only here; QProcess keeps it buffered on its own channel meanwhile.
    const QString said = QString::fromLocal8Bit(dump.readAllStandardError()).trimmed();
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        *error = u"%1 termino con error (codigo %2)%3"_s.arg(
            QFileInfo(tool).fileName(), QString::number(dump.exitCode()),
            said.isEmpty() ? u"."_s : u": "_s + said);
        return Result::Failed;
    }
    // A clean exit that still reports an error (not a mere warning) is no dump.
    for (const QString &line : said.split(u'\n', Qt::SkipEmptyParts)) {
        // Example: a stderr holding only "Warning: ..." lines passes. One line with neither word
        // fails the whole dump, and all of stderr goes into the message.
        if (!line.contains(u"warning"_s, Qt::CaseInsensitive) &&
            !line.contains(u"deprecated"_s, Qt::CaseInsensitive)) {
            *error = u"%1 informo: %2"_s.arg(QFileInfo(tool).fileName(), said);
            return Result::Failed;
        }
    }
    return Result::Done;
}

} // namespace quendra
