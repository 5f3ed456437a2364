#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quendra {

// A dataset the program opens at start-up, in order.
struct StartupDataset
{
    QString table;
    bool firstRow = false; // keep its first row at hand (parameters, company data)
    bool local = false;    // lives in the workstation's shift file
};

// Where the workstation's shift file is found, if the program uses one.
enum class LocalShiftFile { None, ProgramFolder, Configured };

// What differs between the six programs' frames.
struct ProgramInfo
{
    QString applicationTitle; // "Ventas"
    QString windowName;       // "TfrmMen_Ven"
    QString controlStem;      // "Ventas": tmrVentas, stbVentas, menVentas
    QString caption;          // main window caption; the title when empty
    QString moduleName;       // named in the session log texts; the caption when empty
    QString logoutModuleName; // when the logout text names it otherwise
    int gaugeMaximum = 100;
    int progressCalls = 10;
    QList<StartupDataset> datasets;
    LocalShiftFile localShift = LocalShiftFile::None;
    int menuCount = 1; // the last top-level index estmenu touches
    bool mdi = true;   // the launcher is a fixed window, not an MDI frame

    QString windowCaption() const { return caption.isEmpty() ? applicationTitle : caption; }
    QString loginText() const
    {
        return QStringLiteral("Inicio de Sesion en, ") +
               (moduleName.isEmpty() ? windowCaption() : moduleName);
    }
    QString logoutText() const
    {
        return QStringLiteral("Sesion Terminada en, ") + (!logoutModuleName.isEmpty()
                                                              ? logoutModuleName
                                                          : moduleName.isEmpty() ? windowCaption()
                                                                                 : moduleName);
    }
    // Our own entry for a refused login, logged under the user the name belongs to.
    QString failedLoginText() const
    {
        return QStringLiteral("Intento de Inicio de Sesion fallido en, ") +
               (moduleName.isEmpty() ? windowCaption() : moduleName);
    }
    QString timerName() const { return QStringLiteral("tmr") + controlStem; }
    QString statusBarName() const { return QStringLiteral("stb") + controlStem; }
    QString menuName() const { return QStringLiteral("men") + controlStem; }
};

} // namespace quendra
