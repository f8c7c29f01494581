#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/modalhook.h>
#include <wx/regex.h>
#include <wx/settings.h>
#include <wx/spinctrl.h>

// Each modal dialog as it comes up, while this lives: its class, its title,
// whether it has a title bar narrower than it needs to show the title whole,
// its spin controls that are narrower than the toolkit needs to show their
// text and both buttons, and its grids' columns narrower than their
// captions; then it is cancelled.
class DialogTitles : public wxModalDialogHook
{
public:
    DialogTitles() { Register(); }
    ~DialogTitles() override { Unregister(); }

    std::vector<std::pair<std::string, wxString>> seen;
    std::vector<std::string> narrowSpins;   // "class: width < needed"
    std::vector<std::string> narrowColumns; // "class: caption width < needed"
    std::vector<std::string> narrowTitles;  // "class: title width < needed"

    // The least width of a window whose title bar shows the title whole:
    // the title in the bold system font, as title bars show it, with the
    // close button (a 24-pixel button, its padding and the bar's margin) at
    // one end, and as much at the other, since title bars centre the
    // title. Under a bare X server no title bar is drawn to be measured.
    static int TitleBarNeeds(const wxString& title)
    {
        const int closeButton = 48;
        wxMemoryDC dc;
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
        return dc.GetTextExtent(title).x + 2 * closeButton;
    }

    // A title that is empty or the name of a class of ours ("CFlagDlg").
    static bool LooksLikeAClass(const wxString& title)
    {
        static const wxRegEx className(wxS("^C[A-Z][A-Za-z0-9]*(Dlg|Dialog)$"));
        return title.empty() || className.Matches(title);
    }

    // Checks that every dialog seen had a plain title; the classes seen.
    std::set<std::string> ExpectPlainTitles() const
    {
        std::set<std::string> classes;
        for (const auto& [name, title] : seen)
        {
            SCOPED_TRACE(name);
            classes.insert(name);
            EXPECT_NE(title, wxString::FromUTF8(name));
            EXPECT_FALSE(LooksLikeAClass(title)) << title;
        }
        return classes;
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        const std::string name(wxString(dialog->GetClassInfo()->GetClassName()).utf8_str());
        seen.emplace_back(name, dialog->GetTitle());
        // Only a window with a title bar shows its title.
        const int needed = TitleBarNeeds(dialog->GetTitle());
        if (dialog->HasFlag(wxCAPTION) && dialog->GetSize().x < needed)
            narrowTitles.push_back(name + ": " + std::string(dialog->GetTitle().utf8_str()) + " " +
                                   std::to_string(dialog->GetSize().x) + " < " + std::to_string(needed));
        FindClipped(name, dialog);
        dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    void FindClipped(const std::string& dialog, wxWindow* window)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(child))
            {
                const int needed = spin->GetBestSize().x;
                if (spin->GetSize().x < needed)
                    narrowSpins.push_back(dialog + ": " + std::to_string(spin->GetSize().x) + " < " +
                                          std::to_string(needed));
            }
            if (wxGrid* grid = dynamic_cast<wxGrid*>(child))
            {
                wxClientDC dc(grid->GetGridColLabelWindow());
                dc.SetFont(grid->GetLabelFont());
                for (int c = 0; c < grid->GetNumberCols(); ++c)
                {
                    wxCoord w = 0, h = 0;
                    dc.GetMultiLineTextExtent(grid->GetColLabelValue(c), &w, &h);
                    if (grid->GetColSize(c) < int(w) || grid->GetColLabelSize() < int(h))
                        narrowColumns.push_back(dialog + ": " + std::string(grid->GetColLabelValue(c).utf8_str()) +
                                                " " + std::to_string(grid->GetColSize(c)) + " < " +
                                                std::to_string(w));
                }
            }
            FindClipped(dialog, child);
        }
    }
};
