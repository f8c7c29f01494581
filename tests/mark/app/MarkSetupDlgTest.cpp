// The set-up dialogs of the current marker and task, opened from the panel
// and answered as a user would: the cloth table, the table grid and the
// view options, with what they store, what they refuse and what Cancel
// leaves.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "mark/app/PieceViewOptionDlg.h"
#include "mark/app/TableGridDlg.h"
#include "mark/app/TableSetupDlg.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/ModalDialog.h"
#include "tests/mark/app/Cloths.h"

namespace {

// Fixture over MarkPanelTest that opens a one-marker shirt project and finds dialog controls by
// id; the tests open each dialog through a panel command and answer it from a queued callback.
class MarkSetupDlgTest : public MarkPanelTest
{
protected:
    // A project of one task with one marker of the shirt's two pieces.
    CMarkPanel* OpenShirt()
    {
        // The garment has the single size M and two Shell pieces, Front and Back; its path is kept
        // in m_shirt so the plan below can refer to it.
        m_shirt = SaveGarment("shirt.zid", {"M"}, {{"Front", Shell}, {"Back", Shell}});
        // The project is built by a callback that plans one copy of size M into the project's mark
        // data, so the task starts with exactly one marker.
        const wxString path = MakeProject("shirt.tmk", [&](CMarkDataManage& project) {
            Plan(project, project.GetMarkData(), m_shirt, {{"M", 1}});
        });
        CMarkPanel* panel = Open(path);
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
        // returning void; callers check the returned panel themselves.
        EXPECT_NE(Marker(), nullptr);
        return panel;
    }

    // Yields null when no task is open, so the reopen step can test for a marker before reading
    // it.
    COneMark* Marker() { return Task() ? Task()->GetCurMark() : nullptr; }

    // dynamic_cast gives null both for a missing id and for a control of another kind; the failure
    // message carries the id to tell which lookup failed.
    static wxTextCtrl* Field(wxWindow* d, int id)
    {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(d->FindWindow(id));
        EXPECT_NE(field, nullptr) << id;
        return field;
    }
    // Converted to UTF-8 so dialog text compares directly with std::string literals.
    static std::string Text(wxWindow* d, int id) { return Field(d, id)->GetValue().utf8_string(); }
    static wxRadioButton* Radio(wxWindow* d, int id)
    {
        wxRadioButton* radio = dynamic_cast<wxRadioButton*>(d->FindWindow(id));
        EXPECT_NE(radio, nullptr) << id;
        return radio;
    }

    // Path of the garment saved by OpenShirt.
    wxString m_shirt;
};

// ---------------------------------------------------------------- cloth table

struct ClothTable
{
    // The fields follow the aggregate order in Read, so the braced lists in the test must keep
    // this order as well.
    float width, warp, weft;
    bool material;
    int direct;
    float clothSpace, pieceSpace, move, rotate;
};

// Material is the shrink type flag and weft is read through GetBroadwise; swapping two
// initialisers here would silently swap fields.
ClothTable Read(const COneMark* m)
{
    return {m->GetWidth(),      m->GetWarpwise(),   m->GetBroadwise(), m->GetShrinkType(),  m->GetDirect(),
            m->GetClothSpace(), m->GetPieceSpace(), m->GetMoveDelta(), m->GetRotateDelta()};
}

// EXPECT_FLOAT_EQ allows a few ULPs, so values that went through the dialog's text and unit
// conversion still compare equal.
void ExpectSame(const ClothTable& a, const ClothTable& b)
{
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_FLOAT_EQ(a.warp, b.warp);
    EXPECT_FLOAT_EQ(a.weft, b.weft);
    EXPECT_EQ(a.material, b.material);
    EXPECT_EQ(a.direct, b.direct);
    EXPECT_FLOAT_EQ(a.clothSpace, b.clothSpace);
    EXPECT_FLOAT_EQ(a.pieceSpace, b.pieceSpace);
    EXPECT_FLOAT_EQ(a.move, b.move);
    EXPECT_FLOAT_EQ(a.rotate, b.rotate);
}

TEST_F(MarkSetupDlgTest, ClothTableShowsTheMarkerAndStoresWhatIsTypedWithinItsBounds)
{
    CMarkPanel* panel = OpenShirt();
    ASSERT_NE(panel, nullptr);
    Run(0.2);
    std::vector<std::string> shown;
    // Records what the dialog shows in ClothTable order: width, warp, weft, the two shrink radios,
    // the direction choice, then the four spacing fields. It clears first, so after several
    // openings it holds only the last one.
    auto show = [&shown](CTableSetupDlg* d) {
        shown.clear();
        for (int id : {10357, 10358, 10359})
            shown.push_back(Text(d, id));
        shown.push_back(Radio(d, 10515)->GetValue() ? "MaterialShrink" : "");
        shown.push_back(Radio(d, 10516)->GetValue() ? "GrainShrink" : "");
        shown.push_back(dynamic_cast<wxChoice*>(d->FindWindow(10360))->GetStringSelection().utf8_string());
        for (int id : {10361, 10362, 10363, 10364})
            shown.push_back(Text(d, id));
    };
    {
        // DialogAnswers runs each queued callback when a CTableSetupDlg is shown modally;
        // AllAnswered then checks that the dialog really opened.
        DialogAnswers<CTableSetupDlg> answers({[&](CTableSetupDlg* d) {
            EXPECT_EQ(d->GetId(), 10356);
            show(d);
            TypeInto(Field(d, 10357), "5");
            TypeInto(Field(d, 10358), "2");
            TypeInto(Field(d, 10359), "-1");
            // Picking the grain radio stores material as false; "Mirror direct" is stored as
            // direct 2.
            Click(Radio(d, 10516));
            ChooseItem(d, wxS("choice"), wxS("Mirror direct"));
            TypeInto(Field(d, 10361), "-3");
            TypeInto(Field(d, 10362), "-0.2");
            TypeInto(Field(d, 10363), "0");
            TypeInto(Field(d, 10364), "0.05");
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_CURRENT_TABLE);
        EXPECT_TRUE(answers.AllAnswered());
    }
    // The first opening shows width and shrinks as hundredths of the stored values and spacings as
    // stored, each with two decimals.
    EXPECT_EQ(shown, (std::vector<std::string>{"90.00", "0.00", "0.00", "MaterialShrink", "", "Double direct", "0.00",
                                               "0.50", "0.10", "1.00"}));
    ExpectSame(Read(Marker()), {0.1f, 0.02f, -0.01f, false, 2, 0, -0.2f, 0.01f, 0.1f});

    // Shown in its own units next time; a width of 145 and of a sum.
    for (auto [typed, stored] : {std::pair<const char*, float>{"145", 1.45f}, {"150+20", 1.7f}})
    {
        // A structured binding cannot be captured by a lambda before C++20, so typed is copied
        // into an init-capture.
        DialogAnswers<CTableSetupDlg> answers({[&, typed = typed](CTableSetupDlg* d) {
            show(d);
            // The width field evaluates sums: "150+20" gives 170, stored as 1.7, in the same way
            // that 145 gives 1.45.
            TypeInto(Field(d, 10357), typed);
            // Switching back to the material radio makes GetShrinkType true again.
            Click(Radio(d, 10515));
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_CURRENT_TABLE);
        EXPECT_FLOAT_EQ(Marker()->GetWidth(), stored) << typed;
        EXPECT_TRUE(Marker()->GetShrinkType());
    }
    // The show callback cleared on each opening, so this is the second loop pass, which still
    // shows the 145 typed in the first pass and the spacings from the first dialog.
    EXPECT_EQ(shown, (std::vector<std::string>{"145.00", "2.00", "-1.00", "MaterialShrink", "", "Mirror direct",
                                               "0.00", "-0.20", "0.01", "0.10"}));

    // Saved with the project and read back.
    const ClothTable set = Read(Marker());
    // The path is taken before closing, because Project() refers to the open project.
    ASSERT_TRUE(m_app->SaveMarkFile());
    const wxString path = Project().GetFile();
    m_app->CloseMarkFile();
    ASSERT_TRUE(m_app->OpenMarkFile(path));
    // Reopening replaces the marker, so Marker() reads the reloaded object rather than the one
    // saved. The panel is fetched again from the frame before the next command for the same
    // reason.
    ASSERT_NE(Marker(), nullptr);
    ExpectSame(Read(Marker()), set);

    // Cancel after editing every field changes nothing.
    panel = m_frame->GetMarkPanel();
    {
        DialogAnswers<CTableSetupDlg> answers({[&](CTableSetupDlg* d) {
            // Every text field, width included, gets a value that would change it; Cancel must
            // discard all of them together with the radio and choice.
            for (int id : {10357, 10358, 10359, 10361, 10362, 10363, 10364})
                TypeInto(Field(d, id), "33");
            Click(Radio(d, 10516));
            ChooseItem(d, wxS("choice"), wxS("Single direct"));
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        PanelCommand(panel, CMarkPanel::ID_CURRENT_TABLE);
        EXPECT_TRUE(answers.AllAnswered());
    }
    ExpectSame(Read(Marker()), set);
}

// ---------------------------------------------------------------- table grid

struct Grid
{
    int kind = -1;
    float a = 0, firstHorz = 0, b = 0, firstVert = 0;
    bool mirrored = false;
    float tolerance = 0;
};

Grid ReadGrid(const COneMark* m)
{
    Grid g;
    m->GetTableGrid(g.kind, g.a, g.firstHorz, g.b, g.firstVert, g.mirrored, g.tolerance);
    return g;
}

TEST_F(MarkSetupDlgTest, TableGridEnablesWhatTheKindUsesAndStoresItOnOk)
{
    CMarkPanel* panel = OpenShirt();
    ASSERT_NE(panel, nullptr);
    Run(0.2);
    std::vector<std::string> shown;
    std::vector<bool> enabled;
    std::vector<int> selected;
    // Returns the ids of the selected kind radios, the six pictured kinds 10098 to 10103 and the
    // separate 10000, so a test can see both which one is on and that only one is.
    auto kinds = [](wxWindow* d) {
        std::vector<int> on;
        for (int id = 10098; id <= 10103; ++id)
            if (Radio(d, id)->GetValue())
                on.push_back(id);
        if (Radio(d, 10000)->GetValue())
            on.push_back(10000);
        return on;
    };
    // What OK allows: the kind, then field texts by id.
    struct Case
    {
        // Radio id of the kind, the field texts to set, and whether OK should then be enabled.
        int kind;
        std::vector<std::pair<int, const char*>> texts;
        bool ok;
    };
    // The cases run in order on one dialog and fields that are not listed keep earlier text. For
    // example, the sixth case keeps the 10105 text from the fifth case and the 10106 text from the
    // second case, and supplies the missing values to become valid.
    const std::vector<Case> cases = {
        {10098, {{10106, "0"}}, true},
        {10099, {{10104, ""}, {10106, "8"}}, true},
        {10100, {{10104, ""}}, false},
        {10100, {{10104, "8"}, {10105, "-0.1"}}, false},
        {10100, {{10105, "0"}, {10107, "-0.1"}}, false},
        {10100, {{10107, "0"}, {10104, "0.001"}, {10106, "0.001"}}, true},
        {10000, {{10104, "-1"}, {10105, "-1"}}, true},
    };
    std::vector<bool> allowed;
    {
        DialogAnswers<CTableGridDlg> answers({[&](CTableGridDlg* d) {
            EXPECT_EQ(d->GetId(), 10097);
            EXPECT_EQ(d->GetTitle(), wxS("Table Grid Setup Dialog"));
            for (int id : {10104, 10105, 10106, 10107, 10109})
                shown.push_back(Text(d, id));
            shown.push_back(dynamic_cast<wxCheckBox*>(d->FindWindow(10108))->GetValue() ? "ticked" : "clear");
            // Ids 10104 to 10109 cover the five numeric fields and the mirror checkbox; all six
            // are expected disabled while kind 10000 is selected.
            for (int id = 10104; id <= 10109; ++id)
                enabled.push_back(d->FindWindow(id)->IsEnabled());
            selected = kinds(d);
            // A press on the third picture.
            Click(d->FindWindow(10112));
            EXPECT_EQ(kinds(d), std::vector<int>{10100});
            EXPECT_EQ(d->GetKind(), 3);
            for (const Case& c : cases)
            {
                // SetValue and ChangeValue send no events as a user action would, so
                // UpdateWindowUI is forced below to recompute whether OK is enabled.
                Radio(d, c.kind)->SetValue(true);
                for (const auto& t : c.texts)
                    Field(d, t.first)->ChangeValue(wxString::FromUTF8(t.second));
                d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                allowed.push_back(d->FindWindow(wxID_OK)->IsEnabled());
            }
            // B 0 refused with "Grid-3", taken with "Grid-1"; a tolerance
            // of -5.
            Click(Radio(d, 10100));
            TypeInto(Field(d, 10104), "10");
            TypeInto(Field(d, 10105), "2.5");
            TypeInto(Field(d, 10106), "0");
            TypeInto(Field(d, 10109), "-5");
            Click(d->FindWindow(10108));
            EXPECT_FALSE(d->FindWindow(wxID_OK)->IsEnabled());
            Click(Radio(d, 10098));
            EXPECT_TRUE(d->FindWindow(wxID_OK)->IsEnabled());
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_GRID_SETUP);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"8.000", "0.000", "8.000", "0.000", "0.200", "ticked"}));
    EXPECT_EQ(enabled, std::vector<bool>(6, false));
    EXPECT_EQ(selected, std::vector<int>{10000});
    std::vector<bool> expected;
    for (const Case& c : cases)
        expected.push_back(c.ok);
    EXPECT_EQ(allowed, expected);
    // The tolerance of -5 is stored unchanged.
    Grid g = ReadGrid(Marker());
    EXPECT_EQ(g.kind, 1);
    EXPECT_FLOAT_EQ(g.a, 10);
    EXPECT_FLOAT_EQ(g.firstHorz, 2.5f);
    EXPECT_FLOAT_EQ(g.b, 0);
    EXPECT_FLOAT_EQ(g.firstVert, 0);
    EXPECT_FALSE(g.mirrored);
    EXPECT_FLOAT_EQ(g.tolerance, -5);

    // Shown again as stored; Cancel after changes keeps the marker.
    std::vector<std::string> again;
    {
        DialogAnswers<CTableGridDlg> answers({[&](CTableGridDlg* d) {
            // Forcing a UI update first makes the enabled states follow the stored kind 1: A
            // (10104) on, B (10106) off.
            d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            again = {std::to_string(d->GetKind()), Text(d, 10104), Text(d, 10106), Text(d, 10109)};
            EXPECT_TRUE(d->FindWindow(10104)->IsEnabled());
            EXPECT_FALSE(d->FindWindow(10106)->IsEnabled());
            // A different picture, a new A and a toggled mirror are all dropped by Cancel.
            Click(d->FindWindow(10115));
            TypeInto(Field(d, 10104), "3");
            Click(d->FindWindow(10108));
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        PanelCommand(panel, CMarkPanel::ID_GRID_SETUP);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(again, (std::vector<std::string>{"1", "10.000", "0.000", "-5.000"}));
    const Grid kept = ReadGrid(Marker());
    EXPECT_EQ(kept.kind, 1);
    EXPECT_FLOAT_EQ(kept.a, 10);
    EXPECT_FALSE(kept.mirrored);
}

// The six pictures come from the rendered drawings beside the program.
TEST_F(MarkSetupDlgTest, TableGridPicturesAreLoadedFromTheProgramFolder)
{
    // The pictures are looked up relative to the program folder, so the built drawings are linked
    // under dir before loading.
    LinkBuiltPictures(dir);
    for (int k = 1; k <= 6; ++k)
    {
        // All six grid pictures are expected at 97 by 91 pixels.
        const wxBitmap picture = CTableGridDlg::LoadBitmap(wxString::Format(wxS("XPM/Grid%d.xpm"), k));
        ASSERT_TRUE(picture.IsOk()) << k;
        EXPECT_EQ(picture.GetWidth(), 97);
        EXPECT_EQ(picture.GetHeight(), 91);
    }
    // Only six pictures exist; a seventh name yields a bitmap that is not ok rather than an error.
    EXPECT_FALSE(CTableGridDlg::LoadBitmap(wxS("XPM/Grid7.xpm")).IsOk());
}

// ---------------------------------------------------------------- view options

std::vector<bool> Flags(const CMarkData* t)
{
    // Index 0 is ShowSew, 5 ShowMaterial and 6 ShowName, as the later checks use; CheckBoxIds must
    // list the boxes in this same order for shown to equal before.
    return {t->IsShowSew(),     t->IsShowFrame(),    t->IsShowInner(),  t->IsFillPiece(),
            t->IsShowGarment(), t->IsShowMaterial(), t->IsShowName(),   t->IsShowSize(),
            t->IsShowGrain(),   t->IsShowShrink(),   t->IsShowSizeSN(), t->IsShowSetIndex()};
}

TEST_F(MarkSetupDlgTest, ViewOptionsShowTheTasksFlagsAndRebuildOnlyForOutlines)
{
    CMarkPanel* panel = OpenShirt();
    ASSERT_NE(panel, nullptr);
    Run(0.2);
    // Setting two flags explicitly gives the task known values on both sides before before is
    // taken.
    Task()->EnableShowInner(true);
    Task()->EnableShowSize(false);
    const std::vector<bool> before = Flags(Task());
    // A colour of our own on a piece goes when the task's pieces are made
    // again from the garment.
    const uint32_t own = 0x123456;
    ASSERT_GT(Task()->GetPieceCount(), 0);
    // The piece must not already carry the colour, otherwise a rebuild that resets it could go
    // unseen.
    ASSERT_NE(Task()->GetPieceAt(0)->GetColor(), own);
    Task()->GetPieceAt(0)->SetColor(own);

    auto boxes = [](wxWindow* d) {
        std::vector<bool> ticked;
        for (int id : CPieceViewOptionDlg::CheckBoxIds)
            ticked.push_back(dynamic_cast<wxCheckBox*>(d->FindWindow(id))->GetValue());
        return ticked;
    };
    std::vector<bool> shown;
    // Cancel after ticking keeps the task's flags.
    {
        DialogAnswers<CPieceViewOptionDlg> answers({[&](CPieceViewOptionDlg* d) {
            shown = boxes(d);
            // 10394 is "Show name" and 10389 is ShowSew, the flag that triggers a rebuild.
            Click(d->FindWindow(10394));
            Click(d->FindWindow(10389));
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        PanelCommand(panel, CMarkPanel::ID_VIEW_OPTION);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(shown, before);
    EXPECT_EQ(Flags(Task()), before);

    // "Show name" is flag 6, "Show material" flag 5; labels only: no rebuild.
    std::vector<bool> afterClicks;
    {
        DialogAnswers<CPieceViewOptionDlg> answers({[&](CPieceViewOptionDlg* d) {
            Click(d->FindWindow(10394));
            // GetFlag reads the dialog's unsaved state, so each click is seen before OK.
            afterClicks.push_back(d->GetFlag(6));
            afterClicks.push_back(d->GetFlag(5));
            Click(d->FindWindow(10395));
            afterClicks.push_back(d->GetFlag(5));
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_VIEW_OPTION);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_EQ(afterClicks, (std::vector<bool>{!before[6], before[5], !before[5]}));
    std::vector<bool> labels = before;
    labels[5] = !labels[5];
    labels[6] = !labels[6];
    EXPECT_EQ(Flags(Task()), labels);
    // The piece keeps its own colour, so OK after changing only label flags did not remake the
    // pieces.
    EXPECT_EQ(Task()->GetPieceAt(0)->GetColor(), own);

    // ShowSew changed: the pieces are made again from the garment.
    {
        DialogAnswers<CPieceViewOptionDlg> answers({[&](CPieceViewOptionDlg* d) {
            Click(d->FindWindow(10389));
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        PanelCommand(panel, CMarkPanel::ID_VIEW_OPTION);
        EXPECT_TRUE(answers.AllAnswered());
    }
    EXPECT_NE(Task()->IsShowSew(), before[0]);
    // Once ShowSew changes, the pieces are made again from the garment and the colour set by hand
    // is gone.
    EXPECT_NE(Task()->GetPieceAt(0)->GetColor(), own);
}
} // namespace
