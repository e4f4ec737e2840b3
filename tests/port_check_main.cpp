// Diagnoses one port and prints the verdict, the cause and the fix, then what the link says when
// it opens the port as COM7, one a line: the tests run it as another user to see what that user
// is told.
#include "comm/TComm.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortObserver.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: port_check DEVICE\n");
        return 2;
    }
    QCoreApplication app(argc, argv);
    using namespace zel::commission;
    const Diagnosis d = Diagnose(ObservePort(QFile::decodeName(argv[1]), {}));
    std::printf("%s\n%s\n%s\n", VerdictName(d.verdict), qPrintable(d.cause), qPrintable(d.fix));
    ::setenv("ZEL_COM7", argv[1], 1);
    zel::TComm link;
    const bool opened = link.Open(zel::TComm::kSerial, {"7", "9600", "8", "2"}, 1) == 0;
    std::printf("%s\n", opened ? "opened" : link.LastErrorText().c_str());
    return 0;
}
