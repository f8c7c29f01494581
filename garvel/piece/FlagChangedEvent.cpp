/*
 * Defines the flag-changed event type that the header declares, so handlers can bind to it.
 */
#include "garvel/piece/FlagChangedEvent.h"

wxDEFINE_EVENT(wxEVT_COMMAND_FLAG_CHANGED, CFlagChangedEvent);
