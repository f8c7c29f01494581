// The part of CSetting that the server program needs as well. It compiles
// this file alone, so it uses nothing but the platform services and the
// wxWidgets base library.
#include "garvel/foundation/Setting.h"

#include "platform/ProfileFile.h"

namespace {
const wxChar IniFileName[] = wxS("Setting.ini");

// The buffer the values were always read into held 1023 characters.
constexpr size_t MaxValueLength = 1023;
} // namespace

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

void CSetting::SetIniString(const wxString& section, const wxString& key, const wxString& value)
{
    CProfileFile::WriteSetting(IniFileName, section, key, value);
}

wxString CSetting::GetServerAddress()
{
    return GetIniString(wxS("Server"), wxS("Address"), wxString());
}

void CSetting::SetServerAddress(const wxString& address)
{
    SetIniString(wxS("Server"), wxS("Address"), address);
}
