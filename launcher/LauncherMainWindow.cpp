/*
 * Shows a fixed-size launcher window: a banner, four module buttons and an exit button. The
 * buttons stay hidden until estmenu makes them visible. When a session starts, each module button
 * is enabled only if its program file exists. A click starts that program through ModuleStarter as
 * the current user.
 */
#include "LauncherMainWindow.h"

#include "LauncherProgram.h"
#include "ModuleStarter.h"

#include "frame/AppStyle.h"
#include "frame/ModuleIcons.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace quendra {

LauncherMainWindow::LauncherMainWindow(QWidget *parent) : MainWindowBase(launcherProgram(), parent)
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    // The central area matches the banner's 737×390, so every child is placed by absolute
    // geometry.
    central->setFixedSize(737, 390);
    m_logo = new QLabel(central);
    m_logo->setObjectName(u"imgLogo"_s);
    m_logo->setGeometry(0, 0, 737, 390);
    m_logo->setPixmap(AppStyle::banner(QSize(737, 390)));
    m_logo->setAlignment(Qt::AlignCenter);

    // The list order fixes the indices the start slots use. The second member is the program name
    // given to ModuleStarter. Buttons are 176 wide at x 8, 190, 372 and 553, in one row.
    m_modules = {
        {addButton(u"cmdAuditoria"_s, u"Auditoria"_s, ModuleIcon::Audit, 8, 8), u"Auditoria"_s},
        {addButton(u"cmdVentas"_s, u"Ventas"_s, ModuleIcon::Sales, 190, 8), u"VENTAS"_s},
        {addButton(u"cmdInventario"_s, u"Inventario"_s, ModuleIcon::Inventory, 372, 8),
         u"INVENTARIO"_s},
        {addButton(u"cmdSeguridad"_s, u"Seguridad"_s, ModuleIcon::Security, 553, 8),
         u"SEGURIDAD"_s}};
    // Second row: top 94 is the first row's 8 plus its height of 80 plus a gap of 6.
    m_exit = addButton(u"cmdSalir"_s, u"Salir"_s, ModuleIcon::Exit, 8, 94);
    connect(m_modules[0].button, &QPushButton::clicked, this, &LauncherMainWindow::startAudit);
    connect(m_modules[1].button, &QPushButton::clicked, this, &LauncherMainWindow::startSales);
    connect(m_modules[2].button, &QPushButton::clicked, this, &LauncherMainWindow::startInventory);
    connect(m_modules[3].button, &QPushButton::clicked, this, &LauncherMainWindow::startSecurity);
    connect(m_exit, &QPushButton::clicked, this, &LauncherMainWindow::exitLauncher);

    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The window is sized to its contents once and then fixed, so it cannot be resized.
    adjustSize();
    setFixedSize(sizeHint());
    // Centred on the primary screen's available area; with no primary screen it keeps its default
    // place.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPushButton *LauncherMainWindow::addButton(const QString &name, const QString &caption,
                                           ModuleIcon icon, int left, int top)
{
    // The parent is the central widget, so addButton may only be called after setCentralWidget.
    auto *button = new QPushButton(moduleIcon(icon, 44), caption, centralWidget());
    button->setIconSize(QSize(44, 44));
    button->setObjectName(name);
    button->setGeometry(left, top, 176, 80);
    button->setStyleSheet(u"font-size: 17px; font-weight: bold; padding: 4px 6px;"_s);
    // Hidden until estmenu(true) shows the button, so nothing is clickable before login.
    button->hide();
    return button;
}

QPushButton *LauncherMainWindow::button(const QString &name) const
{
    // Searches the central widget's children recursively by object name; returns null when none
    // matches.
    return centralWidget()->findChild<QPushButton *>(name);
}

void LauncherMainWindow::estmenu(bool value, int count)
{
    // The base class handles the menu first; then every launcher button follows `value`.
    MainWindowBase::estmenu(value, count);
    for (const Module &m : m_modules)
        m.button->setVisible(value);
    m_exit->setVisible(value);
}

void LauncherMainWindow::onSessionStarted()
{
    // Checked once per session: a file removed later leaves its button enabled.
    for (const Module &m : m_modules)
        m.button->setEnabled(QFileInfo::exists(ModuleStarter::programPath(Wdir, m.program)));
    m_exit->setEnabled(true);
}

void LauncherMainWindow::startModule(const QString &program)
{
    // Failing to start is not reported, as a removed file is not.
    ModuleStarter::start(database(), Wdir, program, IDU_Act);
}

void LauncherMainWindow::startAudit()
{
    startModule(m_modules[0].program);
}
void LauncherMainWindow::startSales()
{
    startModule(m_modules[1].program);
}
void LauncherMainWindow::startInventory()
{
    startModule(m_modules[2].program);
}
void LauncherMainWindow::startSecurity()
{
    startModule(m_modules[3].program);
}
void LauncherMainWindow::exitLauncher()
{
    close();
}

int LauncherMainWindow::logoHeight() const
{
    return m_logo->height();
}

QPoint LauncherMainWindow::firstLoginPosition(const QSize &loginSize) const
{
    // Centred horizontally on the window and vertically on the logo. A 300×200 login with a
    // 737-wide window and a 390-high logo gives (218, 95) in central-widget coordinates, which are
    // then mapped to the screen.
    const QPoint local((width() - loginSize.width()) / 2, (logoHeight() - loginSize.height()) / 2);
    return centralWidget()->mapToGlobal(local);
}

} // namespace quendra
