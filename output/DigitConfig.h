#pragma once

#include <cstdint>

#include "output/OutputExport.h"

// Serial line settings.
enum
{
    SERIAL_PARITY_NONE = 0,
    SERIAL_PARITY_ODD = 1,
    SERIAL_PARITY_EVEN = 2
};
enum
{
    SERIAL_FLOW_NONE = 0,
    SERIAL_FLOW_XONXOFF = 1,
    SERIAL_FLOW_RTSCTS = 2
};

// The digitising tablet: the serial port it hangs on (1 to 15 for COM1 to
// COM15, which must stay the first field), its line settings and the
// resolution of its reports in tablet units per inch.
struct OUTPUT_API DIGITCONFIG
{
    int32_t m_nPort;
    int32_t m_nBaud;
    int32_t m_nDataBits;    // 7 or 8
    int32_t m_nParity;      // SERIAL_PARITY_*
    int32_t m_nStopBits;    // 1 or 2
    int32_t m_nFlow;        // SERIAL_FLOW_*
    int32_t m_nResolution;  // tablet units per inch

    // COM1, 9600 baud, 8 data bits, no parity, 1 stop bit, no flow control,
    // 1000 units per inch.
    void Init();
};
