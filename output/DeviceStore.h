#pragma once

#include <mutex>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "output/CutConfig.h"
#include "output/DeviceFields.h"
#include "output/DevicePort.h"
#include "output/DigitConfig.h"
#include "output/LaserConfig.h"
#include "output/PlotterConfig.h"
#include "output/ScrollCutConfig.h"

// A plotter of this machine: its configuration and its connection.
struct PlotterDevice
{
    PLOTTERCONFIG config;
    DEVICEPORT port;
};

// The laser machines.
enum LaserKind
{
    LASER_6535 = 0,
    LASER_AURI = 1
};

// The named configurations of one laser machine, the default among them
// and the folder its simulated device writes to.
struct LaserList
{
    std::vector<LASERCONFIG> configs;
    int defaultIndex = 0;
    wxString folder;
};

// The device configuration of this machine, kept in "Devices.ini" beside
// the programs (CProfileFile's settings files): the plotters with the
// default one, the cut-draw machine, the cutting machine with its models,
// the two laser machines' configurations and the digitiser. Every reader
// loads it first when InitDevices has not; InitDevices reads it anew.
//
// The records that the getters return live as long as the program and are
// changed in place; they are meant for the GUI thread. The lookups that
// the players make from other threads copy under the store's lock.
class CDeviceStore
{
public:
    static CDeviceStore& Get();
    static const char* FileName() { return "Devices.ini"; }

    // Reads the file; what it lacks gets the defaults. False when the file
    // exists and cannot be read.
    bool Load();

    std::vector<PlotterDevice> Plotters();
    int DefaultPlotter();
    // Replaces the plotters (at least one) and chooses the default.
    bool SavePlotters(const std::vector<PlotterDevice>& plotters, int defaultIndex);
    bool SetDefaultPlotter(const wxString& name);
    PLOTTERCONFIG* CurrentPlotter();

    SCROLLCUTCONFIG* ScrollCut();
    DEVICEPORT ScrollCutPort();
    bool SaveScrollCut(const SCROLLCUTCONFIG& config, const DEVICEPORT& port);

    CUTCONFIG* Cut();
    DEVICEPORT CutPort();
    wxArrayString CutModels();
    bool SaveCut(const CUTCONFIG& config, const DEVICEPORT& port);

    LaserList Lasers(LaserKind kind);
    bool SaveLasers(LaserKind kind, const LaserList& list);
    bool SetDefaultLaser(LaserKind kind, int index);
    LASERCONFIG* CurrentLaser(LaserKind kind);
    wxString LaserFolder(LaserKind kind);

    DIGITCONFIG* Digital();
    bool SaveDigital();

    // The connection of the device of that name: a plotter, the cut-draw
    // machine or the cutting machine, looked for in that order.
    bool FindPort(const wxString& deviceName, DEVICEPORT& port);

private:
    CDeviceStore() = default;
    void EnsureLoaded();
    void LoadLocked();
    void UpdateCurrent();
    bool WriteRecord(const wxString& section, const void* record, const DeviceFields& fields);

    std::recursive_mutex m_lock;
    bool m_loaded = false;
    std::vector<PlotterDevice> m_plotters;
    int m_defaultPlotter = 0;
    PLOTTERCONFIG m_currentPlotter;
    SCROLLCUTCONFIG m_scrollCut;
    DEVICEPORT m_scrollCutPort;
    CUTCONFIG m_cut;
    DEVICEPORT m_cutPort;
    wxArrayString m_models;
    LaserList m_lasers[2];
    LASERCONFIG m_currentLaser[2];
    DIGITCONFIG m_digital;
};
