// A dialog laid out by its sizer is made as wide as its title bar needs to
// show its title whole, however long the title is in the language shown,
// and is left as its sizer made it when its title is short. Widened, it
// still shows every row whole once it is on the screen, within the screen's
// work area.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/EventLoop.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/TempDir.h"

namespace {
class FitTitleTest : public TempFolderTest
{
protected:
    // What a dialog is like once it is on the screen.
    struct Shown
    {
        wxRect rect;
        wxSize client;
        wxSize needs; // what its sizer asks for
        std::vector<std::string> faults;
    };

    // Runs show (which shows a dialog modally) and reads the dialog once it
    // is on the screen; then cancels it.
    static Shown ReadShown(const std::function<void()>& show)
    {
        Shown seen;
        ModalDialogDriver user([&](wxDialog* d) {
            RunEventLoop(0.3);
            seen.rect = d->GetScreenRect();
            seen.client = d->GetClientSize();
            seen.needs = d->GetSizer()->GetMinSize();
            seen.faults = LayoutFaults(d);
            d->EndModal(wxID_CANCEL);
        });
        show();
        return seen;
    }

    // A tool dialog of rows as the cloth table's: a label, a narrow field
    // and a unit, a line after every other row, OK and Cancel at the foot.
    static bool MakeRows(wxDialog& made, const wxString& title, int rows)
    {
        return CreateToolDialog(made, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(400, 300),
                                wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, [&] {
                                    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
                                    made.SetSizer(top);
                                    for (int r = 0; r < rows; ++r)
                                    {
                                        wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
                                        top->Add(row, 0, wxEXPAND | wxALL, 5);
                                        row->Add(new wxStaticText(&made, wxID_STATIC, wxS("Move delta")), 0,
                                                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
                                        row->Add(new wxTextCtrl(&made, wxID_ANY, wxS("1"), wxDefaultPosition,
                                                                wxSize(50, -1)),
                                                 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
                                        row->Add(new wxStaticText(&made, wxID_STATIC, wxS("CM")), 0,
                                                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
                                        if (r % 2 == 1)
                                            top->Add(new wxStaticLine(&made, wxID_STATIC), 0, wxEXPAND | wxALL, 5);
                                    }
                                    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
                                    top->Add(buttons, 0, wxEXPAND | wxALL, 5);
                                    buttons->AddStretchSpacer(1);
                                    AddOkCancelButtons(&made, buttons);
                                });
    }

    static wxRect WorkArea()
    {
        return wxDisplay(0u).GetClientArea();
    }
};
} // namespace

TEST_F(FitTitleTest, ADialogIsAsWideAsItsTitleNeeds)
{
    const struct
    {
        const char* title; // UTF-8
        long style;
        int field; // the width of the one field
        bool widened;
    } cases[] = {
        {"Table setup", wxCAPTION | wxCLOSE_BOX, 400, false},
        {"Cloth table set-up", wxCAPTION | wxCLOSE_BOX, 50, true},
        {"Cloth table set-up", wxCAPTION | wxCLOSE_BOX | wxRESIZE_BORDER, 50, true},
        // Titles far longer in other languages.
        {"Einrichtung des Stofftisches für den aktuellen Schnittbildplan", wxCAPTION | wxCLOSE_BOX, 50, true},
        {"布台设置布台设置布台设置布台设置布台设置布台设置", wxCAPTION | wxCLOSE_BOX, 50, true},
    };
    for (const auto& c : cases)
    {
        const wxString title = wxString::FromUTF8(c.title);
        SCOPED_TRACE(c.title);
        wxDialog made;
        ASSERT_TRUE(CreateToolDialog(made, nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(400, 300), c.style,
                                     [&] {
                                         wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
                                         made.SetSizer(top);
                                         top->Add(new wxTextCtrl(&made, wxID_ANY, wxS("1.45"), wxDefaultPosition,
                                                                 wxSize(c.field, -1)),
                                                  0, wxGROW | wxALL, 5);
                                     }));
        const int needed = DialogTitles::TitleBarNeeds(title);
        // The width of the field's row and the window's sides.
        const int fitted = made.GetSizer()->CalcMin().x + made.GetSize().x - made.GetClientSize().x;
        EXPECT_EQ(fitted < needed, c.widened) << fitted << " against " << needed;
        EXPECT_GE(made.GetSize().x, needed);
        // The least size holds it too: the user cannot make it narrower.
        EXPECT_GE(made.GetMinSize().x, needed);
        if (!c.widened)
        {
            EXPECT_EQ(made.GetSize().x, fitted);
        }
        // The field stretches to the width.
        made.Layout();
        EXPECT_GE(made.GetChildren().front()->GetSize().x, c.field + (c.widened ? 20 : 0));
    }
}

// The toolkit measures its controls anew when it shows them (a field is
// taller then): a dialog widened for its title takes the height its rows
// need at that moment too, so that no row lies under the buttons or beyond
// the dialog's edge. Rows of the cloth table's kind, and the number prompt,
// each with a title that widens it and one that does not.
TEST_F(FitTitleTest, ADialogWidenedForItsTitleShowsEveryRowWhole)
{
    const struct
    {
        const char* title; // UTF-8
        bool prompt;       // the number prompt, else ten rows of fields
        bool widened;
    } cases[] = {
        {"Table setup", false, false},
        {"Cloth table set-up", false, true},
        {"Einrichtung des Stofftisches für den aktuellen Schnittbildplan", false, true},
        {"布台设置布台设置布台设置布台设置布台设置布台设置", false, true},
        {"Time", true, false},
        {"AutoSave time input dialog", true, true},
        {"Zeit für das automatische Speichern des Schnittbildplans", true, true},
    };
    for (const auto& c : cases)
    {
        const wxString title = wxString::FromUTF8(c.title);
        SCOPED_TRACE(c.title);
        Shown seen;
        if (c.prompt)
        {
            seen = ReadShown([&] {
                EXPECT_EQ(GetNumberFromUser(wxS("Please input auto save time"), wxS("Time (Second):"), title, 300,
                                            30, 3600, nullptr),
                          -1);
            });
        }
        else
        {
            wxDialog made;
            ASSERT_TRUE(MakeRows(made, title, 10));
            seen = ReadShown([&] { made.ShowModal(); });
        }
        EXPECT_EQ(seen.faults, std::vector<std::string>());
        EXPECT_GE(seen.rect.width, DialogTitles::TitleBarNeeds(title));
        EXPECT_LE(seen.needs.y, seen.client.y);
        // A dialog with a short title is as wide as its rows.
        if (!c.widened)
        {
            EXPECT_EQ(seen.client.x, seen.needs.x);
        }
    }
}

// A widened dialog whose rows, once shown, need more than the screen's
// work area is as tall as that area and lies in it (it was placed at the
// height its rows seemed to need before).
TEST_F(FitTitleTest, AWidenedDialogTallerThanTheWorkAreaIsBoundedByIt)
{
    const wxRect area = WorkArea();
    // As many rows as the area holds before the dialog shows.
    int rows = 10;
    for (;; ++rows)
    {
        wxDialog probe;
        ASSERT_TRUE(MakeRows(probe, wxS("Cloth table set-up"), rows + 1));
        if (probe.GetSizer()->GetMinSize().y >= area.height)
            break;
    }
    wxDialog made;
    ASSERT_TRUE(MakeRows(made, wxS("Cloth table set-up"), rows));
    ASSERT_LT(made.GetSize().y, area.height);
    const Shown seen = ReadShown([&] { made.ShowModal(); });
    ASSERT_GT(seen.needs.y, area.height) << "the rows fit in the work area when shown";
    EXPECT_TRUE(area.Contains(seen.rect)) << seen.rect.x << "," << seen.rect.y << " " << seen.rect.width << "x"
                                          << seen.rect.height;
    EXPECT_EQ(seen.rect.height, area.height);
    EXPECT_GE(seen.rect.width, DialogTitles::TitleBarNeeds(wxS("Cloth table set-up")));
}
