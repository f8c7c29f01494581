#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include "output/CutConfig.h"
#include "output/DevicePort.h"
#include "output/DigitConfig.h"
#include "output/LaserConfig.h"
#include "output/OutputExport.h"
#include "output/PlotterConfig.h"
#include "output/ScrollCutConfig.h"

class wxWindow;

// The devices of this machine and their configuration, kept in the
// settings file "Devices.ini" beside the programs (or in the user's own
// settings folder when that cannot be written). A program calls
// InitDevices once at start-up; the set-up dialogs change the
// configuration and write it at once.
//
// The records returned by the getters stay valid for the program's life
// and follow every change; they belong to the GUI thread.

// Reads the configuration anew; what the file lacks gets the defaults (a
// plotter named "Plotter", a cut-draw machine "Cut-Draw", a cutting machine
// "Cutter", all on COM1). False when the file is there but cannot be read.
OUTPUT_API bool InitDevices();

// ---- plotters: the device list and the current (default) plotter
// The names of the plotters, in order; returns their count.
OUTPUT_API int GetAllDevices(wxArrayString& names);
OUTPUT_API wxString GetDefaultDevice();
// False when there is no plotter of that name.
OUTPUT_API bool SetDefaultDevice(const wxString& name);
OUTPUT_API PLOTTERCONFIG* GetPlotter();

// ---- the cut-draw machine and the cutting machine
OUTPUT_API SCROLLCUTCONFIG* GetScrollCut();
OUTPUT_API CUTCONFIG* GetCutConfig();

// ---- the two laser cutters' named configurations
OUTPUT_API int GetAllLaser6535Configs(wxArrayString& names);
OUTPUT_API wxString GetDefaultLaser6535Config();
OUTPUT_API bool SetDefaultLaser6535Config(const wxString& name);
OUTPUT_API bool SetDefaultLaser6535Config(int index);
// The default configuration; `reload` reads the file anew first.
OUTPUT_API LASER6535CONFIG* GetLaser6535Config(bool reload = false);
OUTPUT_API int GetAllAuriLaserConfigs(wxArrayString& names);
OUTPUT_API wxString GetDefaultAuriLaserConfig();
OUTPUT_API bool SetDefaultAuriLaserConfig(const wxString& name);
OUTPUT_API bool SetDefaultAuriLaserConfig(int index);
OUTPUT_API AURILASERCONFIG* GetAuriLaserConfig(bool reload = false);

// ---- the digitiser: the record may be changed in place, SaveDigital keeps it
OUTPUT_API DIGITCONFIG* GetDigital();
OUTPUT_API bool SaveDigital();

// The connection of the device of that name (a plotter, the cut-draw
// machine or the cutting machine); false when this machine has none.
// Safe from any thread.
OUTPUT_API bool FindDevicePort(const wxString& deviceName, DEVICEPORT& port);

// ---- the set-up dialogs: modal, each writes its configuration when
// confirmed. True when confirmed, false when cancelled.
// The plotters: the list (add, delete, rename), each one's settings and
// connection; the one selected when confirmed becomes the default. The
// flag is accepted for callers' sake and changes nothing.
OUTPUT_API bool ShowPlotSetDlg(wxWindow* parent, bool flag = false);
OUTPUT_API bool ShowScrollCutSetDlg(wxWindow* parent);
OUTPUT_API bool ShowCutSetDlg(wxWindow* parent);
// The named configurations of a laser cutter and the folder its jobs go
// to; the one selected when confirmed becomes the default.
OUTPUT_API bool ShowLaser6535Dlg(wxWindow* parent);
OUTPUT_API bool ShowAuriLaserDlg(wxWindow* parent);
