// A dialog laid out by its sizer is made as wide as its title bar needs to
// show its title whole, however long the title is in the language shown,
// and is left as its sizer made it when its title is short.
#include <string>

#include <gtest/gtest.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/IconResource.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/TempDir.h"

namespace {
class FitTitleTest : public TempFolderTest
{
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
        const int fitted = made.GetSizer()->ComputeFittingWindowSize(&made).x;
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
