#include "schema/DbTool.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    quendra::schema::DbTool tool(QCoreApplication::applicationDirPath(), out, err);
    return tool.run(arguments);
}
