// The template dialog on its own: what it shows from the settings in the
// garment's unit, what OK writes back and Cancel does not, its enabling
// rules (read after an update-UI pass, as the toolkit runs them), and the
// names it gives and keeps.
#include "design/template/TemplateDlg.h"

#include <string>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>

#include "design/app/DesignApp.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolDialogFixture.h"

namespace {
class TemplateDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGarment({});
        store = m_canvas->GetDM();
        ASSERT_NE(store, nullptr);
    }

    // A new template's dialog, as the generation tool opens it; the user
    // acts once it is up. What ShowModal returned.
    int Generate(const std::function<void(CTemplateDlg*)>& user, CPiece* piece = nullptr)
    {
        CTemplateDlg dialog(m_canvas, CTemplateDlg::ID_TEMPLATEDLG, wxS("Template dialog"));
        dialog.SetPiece(piece);
        return ShowWith(dialog, [&](wxDialog* d) {
            Settle();
            user(static_cast<CTemplateDlg*>(d));
        });
    }

    // Whether the control is enabled once the update-UI rules ran.
    static bool Enabled(wxWindow* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxWindow* w = d->FindWindow(id);
        EXPECT_NE(w, nullptr) << id;
        return w && w->IsEnabled();
    }

    // A check box clicked into that state.
    static void Check(wxWindow* d, int id, bool on)
    {
        wxCheckBox* box = dynamic_cast<wxCheckBox*>(d->FindWindow(id));
        ASSERT_NE(box, nullptr);
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetEventObject(box);
        click.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }

    static void SetName(wxWindow* d, const wxString& name)
    {
        dynamic_cast<wxComboBox*>(d->FindWindow(CTemplateDlg::ID_NAME))->SetValue(name);
    }

    std::string Settings() const { return dir.Read("Setting.ini"); }
    bool HasSetting(const char* line) const
    {
        return Settings().find(std::string("\n") + line + "\n") != std::string::npos ||
               Settings().rfind(std::string(line) + "\n", 0) == 0;
    }
};
} // namespace

TEST_F(TemplateDlgTest, InchSeamFillsTheMarginsAndOkKeepsThemInCentimetres)
{
    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_INCH);
    // Cancel writes nothing.
    EXPECT_EQ(Generate([](CTemplateDlg* d) {
                  TypeInto(d, CTemplateDlg::ID_SEAM, "1");
                  PressButton(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
    EXPECT_EQ(Settings().find("ZidParam"), std::string::npos);

    wxString margins[4];
    EXPECT_EQ(Generate([&](CTemplateDlg* d) {
                  TypeInto(d, CTemplateDlg::ID_SEAM, "1");
                  for (int i = 0; i < 4; ++i)
                      margins[i] = Field(d, CTemplateDlg::ID_TOP + i)->GetValue();
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    for (const wxString& m : margins)
        EXPECT_EQ(m, "1");
    for (const char* key : {"ZidSeam", "EdgeLeft", "EdgeTop", "EdgeRight", "EdgeBottom"})
        EXPECT_TRUE(HasSetting((std::string(key) + "=2.540000").c_str())) << key << "\n" << Settings();
    EXPECT_TRUE(HasSetting("Type=1")) << Settings();

    Generate([&](CTemplateDlg* d) {
        for (int id : {CTemplateDlg::ID_SEAM, CTemplateDlg::ID_TOP, CTemplateDlg::ID_BOTTOM, CTemplateDlg::ID_LEFT,
                       CTemplateDlg::ID_RIGHT})
            EXPECT_EQ(Field(d, id)->GetValue(), "1.000") << id;
        PressButton(d, wxID_CANCEL);
    });
}

TEST_F(TemplateDlgTest, EnablingRules)
{
    Generate([](CTemplateDlg* d) {
        // A negative seam keeps OK disabled, whatever the kind; so does an
        // empty name.
        SetName(d, wxS("Plate"));
        EXPECT_TRUE(Enabled(d, wxID_OK));
        Field(d, CTemplateDlg::ID_SEAM)->SetValue(wxS("-1"));
        EXPECT_FALSE(Enabled(d, wxID_OK));
        Field(d, CTemplateDlg::ID_SEAM)->SetValue(wxS("0"));
        EXPECT_TRUE(Enabled(d, wxID_OK));
        SetName(d, wxEmptyString);
        EXPECT_FALSE(Enabled(d, wxID_OK));

        // The fixing slots need a rectangle with one side's pair rounded.
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_FIX_SLOT));
        Check(d, CTemplateDlg::ID_LEFT_TOP, true);
        Check(d, CTemplateDlg::ID_RIGHT_BOTTOM, true);
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_FIX_SLOT));
        Check(d, CTemplateDlg::ID_FIX_SLOT, true);
        for (int id : {CTemplateDlg::ID_SLOT_COUNT, CTemplateDlg::ID_DIST_TO_CENTER, CTemplateDlg::ID_SLOT_TYPE,
                       CTemplateDlg::ID_SLOT_WIDTH, CTemplateDlg::ID_SLOT_DEPTH})
            EXPECT_FALSE(Enabled(d, id)) << id;
        EXPECT_FALSE(d->IsFixSlotOn());

        Check(d, CTemplateDlg::ID_RIGHT_BOTTOM, false);
        Check(d, CTemplateDlg::ID_RIGHT_TOP, true);
        EXPECT_TRUE(Enabled(d, CTemplateDlg::ID_FIX_SLOT));
        EXPECT_TRUE(Enabled(d, CTemplateDlg::ID_SLOT_COUNT));
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_DIST_TO_CENTER)) << "one slot has no spacing";
        Field(d, CTemplateDlg::ID_SLOT_COUNT)->SetValue(wxS("2"));
        EXPECT_TRUE(Enabled(d, CTemplateDlg::ID_DIST_TO_CENTER));
        EXPECT_EQ(d->GetSlotCount(), 2);
        Field(d, CTemplateDlg::ID_SLOT_COUNT)->SetValue(wxS("x"));
        EXPECT_EQ(d->GetSlotCount(), 0);

        // Corners and margins belong to the rectangle.
        dynamic_cast<wxRadioButton*>(d->FindWindow(CTemplateDlg::ID_CONVEX_HULL))->SetValue(true);
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_LEFT_TOP));
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_RADIUS));
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_TOP));
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_FIX_SLOT));
        PressButton(d, wxID_CANCEL);
    });
}

TEST_F(TemplateDlgTest, SettingsChooseTheKindAndFrameLinesGiveWayWhenDisabled)
{
    CSetting::SetIniInt(wxS("ZidParam"), wxS("Type"), 3);
    Generate([](CTemplateDlg* d) {
        EXPECT_EQ(d->GetKind(), 2);
        d->EnableFrameLines(false);
        EXPECT_EQ(d->GetKind(), 0);
        EXPECT_FALSE(Enabled(d, CTemplateDlg::ID_FRAME_LINES));
        PressButton(d, wxID_OK);
    });
    EXPECT_TRUE(HasSetting("Type=1")) << Settings();
    // A kind the dialog does not know leaves "Rectangle" on.
    CSetting::SetIniInt(wxS("ZidParam"), wxS("Type"), 4);
    Generate([](CTemplateDlg* d) {
        EXPECT_EQ(d->GetKind(), 0);
        PressButton(d, wxID_CANCEL);
    });
}

TEST_F(TemplateDlgTest, TakenNamesGetAVisibleSuffixAndTheTypedNameIsOffered)
{
    for (const char* name : {"Back", "Back(2)"})
        store->AddPiece(wxString::FromUTF8(name));
    struct Case
    {
        const char* typed;
        const char* used;
        bool offered;
    } cases[] = {
        {"Back", "Back(3)", true},     // "Back" and "Back(2)" are taken
        {"Front \n", "Front", true},   // trailing blanks and line feeds go
        {"Fr\tont", "Front", true},    // so do control characters inside
        {"A^B", "A^B", false},         // used, but the list would split there
        {"Back(2)", "Back(2)(2)", true},
    };
    for (const Case& c : cases)
    {
        m_app->ZidNames.Clear();
        wxString used;
        Generate([&](CTemplateDlg* d) {
            SetName(d, wxString::FromUTF8(c.typed));
            PressButton(d, wxID_OK);
            used = d->GetTemplateName();
        });
        EXPECT_EQ(used, wxString::FromUTF8(c.used)) << c.typed;
        const wxString offered = CTemplateDlg::CleanName(wxString::FromUTF8(c.typed));
        EXPECT_EQ(m_app->ZidNames.Index(offered, true) != wxNOT_FOUND, c.offered) << c.typed;
    }
    // An offered name is there for the next template.
    Generate([](CTemplateDlg* d) {
        wxComboBox* name = dynamic_cast<wxComboBox*>(d->FindWindow(CTemplateDlg::ID_NAME));
        EXPECT_NE(name->FindString(wxS("Back(2)"), true), wxNOT_FOUND);
        PressButton(d, wxID_CANCEL);
    });
}

TEST_F(TemplateDlgTest, AnExistingTemplateShowsItsTextsAndOnlyTheNameAndTextsAreEditable)
{
    CPiece* plate = store->AddPiece(wxS("Plate\n"));
    plate->SetTextHeight(1.5f);
    plate->SetTextAngle(90);
    CSetting::SetPieceTextHeight(3);
    Generate(
        [](CTemplateDlg* d) {
            EXPECT_EQ(Field(d, CTemplateDlg::ID_TEXT_HEIGHT)->GetValue(), "1.500");
            EXPECT_EQ(Field(d, CTemplateDlg::ID_TEXT_ANGLE)->GetValue(), "90.000");
            for (int id : {int(CTemplateDlg::ID_NAME), int(CTemplateDlg::ID_TEXT_HEIGHT),
                           int(CTemplateDlg::ID_TEXT_ANGLE), int(wxID_OK), int(wxID_CANCEL)})
                EXPECT_TRUE(Enabled(d, id)) << id;
            for (int id : {CTemplateDlg::ID_SEAM, CTemplateDlg::ID_TOP, CTemplateDlg::ID_BOTTOM, CTemplateDlg::ID_LEFT,
                           CTemplateDlg::ID_RIGHT, CTemplateDlg::ID_RECTANGLE, CTemplateDlg::ID_CONVEX_HULL,
                           CTemplateDlg::ID_FRAME_LINES, CTemplateDlg::ID_LEFT_TOP, CTemplateDlg::ID_RIGHT_TOP,
                           CTemplateDlg::ID_LEFT_BOTTOM, CTemplateDlg::ID_RIGHT_BOTTOM, CTemplateDlg::ID_RADIUS,
                           CTemplateDlg::ID_FIX_SLOT, CTemplateDlg::ID_SLOT_COUNT, CTemplateDlg::ID_DIST_TO_CENTER,
                           CTemplateDlg::ID_SLOT_TYPE, CTemplateDlg::ID_SLOT_WIDTH, CTemplateDlg::ID_SLOT_DEPTH})
                EXPECT_FALSE(Enabled(d, id)) << id;
            PressButton(d, wxID_OK);
        },
        plate);
    // The name as stored (a line feed from an older file) is kept when it
    // was not changed, and the defaults of new templates stay.
    EXPECT_FLOAT_EQ(CSetting::GetPieceTextHeight(), 3);
    wxString kept;
    Generate(
        [&](CTemplateDlg* d) {
            PressButton(d, wxID_OK);
            kept = d->GetTemplateName();
        },
        plate);
    EXPECT_EQ(kept, wxS("Plate\n"));
}
