/*
 * Runs the checks quendra-db makes around an installation's schema and reports each result as
 * Spanish text, notices to m_out and warnings to m_err. afterInit needs an open database and
 * belongs after the schema work. closeFilesToOthers and warnShippedPassword load the
 * installation's settings from m_folder each time they run and touch no database.
 */
#include "InstallationCheck.h"

#include "UserNameKey.h"
#include "frame/Connection.h"
#include "frame/InstallSettings.h"
#include "frame/InstallationKey.h"
#include "frame/PrivateFiles.h"
#include "frame/WorkingRows.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quendra::schema {

InstallationCheck::InstallationCheck(QString folder, QTextStream &out, QTextStream &err)
    : m_folder(std::move(folder)), m_out(out), m_err(err)
{
}

void InstallationCheck::afterInit(const QSqlDatabase &db)
{
    // Shared user names are reported first. Then the working rows left by programs that ended
    // without closing their windows are removed, and a notice is printed only when at least one
    // window's rows were cleared.
    reportSharedUserNames(db);
    const int cleared = WorkingRows::removeAbandoned(db);
    if (cleared > 0)
        m_out << u"Se eliminaron las lineas de trabajo de %1 ventana(s) de programas que "
                 "terminaron sin cerrarlas."_s.arg(cleared)
              << Qt::endl;
    // Existence is read before InstallationKey::key() runs, so the notice that the key file was
    // created appears only when the file was absent at the start of this call.
    const bool keyExisted = QFileInfo::exists(InstallationKey::path());
    InstallationKey::key();
    if (!keyExisted)
        m_out << u"Archivo de clave de la instalacion creado: %1 — copielo, con SIS_BD.ini, a "
                 "cada estacion que use esta base de datos."_s.arg(InstallationKey::path())
              << Qt::endl;
}

void InstallationCheck::reportSharedUserNames(const QSqlDatabase &db)
{
    const QList<SharedUserName> shared = UserNameKey::ensure(db);
    // An empty list means no name is shared, and nothing is written.
    if (shared.isEmpty())
        return;
    m_err << u"Aviso: hay nombres de usuario repetidos. Quien tenga uno de ellos no puede "
             "iniciar sesion con su nombre hasta que se corrijan:"_s
          << Qt::endl;
    for (const SharedUserName &s : shared) {
        QStringList ids;
        // Each shared name gets one line with its user ids joined by commas; ids 4 and 9 print as
        // "4, 9".
        for (int id : s.userIds)
            ids << QString::number(id);
        m_err << u"  %1: usuarios ID# %2"_s.arg(s.name, ids.join(u", "_s)) << Qt::endl;
    }
    m_err << u"Cambie esos nombres en SEGURIDAD (Mantenimiento - Usuarios) y ejecute de nuevo "
             "quendra-db init para que no se puedan repetir."_s
          << Qt::endl;
}

void InstallationCheck::closeFilesToOthers()
{
    const InstallSettings settings = InstallSettings::load(m_folder);
    // The settings file, the key file and the settings' dump option file are always checked. The
    // SQLite database and its companion files are added only when the driver is sqlite, and the
    // shift file with its companions is always added.
    QStringList files = {InstallSettings::iniPath(m_folder), InstallationKey::path(),
                         settings.dumpOptionFile};
    if (settings.driver == u"sqlite"_s)
        files += PrivateFiles::withSqliteCompanions(
            sqliteDatabasePath(m_folder, readDataSourceName(m_folder)));
    files += PrivateFiles::withSqliteCompanions(settings.shiftFile);
    for (const QString &file : std::as_const(files)) {
        // A line is printed only for files where closeToOthers reports true.
        if (PrivateFiles::closeToOthers(file))
            m_out << u"Se quito el acceso de otros usuarios del sistema a %1."_s.arg(file)
                  << Qt::endl;
    }
}

void InstallationCheck::warnShippedPassword()
{
    const InstallSettings settings = InstallSettings::load(m_folder);
    // Nothing is printed unless the settings still use the shipped password.
    if (!settings.usesShippedPassword())
        return;
    m_err << u"Aviso: los programas se conectan a la base de datos como \"%1\" con la "
             "contraseña de fabrica, que conoce cualquiera que tenga los programas. Cree la "
             "cuenta propia de esta instalacion con: quendra-db account --admin root"_s.arg(
                 settings.user)
          << Qt::endl;
}

} // namespace quendra::schema
