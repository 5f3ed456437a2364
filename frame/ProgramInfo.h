#pragma once

#include <QString>
#include <QStringList>
#include <QList>

namespace quendra {

// A dataset the program opens at start-up, in order.
struct DatasetSpec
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
    QString applicationTitle;  // "Ventas"
    QString windowName;        // "TfrmMen_Ven"
    QString caption;           // main window caption
    QString loginModuleName;   // "Inicio de Sesion en, " + this
    QString logoutModuleName;  // "Sesion Terminada en, " + this
    QString timerName;         // "tmrVentas"
    QString statusBarName;     // "stbVentas"
    QString menuName;          // "menVentas"
    int gaugeMaximum = 100;
    int progressCalls = 10;
    QList<DatasetSpec> datasets;
    LocalShiftFile localShift = LocalShiftFile::None;
    int menuCount = 1;         // the last top-level index estmenu touches
    bool mdi = true;           // the launcher is a fixed window, not an MDI frame

    QString loginText() const { return QStringLiteral("Inicio de Sesion en, ") + loginModuleName; }
    QString logoutText() const { return QStringLiteral("Sesion Terminada en, ") + logoutModuleName; }
};

} // namespace quendra
