// GUI tests run the real window on Qt's offscreen platform, under the program's application
// object, so a failure escaping a handler reaches the same error box.
#include "TempDir.h"
#include "ui/ZelApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // A run may give the offscreen platform a screen of its own (offscreen:configfile=...).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window records its writes in $XDG_DATA_HOME's journal: this run's own directory,
    // never the home of whoever runs the tests.
    ::setenv("XDG_DATA_HOME", (TestTempDir() / "data").c_str(), 1);
    zel::ZelApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
