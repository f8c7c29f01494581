/*
 * Every exported device function here forwards to the one CDeviceStore, which loads the
 * configuration on first use and holds every record. The plotter and laser name lists are copied
 * out of the store's lists in stored order. A laser default chosen by name is first turned into
 * its position, and that index is passed on. The current plotter, cutter, laser and digitiser
 * getters hand back pointers to the store's own records, not copies.
 */
#include "output/Devices.h"

#include "output/DeviceStore.h"

namespace {
// The list is cleared first, so a kind with no configurations yields an empty list and 0.
int Names(LaserKind kind, wxArrayString& names)
{
    names.clear();
    for (const LASERCONFIG& c : CDeviceStore::Get().Lasers(kind).configs)
        names.push_back(c.GetName());
    return int(names.size());
}

// Searches a copy of the list, so the index passed on is the position at the time of that copy.
// With duplicate names the first one wins. False when no configuration has the name, and the
// default then stays as it was.
bool SetDefaultLaser(LaserKind kind, const wxString& name)
{
    const LaserList list = CDeviceStore::Get().Lasers(kind);
    for (size_t i = 0; i < list.configs.size(); ++i)
        if (list.configs[i].GetName() == name)
            return CDeviceStore::Get().SetDefaultLaser(kind, int(i));
    return false;
}

// With reload the file is read again before the current record is taken. Load's result is not
// checked, so a failed read still returns the record as it stands.
LASERCONFIG* CurrentLaser(LaserKind kind, bool reload)
{
    if (reload)
        CDeviceStore::Get().Load();
    return CDeviceStore::Get().CurrentLaser(kind);
}
} // namespace

bool InitDevices()
{
    return CDeviceStore::Get().Load();
}

int GetAllDevices(wxArrayString& names)
{
    names.clear();
    for (const PlotterDevice& d : CDeviceStore::Get().Plotters())
        names.push_back(d.config.GetName());
    return int(names.size());
}

wxString GetDefaultDevice()
{
    return CDeviceStore::Get().CurrentPlotter()->GetName();
}

bool SetDefaultDevice(const wxString& name)
{
    return CDeviceStore::Get().SetDefaultPlotter(name);
}

PLOTTERCONFIG* GetPlotter()
{
    return CDeviceStore::Get().CurrentPlotter();
}

SCROLLCUTCONFIG* GetScrollCut()
{
    return CDeviceStore::Get().ScrollCut();
}

CUTCONFIG* GetCutConfig()
{
    return CDeviceStore::Get().Cut();
}

int GetAllLaser6535Configs(wxArrayString& names)
{
    return Names(LASER_6535, names);
}

wxString GetDefaultLaser6535Config()
{
    return CDeviceStore::Get().CurrentLaser(LASER_6535)->GetName();
}

bool SetDefaultLaser6535Config(const wxString& name)
{
    return SetDefaultLaser(LASER_6535, name);
}

bool SetDefaultLaser6535Config(int index)
{
    return CDeviceStore::Get().SetDefaultLaser(LASER_6535, index);
}

LASER6535CONFIG* GetLaser6535Config(bool reload)
{
    return CurrentLaser(LASER_6535, reload);
}

int GetAllAuriLaserConfigs(wxArrayString& names)
{
    return Names(LASER_AURI, names);
}

wxString GetDefaultAuriLaserConfig()
{
    return CDeviceStore::Get().CurrentLaser(LASER_AURI)->GetName();
}

bool SetDefaultAuriLaserConfig(const wxString& name)
{
    return SetDefaultLaser(LASER_AURI, name);
}

bool SetDefaultAuriLaserConfig(int index)
{
    return CDeviceStore::Get().SetDefaultLaser(LASER_AURI, index);
}

AURILASERCONFIG* GetAuriLaserConfig(bool reload)
{
    return CurrentLaser(LASER_AURI, reload);
}

DIGITCONFIG* GetDigital()
{
    return CDeviceStore::Get().Digital();
}

bool SaveDigital()
{
    return CDeviceStore::Get().SaveDigital();
}

bool FindDevicePort(const wxString& deviceName, DEVICEPORT& port)
{
    return CDeviceStore::Get().FindPort(deviceName, port);
}
