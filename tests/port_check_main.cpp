// Diagnoses one port and prints the verdict, the cause and the fix, one a line: the tests run
// it as another user to see what that user is told.
#include "commission/PortDiagnosis.h"
#include "commission/PortObserver.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: port_check DEVICE\n");
        return 2;
    }
    using namespace zel::commission;
    const Diagnosis d = Diagnose(ObservePort(argv[1], {}));
    std::printf("%s\n%s\n%s\n", VerdictName(d.verdict), d.cause.c_str(), d.fix.c_str());
    return 0;
}
