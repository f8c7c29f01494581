#pragma once

#include <wx/string.h>

// The tools' dialogs come into being through CreateToolDialog.
#include "shell/AppDialog.h"

// The name of the open garment's unit (its size table's, so also while no
// garment is open); "CM" outside the program.
wxString GarmentUnitName();
