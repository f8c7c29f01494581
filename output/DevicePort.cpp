/*
 * Keeps a device's port text in a fixed 256-byte UTF-8 buffer and sets the default line settings.
 * When Fits is true, SetPort keeps every byte of the port, and GetPort reads back up to the first
 * NUL or the whole buffer.
 */
#include "output/DevicePort.h"

#include <algorithm>
#include <cstring>

#include "output/DigitConfig.h"

void DEVICEPORT::Init()
{
    // Clears every field and the port buffer before the defaults are set.
    std::memset(this, 0, sizeof *this);
    SetPort(wxS("COM1"));
    m_nBaud = 9600;
    m_nDataBits = 8;
    m_nParity = SERIAL_PARITY_NONE;
    m_nStopBits = 1;
    m_nFlow = SERIAL_FLOW_XONXOFF;
}

wxString DEVICEPORT::GetPort() const
{
    const void* nul = std::memchr(m_szPort, 0, sizeof m_szPort);
    // Without a NUL the whole 256 bytes are taken, so reading never runs past the buffer.
    const size_t n = nul ? size_t(static_cast<const char*>(nul) - m_szPort) : sizeof m_szPort;
    return wxString::FromUTF8(m_szPort, n);
}

void DEVICEPORT::SetPort(const wxString& port)
{
    std::memset(m_szPort, 0, sizeof m_szPort);
    const wxScopedCharBuffer utf8 = port.utf8_str();
    size_t n = std::min(utf8.length(), sizeof m_szPort - 1);
    // Never cut a character of several bytes in two.
    while (n > 0 && n < utf8.length() && (static_cast<unsigned char>(utf8.data()[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(m_szPort, utf8.data(), n);
}

bool DEVICEPORT::Fits(const wxString& port)
{
    const wxScopedCharBuffer utf8 = port.utf8_str();
    return utf8.length() > 0 && utf8.length() < sizeof(DEVICEPORT::m_szPort) &&
           !std::memchr(utf8.data(), 0, utf8.length());
}
