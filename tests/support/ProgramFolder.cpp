/*
 * Builds the test's program folder and provides helpers over its database. The constructor does
 * nothing when the test database is unavailable. Otherwise it creates Datos/Reportes, writes the
 * configuration, initialises the schema with the administrator password, and creates the
 * workstation shift file from the main database. The other methods add users, count log rows and
 * place files or templates in the folder.
 */
#include "ProgramFolder.h"

#include "frame/Connection.h"
#include "frame/Db.h"
#include "frame/Secrets.h"
#include "schema/Initializer.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace quendra;

ProgramFolder::ProgramFolder()
{
    if (!unavailable().isEmpty())
        return;
    QDir(wdir()).mkpath(u"Datos/Reportes"_s);
    writeIni();
    schema::InitOptions options;
    options.adminPassword = QString::fromLatin1(kAdminPassword);
    schema::initialize(db(), options);
    const QString localName = u"shift_"_s + dataSourceName();
    {
        QSqlDatabase local =
            openSqliteFile(localName, wdir() + u"/Datos/BD/SIS_BD_LPM.db"_s, false);
        schema::initializeLocalShiftFile(local, db());
        local.close();
    }
    QSqlDatabase::removeDatabase(localName);
}

void ProgramFolder::writeFile(const QString &relative, const QByteArray &content)
{
    QFile f(wdir() + u'/' + relative);
    // A file that cannot be opened is skipped silently; an existing one is truncated.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

void ProgramFolder::writeIni(const QByteArray &extra)
{
    m_database.writeProgramFolder(wdir());
    QFile ini(wdir() + u"/Datos/BD/SIS_BD.ini"_s);
    // The reports section is appended after whatever writeProgramFolder wrote, turning previews
    // off and sending PDFs to <folder>/pdf.
    if (ini.open(QIODevice::Append))
        ini.write("[reports]\npreview=false\npdf_folder=" + wdir().toUtf8() + "/pdf\n" + extra);
}

int ProgramFolder::addUser(const QString &userName, const QString &password, int group,
                           bool enabled, const QString &masterKey)
{
    // An empty password or master key is stored as an empty string rather than hashed. The full
    // name is the user name plus " NOMBRE", so "ana" gives "ana NOMBRE".
    QSqlQuery q =
        run(db(),
            u"INSERT INTO DAT_USR (NMR_USR, CDL_USR, USN_USR, CNT_USR, CVM_USR, COD_USG, "
            u"EVL_USR, EVD_USR, AUD_USR, EST_USR, COD_EDM) "
            u"VALUES (?, '   -       - ', ?, ?, ?, ?, 1, 1, 0, ?, 1)"_s,
            {QString(userName + u" NOMBRE"_s), userName,
             password.isEmpty() ? u""_s : Secrets::hash(password),
             masterKey.isEmpty() ? u""_s : Secrets::hash(masterKey), group, enabled ? 1 : 0});
    return int(insertedId(q));
}

int ProgramFolder::logCount(const QString &action) const
{
    // An empty action counts every log row.
    if (action.isEmpty())
        return scalar(db(), u"SELECT COUNT(*) FROM USR_BTR"_s).toInt();
    return scalar(db(), u"SELECT COUNT(*) FROM USR_BTR WHERE ACC_BTR = ?"_s, {action}).toInt();
}

void ProgramFolder::installReportTemplates()
{
    const QDir source(QString::fromUtf8(QUENDRA_REPORTS_SOURCE_DIR));
    const QString target = wdir() + QStringLiteral("/Datos/Reportes/");
    QDir().mkpath(target);
    // QFile::copy does not overwrite, so templates already in the target are kept.
    for (const QString &name : source.entryList({QStringLiteral("*.rav")}, QDir::Files))
        QFile::copy(source.filePath(name), target + name);
}
