#include "shell/AppEvents.h"

wxDEFINE_EVENT(wxEVT_APP_LOADED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_COLOUR_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_LINE_CHANGED, wxCommandEvent);
