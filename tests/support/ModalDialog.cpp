#include "tests/support/ModalDialog.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

namespace {
class Waiter : public wxTimer
{
public:
    explicit Waiter(std::function<void(wxDialog*)> action) : m_action(std::move(action)) { Start(20); }

    void Notify() override
    {
        wxDialog* found = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
        {
            wxDialog* d = wxDynamicCast(w, wxDialog);
            if (d && d->IsModal() && d->IsShown())
                found = d;
        }
        if (!found && ++m_ticks < 500)
            return;
        Stop();
        if (found)
            m_action(found);
        else
            ADD_FAILURE() << "no modal dialog was shown";
        // Not from inside its own notification.
        wxTheApp->CallAfter([this] { delete this; });
    }

private:
    std::function<void(wxDialog*)> m_action;
    int m_ticks = 0;
};
} // namespace

void OnNextModalDialog(std::function<void(wxDialog*)> action)
{
    new Waiter(std::move(action));
}

wxWindow* ControlNamed(wxWindow* dialog, const wxString& name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, dialog);
    EXPECT_NE(w, nullptr) << "no control " << name.utf8_str();
    return w;
}

void EnterText(wxWindow* dialog, const wxString& name, const wxString& text)
{
    wxWindow* w = ControlNamed(dialog, name);
    if (wxTextCtrl* t = wxDynamicCast(w, wxTextCtrl))
        t->SetValue(text);
    else if (wxComboBox* c = wxDynamicCast(w, wxComboBox))
        c->SetValue(text);
    else
        ADD_FAILURE() << name.utf8_str() << " takes no text";
}

void ChooseItem(wxWindow* dialog, const wxString& name, const wxString& item)
{
    wxWindow* w = ControlNamed(dialog, name);
    if (wxChoice* c = wxDynamicCast(w, wxChoice))
    {
        EXPECT_TRUE(c->SetStringSelection(item)) << item.utf8_str();
        return;
    }
    wxListBox* list = wxDynamicCast(w, wxListBox);
    if (!list)
    {
        ADD_FAILURE() << name.utf8_str() << " has no items";
        return;
    }
    const int i = list->FindString(item, true);
    ASSERT_NE(i, wxNOT_FOUND) << item.utf8_str();
    list->SetSelection(i);
    wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
    event.SetEventObject(list);
    event.SetInt(i);
    list->GetEventHandler()->ProcessEvent(event);
}

void SetChecked(wxWindow* dialog, const wxString& name, bool checked)
{
    if (wxCheckBox* c = wxDynamicCast(ControlNamed(dialog, name), wxCheckBox))
        c->SetValue(checked);
    else
        ADD_FAILURE() << name.utf8_str() << " is no check box";
}

void PressButton(wxWindow* dialog, int id)
{
    wxButton* b = wxDynamicCast(dialog->FindWindow(id), wxButton);
    ASSERT_NE(b, nullptr) << "no button " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(b);
    b->GetEventHandler()->ProcessEvent(event);
}
