#pragma once

// The window icon of the dialogs is shared with Zuro's and lives in shell/.
#include "shell/IconResource.h"
