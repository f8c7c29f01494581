#pragma once

#include <string>
#include <vector>

class wxDialog;

// What keeps a user from seeing and reaching every control of the dialog as
// it is shown, one line each, none when it is laid out whole:
// - a shown control (at any depth) that does not lie wholly in the dialog's
//   client area;
// - two shown controls of the same parent that overlap (static lines
//   count; a static box holds what it frames);
// - a client area smaller than its sizer needs;
// - a dialog that does not lie wholly in the work area of its screen.
// Controls are named by their class and label ("wxButton '&OK'").
std::vector<std::string> LayoutFaults(const wxDialog* dialog);
