#pragma once

#include <QObject>

// What an installation keeps safe beside its schema: user names kept unique
// (and reported where an older database shares one), working rows of programs
// that died, owner-only files, the programs' own MariaDB account.
class TestSchemaSecurity : public QObject
{
    Q_OBJECT

private slots:
    void upgradeReportsSharedNamesAndClaimsLeftovers();
    void toolReportsSharedNamesAndClearsLeftovers();
    void toolClosesTheInstallationsFilesToOthers();
    void toolWarnsWhileTheShippedPasswordIsUsed();
    void accountHasRightsOnItsDatabaseOnly();
};
