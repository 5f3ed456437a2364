/*
 * Declares the launcher's main window on MainWindowBase. Its overrides plug into the base's
 * session start, menu state and login placement, and one slot per button starts a module or closes
 * the window.
 */
#pragma once

#include "frame/MainWindowBase.h"
#include "frame/ModuleIcons.h"

class QLabel;
class QPushButton;

namespace quendra {

// The suite's front door: one login, then each module starts already logged in.
class LauncherMainWindow : public MainWindowBase
{
    Q_OBJECT
public:
    explicit LauncherMainWindow(QWidget *parent = nullptr);

    using MainWindowBase::estmenu;
    // The override hides the base's other estmenu overloads; the using declaration above keeps
    // them callable.
    void estmenu(bool value, int count) override;

    QPushButton *button(const QString &name) const;

public slots:
    void startAudit();
    void startSales();
    void startInventory();
    void startSecurity();
    void exitLauncher();

protected:
    void onSessionStarted() override;
    QPoint firstLoginPosition(const QSize &loginSize) const override;
    int logoHeight() const override;

private:
    // Pairs a module's button with the program name that ModuleStarter runs.
    struct Module
    {
        QPushButton *button;
        QString program;
    };
    QPushButton *addButton(const QString &name, const QString &caption, ModuleIcon icon, int left,
                           int top);
    void startModule(const QString &program);

    QLabel *m_logo;
    QList<Module> m_modules;
    QPushButton *m_exit;
};

} // namespace quendra
