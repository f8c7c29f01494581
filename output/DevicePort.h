#pragma once

#include <cstdint>

#include <wx/string.h>

#include "output/OutputExport.h"

// Where a device of this machine is connected and how its line is set.
// The port is "COM1" to "COM15" for a serial port (see CSerialPort), or the
// path of a character device, a named pipe or a file, to which the jobs are
// appended. The line settings count for serial ports and terminals only.
struct OUTPUT_API DEVICEPORT
{
    char m_szPort[256];     // NUL-terminated, UTF-8
    int32_t m_nBaud;
    int32_t m_nDataBits;    // 7 or 8
    int32_t m_nParity;      // SERIAL_PARITY_*
    int32_t m_nStopBits;    // 1 or 2
    int32_t m_nFlow;        // SERIAL_FLOW_*

    // COM1, 9600 baud, 8 data bits, no parity, 1 stop bit, XON/XOFF, as
    // pen plotters are usually set.
    void Init();

    wxString GetPort() const;
    // Keeps at most 255 bytes of the port's UTF-8, ending before a NUL.
    void SetPort(const wxString& port);
    // Whether SetPort keeps the whole port: not empty, at most 255 bytes of
    // UTF-8, no NUL.
    static bool Fits(const wxString& port);
};
