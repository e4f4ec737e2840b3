// GUI tests run the real window on Qt's offscreen platform, under the program's application
// object, so a failure escaping a handler reaches the same error box.
#include "ui/ZelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    zel::ZelApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
