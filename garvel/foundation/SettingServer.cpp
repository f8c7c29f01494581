// The part of CSetting that the server program needs as well: the settings
// file, the server's address and the plotter commands it serves. It is a
// library of its own (GarvelSetting), which Garvel, the clients in shell/net
// and the server link, so it uses nothing but the platform services and the
// wxWidgets base library.
#include "garvel/foundation/Setting.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "platform/ProfileFile.h"

namespace {
const wxChar IniFileName[] = wxS("Setting.ini");

// The buffer the values were always read into held 1023 characters.
constexpr size_t MaxValueLength = 1023;

const wxChar ServerSection[] = wxS("Server");

// The plotter commands served when Setting.ini does not name them: HPGL and
// DMPL as the plotters of the workshop speak them. The writers put the
// coordinates after the move and line commands.
const wxChar DefaultHPGLBegin[] = wxS("IN;");
const wxChar DefaultHPGLEnd[] = wxS("PU;SP0;");
const wxChar DefaultHPGLMoveTo[] = wxS("PU");
const wxChar DefaultHPGLLineTo[] = wxS("PD");
const wxChar DefaultDMPLBegin[] = wxS(";:HA");
const wxChar DefaultDMPLEnd[] = wxS("@");
const wxChar DefaultDMPLMoveTo[] = wxS("U");
const wxChar DefaultDMPLLineTo[] = wxS("D");
constexpr int DefaultDigitalBufSize = 1024;

// Writes to the settings file made by this process.
std::atomic<unsigned long> g_writes{0};
} // namespace

int CSetting::LeadingInt(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const long long value = std::strtoll(utf8.data(), nullptr, 10);
    return int(uint32_t(uint64_t(value)));
}

wxString CSetting::GetIniFile()
{
    return CProfileFile::SettingsPath(IniFileName);
}

wxString CSetting::ReadIni(const wxString& section, const wxString& key, const wxString& def, size_t maxLength)
{
    wxString value = CProfileFile::GetSetting(IniFileName, section, key, def);
    if (value.length() > maxLength)
        value.Truncate(maxLength);
    return value;
}

wxString CSetting::GetIniString(const wxString& section, const wxString& key, const wxString& def)
{
    return ReadIni(section, key, def, MaxValueLength);
}

bool CSetting::SetIniString(const wxString& section, const wxString& key, const wxString& value)
{
    const bool written = CProfileFile::WriteSetting(IniFileName, section, key, value);
    ++g_writes;
    return written;
}

unsigned long CSetting::GetWriteCount()
{
    return g_writes;
}

wxString CSetting::GetServerAddress()
{
    return GetIniString(ServerSection, wxS("Address"), wxString());
}

void CSetting::SetServerAddress(const wxString& address)
{
    SetIniString(ServerSection, wxS("Address"), address);
}

wxString CSetting::GetServerHPGLBegin()
{
    return GetIniString(ServerSection, wxS("HPGLBegin"), DefaultHPGLBegin);
}

wxString CSetting::GetServerHPGLEnd()
{
    return GetIniString(ServerSection, wxS("HPGLEnd"), DefaultHPGLEnd);
}

wxString CSetting::GetServerHPGLMoveTo()
{
    return GetIniString(ServerSection, wxS("HPGLMoveTo"), DefaultHPGLMoveTo);
}

wxString CSetting::GetServerHPGLLineTo()
{
    return GetIniString(ServerSection, wxS("HPGLLineTo"), DefaultHPGLLineTo);
}

wxString CSetting::GetServerDMPLBegin()
{
    return GetIniString(ServerSection, wxS("DMPLBegin"), DefaultDMPLBegin);
}

wxString CSetting::GetServerDMPLEnd()
{
    return GetIniString(ServerSection, wxS("DMPLEnd"), DefaultDMPLEnd);
}

wxString CSetting::GetServerDMPLMoveTo()
{
    return GetIniString(ServerSection, wxS("DMPLMoveTo"), DefaultDMPLMoveTo);
}

wxString CSetting::GetServerDMPLLineTo()
{
    return GetIniString(ServerSection, wxS("DMPLLineTo"), DefaultDMPLLineTo);
}

int CSetting::GetServerDigitalBufSize()
{
    const wxString def = wxString::Format(wxS("%d"), DefaultDigitalBufSize);
    return LeadingInt(GetIniString(ServerSection, wxS("DigitalBufSize"), def));
}
