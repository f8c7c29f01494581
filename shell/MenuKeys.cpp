#include "shell/MenuKeys.h"

#include <memory>

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/spinctrl.h>
#include <wx/textentry.h>

namespace {
// The wxMOD_ flags of the accelerator's modifiers.
int ShortcutModifiers(const wxAcceleratorEntry& accel)
{
    int flags = 0;
    if (accel.GetFlags() & wxACCEL_CTRL)
        flags |= wxMOD_CONTROL;
    if (accel.GetFlags() & wxACCEL_ALT)
        flags |= wxMOD_ALT;
    if (accel.GetFlags() & wxACCEL_SHIFT)
        flags |= wxMOD_SHIFT;
    return flags;
}

// The enabled item of the menu (or of its enabled submenus) whose shortcut
// is the key.
wxMenuItem* ItemOfShortcut(wxMenu* menu, int code, int modifiers)
{
    for (wxMenuItem* item : menu->GetMenuItems())
    {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        if (wxMenu* sub = item->GetSubMenu())
        {
            if (wxMenuItem* found = ItemOfShortcut(sub, code, modifiers))
                return found;
            continue;
        }
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (accel && ShortcutModifiers(*accel) == modifiers && wxToupper(accel->GetKeyCode()) == wxToupper(code))
            return item;
    }
    return nullptr;
}

// A control that edits text (a spin box's number too), which keeps the
// keys it edits with.
bool IsTextField(wxWindow* window)
{
    return dynamic_cast<wxTextEntry*>(window) || dynamic_cast<wxSpinCtrl*>(window) ||
           dynamic_cast<wxSpinCtrlDouble*>(window);
}
} // namespace

bool RunMenuKey(wxFrame& frame, const wxKeyEvent& key)
{
    // Only keys held with Ctrl or Alt are menu shortcuts here; the others
    // belong to the controls.
    const int modifiers = key.GetModifiers() & (wxMOD_CONTROL | wxMOD_ALT | wxMOD_SHIFT);
    if (!(modifiers & (wxMOD_CONTROL | wxMOD_ALT)))
        return false;
    wxMenuBar* bar = frame.GetMenuBar();
    wxWindow* focus = wxWindow::FindFocus();
    if (!bar || !focus || wxGetTopLevelParent(focus) != &frame || IsTextField(focus))
        return false;
    frame.DoMenuUpdates();
    for (size_t i = 0; i < bar->GetMenuCount(); ++i)
    {
        if (!bar->IsEnabledTop(i))
            continue;
        wxMenuItem* item = ItemOfShortcut(bar->GetMenu(i), key.GetKeyCode(), modifiers);
        if (!item)
            continue;
        // As the menu does when the item is chosen: a check item changes its
        // mark, a radio item is marked, and the command says which.
        int checked = -1;
        if (item->IsCheckable())
        {
            item->Check(item->IsRadio() || !item->IsChecked());
            checked = item->IsChecked() ? 1 : 0;
        }
        item->GetMenu()->SendEvent(item->GetId(), checked);
        return true;
    }
    return false;
}

void GiveMenuKeysFirst(wxFrame& frame)
{
    // Bound handlers run before the frame's event table.
    frame.Bind(wxEVT_CHAR_HOOK, [&frame](wxKeyEvent& event) {
        if (!RunMenuKey(frame, event))
            event.Skip();
    });
}
