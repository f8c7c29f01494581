#pragma once

#include <string>
#include <vector>

#include <wx/string.h>

#include "output/OutputExport.h"

// Serial ports as the devices name them, COM1 to COM15. The serial ports of
// this machine are taken in order: first the built-in ones (ttyS, only
// those with a real UART behind them), then USB adapters (ttyUSB), then USB
// modems and the like (ttyACM), each kind by its number; COMn is the n-th
// of them. Lines are set raw through termios.
class OUTPUT_API CSerialPort
{
public:
    // "COM1" to "COM15" in any letter case; the number goes to `number`.
    static bool IsComName(const wxString& text, int* number = nullptr);
    // The device path of COMn; empty when there is no such port.
    static std::string ResolveCom(int number);
    // The device paths of the ports, COM1 first.
    static std::vector<std::string> ListPorts();

    // Sets an open terminal raw with the line's speed, data bits, parity
    // (SERIAL_PARITY_*), stop bits and flow control (SERIAL_FLOW_*), reads
    // not waiting. False when the terminal refuses the settings.
    static bool Configure(int fd, int baud, int dataBits, int parity, int stopBits, int flow);

    // For tests: where the ports are looked for, instead of /sys/class/tty
    // and /dev. Empty texts restore them.
    static void SetRoots(const std::string& sysClassTty, const std::string& dev);
};
