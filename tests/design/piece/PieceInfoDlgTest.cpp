// The piece information dialog on a new piece and on an existing one: the
// defaults a new piece takes, what keeps OK disabled, the total, the grain
// direction shown, and what OK writes to the piece, the default lists and
// the settings.
#include "design/piece/PieceInfoDlg.h"

#include <memory>
#include <string>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "design/app/DBM.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Grid.h"
#include "garvel/piece/Piece.h"
#include "tests/design/tools/ToolDialogFixture.h"
#include "tests/support/MessageCatalogue.h"

namespace {
// A material text given as UTF-8 bytes. The test below finds OK refused for exactly this text and
// allowed once a space follows it, so the dialog compares the whole text exactly.
const wxString TemplateMaterial = wxString::FromUTF8("\xe6\xa8\xa1\xe6\x9d\xbf");

class PieceInfoDlgTest : public ToolDialogTest
{
protected:
    void SetUp() override
    {
        // Each test starts from a new garment with no options and a piece made on the canvas's
        // data manager; the dialogs below edit that piece.
        ToolDialogTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        NewGarment({});
        piece = std::make_unique<CPiece>(m_canvas->GetDM());
    }

    // The dialog as the get-piece tools make it, on the piece; the user
    // acts on it while it is shown modally.
    int Edit(const std::function<void(CPieceInfoDlg*)>& user)
    {
        // Edit builds the dialog as the get-piece tools do and shows it modally through ShowWith.
        // It returns the modal result, so a test can tell whether the dialog ended as OK or
        // Cancel.
        CPieceInfoDlg dialog(m_canvas, 10174, wxS("Piece information"));
        dialog.SetPiece(piece.get());
        return ShowWith(dialog, [&](wxDialog* d) {
            // The dialog settles first, so that it is laid out and shown before the user callback
            // acts on it.
            Settle();
            user(static_cast<CPieceInfoDlg*>(d));
        });
    }

    template <class T> static T* Control(wxWindow* d, int id)
    {
        // dynamic_cast gives null when the id is missing or belongs to a control of another class.
        // EXPECT_NE reports the id but does not stop the test.
        T* control = dynamic_cast<T*>(d->FindWindow(id));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }

    // A check box set as a click sets it.
    static void Check(wxWindow* d, int id, bool on)
    {
        // SetValue alone sends no event. A checkbox event is therefore built with the new state in
        // its int and processed by the box's own handler, so the dialog reacts as it would to a
        // real click.
        wxCheckBox* box = Control<wxCheckBox>(d, id);
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetEventObject(box);
        click.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }

    static void SetCount(wxWindow* d, int count)
    {
        // The spin value is set, then a text event with the count's id is processed, so the dialog
        // recomputes the total from it.
        wxSpinCtrl* spin = Control<wxSpinCtrl>(d, CPieceInfoDlg::ID_COUNT);
        spin->SetValue(count);
        wxCommandEvent typed(wxEVT_TEXT, CPieceInfoDlg::ID_COUNT);
        typed.SetEventObject(spin);
        spin->GetEventHandler()->ProcessEvent(typed);
    }

    static void SetName(wxWindow* d, const wxString& name)
    {
        Control<wxComboBox>(d, CPieceInfoDlg::ID_NAME)->SetValue(name);
    }

    static bool OkEnabled(wxWindow* d)
    {
        // The update-UI pass runs first, so the OK state reflects the controls as they now stand.
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(wxID_OK)->IsEnabled();
    }

    static wxString Text(wxWindow* d, int id) { return Control<wxTextCtrl>(d, id)->GetValue(); }

    // Reads Setting.ini from the fixture's directory as plain text. The tests search it for
    // key=value lines.
    std::string Settings() const { return dir.Read("Setting.ini"); }

    std::unique_ptr<CPiece> piece;
};
} // namespace

TEST_F(PieceInfoDlgTest, NewPieceTakesTheDefaultsAndOffersOnlyFreeNames)
{
    // With the unit in millimetres, the centimetre settings show ten times larger. A sew edge of
    // 1.0 shows as "10.00" with two decimals, and a text height of 0.5 shows as "5.000" with
    // three.
    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_MM);
    CSetting::SetPieceSewEdge(1.0f);
    CSetting::SetPieceTextHeight(0.5f);
    // The default names are replaced by three. Because a piece named "front" already exists, only
    // "Back" and "Sleeve" are offered, so the name check ignores case.
    m_app->GetDBM()->PieceNames = wxArrayString();
    for (const char* name : {"Front", "Back", "Sleeve"})
        m_app->GetDBM()->PieceNames.Add(name);
    m_canvas->GetDM()->AddPiece(wxS("front"));

    EXPECT_EQ(Edit([this](CPieceInfoDlg* d) {
                  // On a new piece, reset edge starts checked and cannot be unchecked.
                  wxCheckBox* reset = Control<wxCheckBox>(d, CPieceInfoDlg::ID_RESET_EDGE);
                  EXPECT_TRUE(reset->GetValue());
                  EXPECT_FALSE(reset->IsEnabled());
                  EXPECT_EQ(Text(d, CPieceInfoDlg::ID_EDGE_WIDTH), "10.00");
                  EXPECT_EQ(Text(d, CPieceInfoDlg::ID_TEXT_HEIGHT), "5.000");
                  wxComboBox* names = Control<wxComboBox>(d, CPieceInfoDlg::ID_NAME);
                  ASSERT_EQ(names->GetCount(), 2u);
                  EXPECT_EQ(names->GetString(0), "Back");
                  EXPECT_EQ(names->GetString(1), "Sleeve");
                  // Cancel ends the modal loop with wxID_CANCEL, which Edit returns.
                  PressButton(d, wxID_CANCEL);
              }),
              wxID_CANCEL);
}

TEST_F(PieceInfoDlgTest, OkStaysDisabledForInvalidInput)
{
    // A second piece named "Other" gives the duplicate-name check something to find.
    m_canvas->GetDM()->AddPiece(wxS("Other"));
    Edit([this](CPieceInfoDlg* d) {
        // A free name and a material are enough for OK.
        SetName(d, wxS("P1"));
        TypeInto(d, CPieceInfoDlg::ID_MATERIAL, "Cloth");
        EXPECT_TRUE(OkEnabled(d));
        SetName(d, wxS("Other"));
        EXPECT_FALSE(OkEnabled(d));
        SetName(d, wxS("P1"));
        Control<wxTextCtrl>(d, CPieceInfoDlg::ID_MATERIAL)->SetValue(TemplateMaterial);
        EXPECT_FALSE(OkEnabled(d));
        Control<wxTextCtrl>(d, CPieceInfoDlg::ID_MATERIAL)->SetValue(TemplateMaterial + wxS(" "));
        EXPECT_TRUE(OkEnabled(d));

        // With the mirror checked, a count of 3 gives a total of 6. With neither as-drawn nor
        // mirror checked, the total drops to 0 and OK is disabled.
        Check(d, CPieceInfoDlg::ID_MIRROR, true);
        SetCount(d, 3);
        EXPECT_EQ(Text(d, CPieceInfoDlg::ID_TOTAL), "6");
        Check(d, CPieceInfoDlg::ID_AS_DRAWN, false);
        Check(d, CPieceInfoDlg::ID_MIRROR, false);
        EXPECT_EQ(Text(d, CPieceInfoDlg::ID_TOTAL), "0");
        EXPECT_FALSE(OkEnabled(d));
        PressButton(d, wxID_CANCEL);
    });
}

TEST_F(PieceInfoDlgTest, GrainAngleSelectsItsDirection)
{
    piece->SetName(wxS("P"));
    struct Case
    {
        float angle;
        int selected;
        const char* shown;
    };
    // Only exactly 0 and exactly 90 select horizontal and vertical. 89.999 is shown rounded to
    // "90.00" but selects Specify Angle, so the direction follows the stored angle, not the shown
    // text.
    for (const Case& c : {Case{0.0f, CPieceInfoDlg::ID_HORIZONTAL, "0.00"},
                          Case{90.0f, CPieceInfoDlg::ID_VERTICAL, "90.00"},
                          Case{89.999f, CPieceInfoDlg::ID_SPECIFY_ANGLE, "90.00"}})
    {
        // SCOPED_TRACE tags every failure in the loop with the angle of its case.
        SCOPED_TRACE(c.angle);
        piece->SetGrainAngle(c.angle);
        // Each case opens a fresh dialog on the same piece after its grain angle is changed.
        Edit([&c](CPieceInfoDlg* d) {
            EXPECT_TRUE(Control<wxRadioButton>(d, c.selected)->GetValue());
            EXPECT_EQ(Text(d, CPieceInfoDlg::ID_ANGLE), c.shown);
            PressButton(d, wxID_CANCEL);
        });
    }
}

TEST_F(PieceInfoDlgTest, OkWithoutAChangeEndsAsCancelledButKeepsTheDefaults)
{
    // In millimetres, the piece's edge of 15 reaches the settings as "SewEdge=1.500000", a tenth
    // of it.
    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_MM);
    piece->SetName(wxS("Front"));
    piece->SetMaterial(wxS("Cloth"));
    piece->SetEdgeData(15.0f);
    piece->MakeMirrorPiece(true);
    piece->SetGrainType(2);
    piece->SetGrainAngle(90.0f);
    m_app->GetDBM()->MatNames = wxArrayString();
    m_app->GetDBM()->MatNames.Add(wxS("Cloth"));
    // OK with nothing changed ends as wxID_CANCEL. Even so, the settings file receives the mirror,
    // sew edge, grain type and grain angle, but no text height.
    EXPECT_EQ(Edit([](CPieceInfoDlg* d) { PressButton(d, wxID_OK); }), wxID_CANCEL);
    const std::string settings = Settings();
    EXPECT_NE(settings.find("MakeMirror=TRUE"), std::string::npos) << settings;
    EXPECT_NE(settings.find("SewEdge=1.500000"), std::string::npos) << settings;
    EXPECT_NE(settings.find("GrainType=2"), std::string::npos) << settings;
    EXPECT_NE(settings.find("GrainAngle=90.000000"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("TextHeight"), std::string::npos) << settings;

    // A material typed in joins the default list; the change ends as OK.
    EXPECT_EQ(Edit([](CPieceInfoDlg* d) {
                  // Typing a new material counts as a change, so the dialog ends as OK. The piece
                  // takes "Lining" and the default list gains it while keeping "Cloth"; Index with
                  // true matches case.
                  TypeInto(d, CPieceInfoDlg::ID_MATERIAL, "Lining");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(piece->GetMaterial(), "Lining");
    const wxArrayString& materials = m_app->GetDBM()->MatNames;
    EXPECT_NE(materials.Index(wxS("Lining"), true), wxNOT_FOUND);
    EXPECT_NE(materials.Index(wxS("Cloth"), true), wxNOT_FOUND);
}

// The text height of new pieces is kept in centimetres whatever the unit of
// the garment it was set in.
TEST_F(PieceInfoDlgTest, NewPieceTextHeightIsKeptInCentimetres)
{
    // In millimetres, a text height of 12 is stored on the piece as 12 and in the settings as 1.2,
    // that is 12 mm over 10.
    m_app->GetGarment().GetSizeGrid()->SetUnit(UNIT_MM);
    EXPECT_EQ(Edit([](CPieceInfoDlg* d) {
                  SetName(d, wxS("P1"));
                  TypeInto(d, CPieceInfoDlg::ID_MATERIAL, "Cloth");
                  TypeInto(d, CPieceInfoDlg::ID_TEXT_HEIGHT, "12");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(piece->GetName(), "P1");
    EXPECT_FLOAT_EQ(piece->GetTextHeight(), 12.0f);
    EXPECT_FLOAT_EQ(CSetting::GetPieceTextHeight(), 1.2f);
}

TEST_F(PieceInfoDlgTest, ExistingPieceTakesTheEdgeWidthOnlyWithResetEdge)
{
    // AddPiece puts a piece of the same name on the canvas, so the duplicate-name check has a
    // match to find.
    m_canvas->GetDM()->AddPiece(wxS("Front"));
    piece->SetName(wxS("Front"));
    piece->SetMaterial(wxS("Cloth"));
    piece->SetEdgeData(1.0f);
    EXPECT_EQ(Edit([](CPieceInfoDlg* d) {
                  // Its own name keeps OK enabled.
                  EXPECT_TRUE(OkEnabled(d));
                  // On an existing piece, the edge width stays disabled until reset edge is
                  // checked. The click is followed by an update-UI pass before the field is
                  // checked again.
                  EXPECT_FALSE(d->FindWindow(CPieceInfoDlg::ID_EDGE_WIDTH)->IsEnabled());
                  Check(d, CPieceInfoDlg::ID_RESET_EDGE, true);
                  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                  EXPECT_TRUE(d->FindWindow(CPieceInfoDlg::ID_EDGE_WIDTH)->IsEnabled());
                  TypeInto(d, CPieceInfoDlg::ID_EDGE_WIDTH, "2.5");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    // On OK the piece keeps both the reset flag and the typed width.
    EXPECT_TRUE(piece->IsResetEdge());
    EXPECT_FLOAT_EQ(piece->GetEdgeData(), 2.5f);
}

// The material list in order whatever the stored order, a pick copying the
// name into the material field; the grain pictures choose their grain type
// when clicked; the angle field takes input only with "Specify Angle".
TEST_F(PieceInfoDlgTest, MaterialListAndGrainPictures)
{
    piece->SetName(wxS("P"));
    piece->SetMaterial(wxS("Cloth"));
    piece->SetGrainType(3);
    // The list is stored as Lining, Cloth, Interlining; the dialog shows it sorted as Cloth,
    // Interlining, Lining.
    m_app->GetDBM()->MatNames = wxArrayString();
    for (const char* name : {"Lining", "Cloth", "Interlining"})
        m_app->GetDBM()->MatNames.Add(name);
    EXPECT_EQ(Edit([this](CPieceInfoDlg* d) {
                  wxListBox* list = Control<wxListBox>(d, CPieceInfoDlg::ID_MATERIALS);
                  ASSERT_EQ(list->GetCount(), 3u);
                  EXPECT_EQ(list->GetString(0), "Cloth");
                  EXPECT_EQ(list->GetString(1), "Interlining");
                  EXPECT_EQ(list->GetString(2), "Lining");
                  // SetSelection sends no event. A list-box event carrying the index and string is
                  // built and processed, so the dialog's handler copies "Lining" into the material
                  // field.
                  list->SetSelection(2);
                  wxCommandEvent picked(wxEVT_LISTBOX, CPieceInfoDlg::ID_MATERIALS);
                  picked.SetEventObject(list);
                  picked.SetInt(2);
                  picked.SetString(list->GetString(2));
                  list->GetEventHandler()->ProcessEvent(picked);
                  EXPECT_EQ(Text(d, CPieceInfoDlg::ID_MATERIAL), "Lining");

                  EXPECT_TRUE(Control<wxRadioButton>(d, CPieceInfoDlg::ID_GRAIN_TYPE3)->GetValue());
                  wxWindow* picture = d->FindWindow(CPieceInfoDlg::ID_GRAIN_BUTTON1);
                  ASSERT_NE(picture, nullptr);
                  // The grain picture is clicked through the UI action simulator at its centre.
                  // The pointer moves and settles before the click, and the click settles before
                  // the radio buttons are read, so type 1 is seen to replace type 3.
                  wxUIActionSimulator user;
                  user.MouseMove(picture->GetScreenRect().GetPosition() + picture->GetSize() / 2);
                  Settle();
                  user.MouseClick();
                  Settle();
                  EXPECT_TRUE(Control<wxRadioButton>(d, CPieceInfoDlg::ID_GRAIN_TYPE1)->GetValue());

                  // The angle field is disabled until Specify Angle is chosen. Setting that radio
                  // button and running an update-UI pass enables it.
                  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                  EXPECT_FALSE(d->FindWindow(CPieceInfoDlg::ID_ANGLE)->IsEnabled());
                  Control<wxRadioButton>(d, CPieceInfoDlg::ID_SPECIFY_ANGLE)->SetValue(true);
                  d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
                  EXPECT_TRUE(d->FindWindow(CPieceInfoDlg::ID_ANGLE)->IsEnabled());
                  TypeInto(d, CPieceInfoDlg::ID_ANGLE, "30");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    // On OK the piece takes the picked material, grain type 1 and the typed angle of 30.
    EXPECT_EQ(piece->GetMaterial(), "Lining");
    EXPECT_EQ(piece->GetGrainType(), 1);
    EXPECT_FLOAT_EQ(piece->GetGrainAngle(), 30.0f);
}

// A piece of an import keeps the material the import gave it, shown in the
// user's language: left as shown it stays, and joins no list; typed over, it
// takes what was typed.
TEST_F(PieceInfoDlgTest, AnImportsMaterialIsShownInTheUsersLanguageAndKeptWhenLeft)
{
    // The catalogue for the domain "vestra" holds the same text twice, once plain and once under
    // the gettext context "material". The dialog shows "Fabric", so it looks the material up with
    // that context.
    ScopedTranslations catalogue(wxS("vestra"), {{"面料", "Material"}, {"material\x04面料", "Fabric"}});
    ASSERT_TRUE(catalogue.Loaded());
    m_canvas->GetDM()->AddPiece(wxS("Front"));
    piece->SetName(wxS("Front"));
    piece->SetMaterial(CPiece::DxfMaterial());
    m_app->GetDBM()->MatNames = wxArrayString();
    m_app->GetDBM()->MatNames.Add(wxS("Cloth"));
    // Leaving the shown translation as it is and pressing OK ends as wxID_CANCEL. The piece keeps
    // the import's material and the default list stays "Cloth" alone.
    EXPECT_EQ(Edit([](CPieceInfoDlg* d) {
                  EXPECT_EQ(Text(d, CPieceInfoDlg::ID_MATERIAL), "Fabric");
                  EXPECT_TRUE(OkEnabled(d));
                  PressButton(d, wxID_OK);
              }),
              wxID_CANCEL);
    EXPECT_EQ(piece->GetMaterial(), CPiece::DxfMaterial());
    EXPECT_EQ(wxJoin(m_app->GetDBM()->MatNames, ';'), "Cloth");

    EXPECT_EQ(Edit([](CPieceInfoDlg* d) {
                  // Typed over, the material counts as a change. The dialog ends as OK, the piece
                  // takes "Lining", and the list gains it after "Cloth".
                  TypeInto(d, CPieceInfoDlg::ID_MATERIAL, "Lining");
                  PressButton(d, wxID_OK);
              }),
              wxID_OK);
    EXPECT_EQ(piece->GetMaterial(), "Lining");
    EXPECT_EQ(wxJoin(m_app->GetDBM()->MatNames, ';'), "Cloth;Lining");
}
