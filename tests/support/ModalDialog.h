#pragma once

#include <functional>

#include <wx/string.h>

class wxDialog;
class wxWindow;

// Drives a modal dialog the way a user would, for tests under the virtual
// display: while the driver lives, its action runs on the GUI thread as
// soon as the next modal dialog is shown (looked for every 20 ms, for at
// most 10 s, after which the test fails). Make it before the call that
// shows the dialog:
//     ModalDialogDriver user([](wxDialog* d) { ...; PressButton(d, wxID_OK); });
//     EXPECT_TRUE(ShowSomeDlg(nullptr));
// With accept, only a modal dialog that it accepts is taken (for a dialog
// opened from another one, while that one is modal too).
class ModalDialogDriver
{
public:
    explicit ModalDialogDriver(std::function<void(wxDialog*)> action,
                               std::function<bool(wxDialog*)> accept = nullptr);
    ~ModalDialogDriver();
    ModalDialogDriver(const ModalDialogDriver&) = delete;
    ModalDialogDriver& operator=(const ModalDialogDriver&) = delete;

private:
    class Waiter;
    Waiter* m_waiter;
};

// The control of that name in the dialog, failing the test when there is none.
wxWindow* ControlNamed(wxWindow* dialog, const wxString& name);
// Types into a text box or an editable combo box.
void EnterText(wxWindow* dialog, const wxString& name, const wxString& text);
// Picks an item of a choice, or of a list box as a click does (with its event).
void ChooseItem(wxWindow* dialog, const wxString& name, const wxString& item);
void SetChecked(wxWindow* dialog, const wxString& name, bool checked);
// Clicks the button with that id.
void PressButton(wxWindow* dialog, int id);
