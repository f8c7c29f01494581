#pragma once

#include <wx/event.h>

// The programs' own event types. Vurovi and Zuro take them from the shell
// alike, so the names are the same everywhere; the values are given out
// while the program starts and mean nothing outside it.

// Queued once by the application object to itself when start-up is done
// and the main window is on screen: a command event with id 0.
wxDECLARE_EVENT(wxEVT_APP_LOADED, wxCommandEvent);
// Sent by the colour picker when its colour changes, with the picker's id.
wxDECLARE_EVENT(wxEVT_COMMAND_COLOUR_CHANGED, wxCommandEvent);
// Sent by the line-type picker when its line type changes, with the
// picker's id.
wxDECLARE_EVENT(wxEVT_COMMAND_LINE_CHANGED, wxCommandEvent);
