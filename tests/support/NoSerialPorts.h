#pragma once

#include <sys/stat.h>

#include "output/SerialPort.h"
#include "tests/support/TempDir.h"

// While it lives the machine has no serial port at all: the ports are
// looked for in empty folders of the test's.
class NoSerialPorts
{
public:
    explicit NoSerialPorts(const TempDir& dir)
    {
        mkdir(dir.File("no-ports-sys").c_str(), 0700);
        mkdir(dir.File("no-ports-dev").c_str(), 0700);
        CSerialPort::SetRoots(dir.File("no-ports-sys"), dir.File("no-ports-dev"));
    }
    ~NoSerialPorts() { CSerialPort::SetRoots("", ""); }
    NoSerialPorts(const NoSerialPorts&) = delete;
    NoSerialPorts& operator=(const NoSerialPorts&) = delete;
};
