// Qt-backed tests need an application object for the event loop.
#include "TempDir.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Every zelctl apply keeps a backup in $XDG_DATA_HOME: this run's own directory, never the
    // home of whoever runs the tests.
    ::setenv("XDG_DATA_HOME", (TestTempDir() / "data").c_str(), 1);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
