// ZEL Setup: commissions fingerprint readers over a serial line or TCP.
#include "ui/TfrmMain.h"
#include "ui/ZelApplication.h"

int main(int argc, char** argv) {
    zel::ZelApplication app(argc, argv);
    zel::TfrmMain window;
    window.show();
    return app.exec();
}
