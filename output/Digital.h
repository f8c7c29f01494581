#pragma once

#include <memory>
#include <string>

#include "output/DigitConfig.h"
#include "output/OutputExport.h"

class CDeviceLink;

// The digitising tablet on its serial port. It reports each press of a
// puck button as a line of ASCII text ending in CR and/or LF, in one of two
// forms chosen by the tablet type:
//   type 1: "<x>,<y>,<key>"    type 2: "<key>,<x>,<y>"
// with x and y whole tablet units (the configuration's resolution per
// inch) and the key one printable character. Lines that are not reports
// are skipped.
class OUTPUT_API CDigital
{
public:
    CDigital();
    ~CDigital();
    CDigital(const CDigital&) = delete;
    CDigital& operator=(const CDigital&) = delete;

    // Opens the port of the configuration. `clear` drops what the tablet
    // sent before; `bufferSize` bounds a report line (0: 256 bytes).
    // False for an unknown type or a port that does not open.
    bool Open(const DIGITCONFIG& config, int type, bool clear, int bufferSize);
    // The next report in centimetres, waiting up to waitMs for one; false
    // when none came (or the tablet is not open). A tablet that failed or
    // hung up makes the call wait out its time too, so that a reader
    // calling it in a loop does not spin.
    bool GetData(float& x, float& y, char& key, int waitMs = 100);
    void Close();
    bool IsOpen() const;

    // Reads one report line (without its line end) of the tablet type;
    // false when it is none.
    static bool ParseReport(const std::string& line, int type, long& x, long& y, char& key);

private:
    std::unique_ptr<CDeviceLink> m_link;
    DIGITCONFIG m_config;
    int m_type = 1;
    size_t m_limit = 256;
    std::string m_pending;
    bool m_skipping = false;
};
