/*
 * Drives modal dialogs from tests. A Waiter timer, started with the driver, polls the top-level
 * windows until a shown modal dialog that the filter accepts appears, then runs the action on it
 * once. Because the timer fires inside the dialog's own event loop, the action runs while the call
 * that showed the dialog is still waiting. The helpers find controls by name or id and set them as
 * a user would.
 */
#include "tests/support/ModalDialog.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

class ModalDialogDriver::Waiter : public wxTimer
{
public:
    Waiter(std::function<void(wxDialog*)> action, std::function<bool(wxDialog*)> accept)
        : m_action(std::move(action)), m_accept(std::move(accept))
    {
        Start(20);
    }

    void Notify() override
    {
        wxDialog* found = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
        {
            wxDialog* d = dynamic_cast<wxDialog*>(w);
            // When several match, the last one in the list is taken.
            if (d && d->IsModal() && d->IsShown() && (!m_accept || m_accept(d)))
                found = d;
        }
        // 500 ticks of 20 ms end the wait after about 10 s.
        if (!found && ++m_ticks < 500)
            return;
        // The timer is stopped before the action, so it stays stopped even if the action runs an
        // event loop of its own.
        Stop();
        if (found)
            m_action(found);
        else
            ADD_FAILURE() << "no modal dialog was shown";
    }

private:
    std::function<void(wxDialog*)> m_action;
    std::function<bool(wxDialog*)> m_accept;
    int m_ticks = 0;
};

ModalDialogDriver::ModalDialogDriver(std::function<void(wxDialog*)> action, std::function<bool(wxDialog*)> accept)
    : m_waiter(new Waiter(std::move(action), std::move(accept)))
{
}

ModalDialogDriver::~ModalDialogDriver()
{
    m_waiter->Stop();
    delete m_waiter;
}

wxWindow* ControlNamed(wxWindow* dialog, const wxString& name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, dialog);
    // EXPECT rather than ASSERT, so a null comes back and the callers' casts turn it into their
    // own failure.
    EXPECT_NE(w, nullptr) << "no control " << name.utf8_str();
    return w;
}

void EnterText(wxWindow* dialog, const wxString& name, const wxString& text)
{
    wxWindow* w = ControlNamed(dialog, name);
    if (wxComboBox* c = dynamic_cast<wxComboBox*>(w))
        c->SetValue(text);
    else if (wxTextCtrl* t = dynamic_cast<wxTextCtrl*>(w))
        t->SetValue(text);
    else
        ADD_FAILURE() << name.utf8_str() << " takes no text";
}

void ChooseItem(wxWindow* dialog, const wxString& name, const wxString& item)
{
    wxWindow* w = ControlNamed(dialog, name);
    if (wxChoice* c = dynamic_cast<wxChoice*>(w))
    {
        EXPECT_TRUE(c->SetStringSelection(item)) << item.utf8_str();
        return;
    }
    wxListBox* list = dynamic_cast<wxListBox*>(w);
    if (!list)
    {
        ADD_FAILURE() << name.utf8_str() << " has no items";
        return;
    }
    const int i = list->FindString(item, true);
    ASSERT_NE(i, wxNOT_FOUND) << item.utf8_str();
    list->SetSelection(i);
    // SetSelection sends no event, so the one a click would send is processed here for the
    // dialog's handlers.
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(i);
    list->GetEventHandler()->ProcessEvent(event);
}

void SetChecked(wxWindow* dialog, const wxString& name, bool checked)
{
    if (wxCheckBox* c = dynamic_cast<wxCheckBox*>(ControlNamed(dialog, name)))
        c->SetValue(checked);
    else
        ADD_FAILURE() << name.utf8_str() << " is no check box";
}

void PressButton(wxWindow* dialog, int id)
{
    wxButton* b = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(b, nullptr) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(b);
    // Processed at once through the button's handler, from where it reaches the dialog as a
    // click's would.
    b->GetEventHandler()->ProcessEvent(event);
}
