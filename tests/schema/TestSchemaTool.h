#pragma once

#include <QObject>

// The quendra-db tool, run as the installer runs it.
class TestSchemaTool : public QObject
{
    Q_OBJECT

private slots:
    void initCreatesTheDatabaseAndShowsThePasswordOnce();
    void versionShowsStoredAndSupported();
    void checkClusterNamesWhatWouldBreak();
    void badInputFailsWithAClearMessage_data();
    void badInputFailsWithAClearMessage();
};
