#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "output/DevicePort.h"
#include "output/OutputExport.h"

// The connection to a device or a file: a serial port (COMn), a terminal,
// another character device or a named pipe, all written without blocking
// so that a cancel is seen while the device holds the line; or a file,
// created anew or appended to. A write that fails is remembered: every
// later write fails too, and so does Close.
class OUTPUT_API CDeviceLink
{
public:
    CDeviceLink() = default;
    ~CDeviceLink();
    CDeviceLink(const CDeviceLink&) = delete;
    CDeviceLink& operator=(const CDeviceLink&) = delete;

    // Opens the port of the record with its line settings. A regular file
    // (or a path where nothing is yet) is truncated when `truncate`,
    // otherwise appended to. A named pipe without a reader is waited for
    // up to five seconds, or until the cancel flag is set. `read` opens a
    // device for reading as well.
    bool Open(const DEVICEPORT& port, bool truncate, const std::atomic<bool>* cancel = nullptr,
              bool read = false);
    // The same for a path or "COMn" with the default line settings; a path
    // that does not fit a port record (DEVICEPORT::Fits) is refused.
    bool Open(const wxString& path, bool truncate);

    // Writes every byte. False when the device fails or takes nothing for
    // timeoutMs (-1: no limit), and when the cancel flag turns true while
    // the device makes the writer wait; only a cancel leaves the link
    // usable (part of the bytes may be written).
    bool Write(const void* data, size_t size, const std::atomic<bool>* cancel = nullptr, int timeoutMs = -1);
    // Up to size bytes that arrive within timeoutMs; 0 when none came, -1
    // when the device failed.
    long Read(void* data, size_t size, int timeoutMs);
    // Drops what the device has sent and not yet been read.
    void DiscardInput();

    // False when a write failed or the device could not be closed; a
    // closed link closes again as true.
    bool Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool Failed() const { return m_failed; }
    // What went wrong last, in the user's language (UTF-8), for messages.
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const wxString& what);

    int m_fd = -1;
    bool m_device = false;
    bool m_failed = false;
    std::string m_error;
};
