#include "ProgramRunner.h"

#include "AppStyle.h"
#include "MainWindowBase.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace quendra {

int runProgram(int argc, char **argv, const std::function<MainWindowBase *()> &createMainWindow)
{
#ifdef Q_OS_LINUX
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("No hay pantalla disponible (DISPLAY no esta definido). Inicie el programa "
                   "desde un escritorio, o bajo Xvfb: xvfb-run -a <programa>\n",
                   stderr);
        return 2;
    }
#endif
    QApplication app(argc, argv);
    installQtTranslations(app);
    std::unique_ptr<MainWindowBase> window(createMainWindow());
    // No display name: Qt would append it to every title bar.
    app.setApplicationName(window->program().applicationTitle);
    AppStyle::apply(app);
    if (window->program().mdi) {
        // Without a window manager "maximised" means nothing; fill the screen ourselves.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
    } else
        window->show();
    window->startUp(QCoreApplication::applicationDirPath(), app.arguments());
    // Lets a benchmark time process start to the login window.
    if (qEnvironmentVariableIsSet("QUENDRA_EXIT_AFTER_STARTUP"))
        QTimer::singleShot(0, &app, [window = window.get()] {
            window->setTerminateHandler([] {});
            QCoreApplication::quit();
        });
    return app.exec();
}

} // namespace quendra
