/*
 * Runs the four schema suites in turn with the same arguments and returns 1 if any of them failed.
 */
#include "TestSchemaDemo.h"
#include "TestSchemaInit.h"
#include "TestSchemaSecurity.h"
#include "TestSchemaTool.h"

#include <QCoreApplication>
#include <QTest>

// One executable per engine run: the suites share the fixture settings.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    {
        TestSchemaInit init;
        // qExec returns the failures of one suite. Each suite object ends with its scope, before
        // the next one starts.
        failures += QTest::qExec(&init, argc, argv);
    }
    {
        TestSchemaDemo demo;
        failures += QTest::qExec(&demo, argc, argv);
    }
    {
        TestSchemaTool tool;
        failures += QTest::qExec(&tool, argc, argv);
    }
    {
        TestSchemaSecurity security;
        failures += QTest::qExec(&security, argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
