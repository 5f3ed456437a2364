/*
 * Starts the command-line database tool. It passes the arguments, without the program name, to
 * DbTool and lets it read secrets through readSecret, which hides typed input on Unix terminals.
 */
#include "schema/DbTool.h"

#include <QCoreApplication>

#ifdef Q_OS_UNIX
#include <termios.h>
#include <unistd.h>
#endif

namespace {

// One line from standard input; typed at a terminal it is not echoed.
QString readSecret(const QString &prompt)
{
    QTextStream err(stderr);
    err << prompt << Qt::flush;
#ifdef Q_OS_UNIX
    termios saved{};
    // Echo is turned off only when stdin is a terminal whose settings could be read, so piped
    // input is read as it comes.
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
#endif
    QTextStream in(stdin);
    const QString line = in.readLine();
#ifdef Q_OS_UNIX
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        err << Qt::endl;
    }
#endif
    return line;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    quendra::schema::DbTool tool(QCoreApplication::applicationDirPath(), out, err);
    tool.setSecretReader(readSecret);
    return tool.run(arguments);
}
