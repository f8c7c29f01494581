// The edge delta dialog driven by its buttons' events: stepping through the
// edges, the delta shown, and the marker's records after Add, Delete and
// Delete All.
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/textctrl.h>

#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "mark/canvas/PieceEdgeDeltaDlg.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "platform/SupportFiles.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/EventLoop.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/PolylineHelpers.h"
#include "tests/support/TempDir.h"

namespace {
using Record = std::tuple<std::string, std::string, int, float>;

// A hexagon of six frame edges, two points each.
void Hexagon(CPieceData& d, const char* file, const char* name)
{
    // Edge k runs from 60k to 60(k+1) degrees on a circle of radius 10. Edge 1, from 60 to 120
    // degrees, is the top edge at y = 10 sin 60, about 8.66, and edge 4 is the bottom one.
    d.SetFile(wxString::FromUTF8(file));
    d.SetSize(wxS("M"));
    d.SetName(wxString::FromUTF8(name));
    for (int k = 0; k < 6; ++k)
    {
        const double a = M_PI / 3 * k, b = M_PI / 3 * (k + 1);
        d.GetFrame()->Add(PolylineHelpers::Poly<float>(
            {{float(10 * std::cos(a)), float(10 * std::sin(a))}, {float(10 * std::cos(b)), float(10 * std::sin(b))}}));
    }
}

// The colour checks allow for shading near the edges of drawn lines.
bool Green(const std::array<int, 3>& c)
{
    return c[0] < 60 && c[1] > 200 && c[2] < 60;
}
bool Red(const std::array<int, 3>& c)
{
    return c[0] > 200 && c[1] < 60 && c[2] < 60;
}

class PieceEdgeDeltaDlgTest : public TempFolderTest
{
protected:
    PieceEdgeDeltaDlgTest()
    {
        // Both pieces share one file, so records tell them apart by name alone.
        Hexagon(m_front, "g.dgn", "Front");
        Hexagon(m_back, "g.dgn", "Back");
    }
    ~PieceEdgeDeltaDlgTest() override
    {
        if (m_dialog)
            m_dialog->Destroy();
    }

    // A dialog as the grid makes it, on the piece.
    CPieceEdgeDeltaDlg* Open(CPieceData* piece, COneMark* mark)
    {
        // Each Open makes a fresh dialog, so it starts again with no edge selected.
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = new CPieceEdgeDeltaDlg(nullptr, CPieceEdgeDeltaDlg::ID, wxS("Piece edge delta setup"),
                                          wxDefaultPosition, wxDefaultSize,
                                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
        m_dialog->SetPiece(piece, mark);
        return m_dialog;
    }
    CPieceEdgeDeltaDlg* Open() { return Open(&m_front, &m_mark); }

    void Press(int id) { PressButton(m_dialog, id); }
    wxString Box() const { return m_dialog->GetDeltaBox()->GetValue(); }
    // ChangeValue sets the text without sending a text event.
    void Type(const wxString& text) { m_dialog->GetDeltaBox()->ChangeValue(text); }

    // The marker's edge delta records, in the order they are stored.
    std::vector<Record> Records() const
    {
        std::vector<Record> all;
        const CPieceEdgeDeltaArray& deltas = m_mark.GetEdgeDeltas();
        for (size_t k = 0; k < deltas.GetCount(); ++k)
            all.emplace_back(std::string(deltas[k].file.utf8_str()), std::string(deltas[k].name.utf8_str()),
                             deltas[k].edge, deltas[k].delta);
        return all;
    }

    CMarkData m_task;
    // Declared after m_task, so the task exists when the marker is made on it.
    COneMark m_mark{&m_task};
    CPieceData m_front, m_back;
    CPieceEdgeDeltaDlg* m_dialog = nullptr;
};
} // namespace

TEST_F(PieceEdgeDeltaDlgTest, BackAndForwardStepRoundTheFrameEdgesAndShowTheirDeltas)
{
    Open();
    // No edge is selected at first, and the box shows 0.00.
    EXPECT_EQ(m_dialog->GetEdgeIndex(), -1);
    EXPECT_EQ(Box(), wxS("0.00"));
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), 0);
    EXPECT_EQ(Box(), wxS("0.00"));

    Open();
    // From no edge, Back goes to the last edge, 5. Forward then wraps from 5 to 0, and Back from 0
    // to 5.
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), 5);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), 0);
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), 5);

    // Without a piece the buttons do nothing.
    Open(nullptr, &m_mark);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), -1);
}

TEST_F(PieceEdgeDeltaDlgTest, AddStoresTheTypedDeltaOfTheCurrentEdgeOnly)
{
    Open();
    // Nothing selected yet: nothing stored.
    Type(wxS("2"));
    // With no edge selected, Add stores nothing.
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    EXPECT_TRUE(Records().empty());

    for (int k = 0; k < 3; ++k)
        Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    ASSERT_EQ(m_dialog->GetEdgeIndex(), 2);
    Type(wxS("1.5"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    // Edge 3 has no record and shows 0.00. Back on edge 2 shows the stored value with two
    // decimals.
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    EXPECT_EQ(Box(), wxS("0.00"));
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(Box(), wxS("1.50"));
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Front", 2, 1.5f}}));

    // An expression, and 0 on an edge without a record: a record of 0.
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Type(wxS("0"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Type(wxS("1+0.25"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Front", 2, 1.5f},
                                              {"g.dgn", "Front", 3, 0.0f},
                                              {"g.dgn", "Front", 4, 1.25f}}));

    // 0 on an edge with a record removes it; a new value replaces it.
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    Type(wxS("0"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Type(wxS("-0.5"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Front", 3, 0.0f}, {"g.dgn", "Front", 4, -0.5f}}));

    // Without a marker nothing is stored.
    Open(&m_front, nullptr);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Type(wxS("3"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    // The two records from before are all that are left.
    EXPECT_EQ(Records().size(), 2u);
}

TEST_F(PieceEdgeDeltaDlgTest, TheDeltaIsReadAndShownWithAPointWhateverTheLocale)
{
    CommaLocale comma;
    ASSERT_TRUE(comma.Active());
    Open();
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Type(wxS("2.75"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(Box(), wxS("2.75"));
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Front", 0, 2.75f}}));
}

TEST_F(PieceEdgeDeltaDlgTest, DeleteAndDeleteAllRemoveThisPiecesRecordsOnly)
{
    m_mark.SetPieceEdgeDelta(wxS("g.dgn"), wxS("Front"), 1, 1.0f);
    m_mark.SetPieceEdgeDelta(wxS("g.dgn"), wxS("Back"), 1, 2.0f);
    m_mark.SetPieceEdgeDelta(wxS("g.dgn"), wxS("Front"), 3, 3.0f);
    m_mark.SetPieceEdgeDelta(wxS("g.dgn"), wxS("Front"), 5, 5.0f);
    // An edge the piece no longer has.
    m_mark.SetPieceEdgeDelta(wxS("g.dgn"), wxS("Front"), 7, 7.0f);
    m_mark.SetPieceEdgeDelta(wxS("other.dgn"), wxS("Front"), 0, 4.0f);

    Open();
    // Nothing selected: Delete matches nothing.
    Press(CPieceEdgeDeltaDlg::ID_DELETE);
    EXPECT_EQ(Records().size(), 6u);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    EXPECT_EQ(Box(), wxS("1.00"));
    // Delete removes only Front's record on edge 1, and the box keeps showing 1.00.
    Press(CPieceEdgeDeltaDlg::ID_DELETE);
    EXPECT_EQ(Box(), wxS("1.00"));
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Back", 1, 2.0f},
                                              {"g.dgn", "Front", 3, 3.0f},
                                              {"g.dgn", "Front", 5, 5.0f},
                                              {"g.dgn", "Front", 7, 7.0f},
                                              {"other.dgn", "Front", 0, 4.0f}}));

    // Delete All removes Front's records on edges 3 and 5, those on the piece's own six edges.
    // Edge 7, Back and other.dgn keep theirs.
    Press(CPieceEdgeDeltaDlg::ID_DELETE_ALL);
    EXPECT_EQ(Box(), wxEmptyString);
    EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Back", 1, 2.0f},
                                              {"g.dgn", "Front", 7, 7.0f},
                                              {"other.dgn", "Front", 0, 4.0f}}));

    // Without a marker Delete All still empties the box.
    Open(&m_back, nullptr);
    Type(wxS("9"));
    Press(CPieceEdgeDeltaDlg::ID_DELETE_ALL);
    EXPECT_EQ(Box(), wxEmptyString);
    EXPECT_EQ(Records().size(), 3u);
}

TEST_F(PieceEdgeDeltaDlgTest, APieceWithoutFrameEdgesSelectsNoEdge)
{
    // A piece with no frame edges at all.
    CPieceData bare;
    bare.SetFile(wxS("g.dgn"));
    bare.SetName(wxS("Bare"));
    Open(&bare, &m_mark);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), -1);
    Press(CPieceEdgeDeltaDlg::ID_BACK);
    EXPECT_EQ(m_dialog->GetEdgeIndex(), -1);
    Type(wxS("1"));
    Press(CPieceEdgeDeltaDlg::ID_ADD);
    EXPECT_TRUE(Records().empty());
}

TEST_F(PieceEdgeDeltaDlgTest, QuitAndClosingEndWithCancelAndKeepTheChanges)
{
    for (bool close : {false, true})
    {
        Open();
        // The driver runs this while ShowModal is waiting. It adds 1 on edge 0, then leaves by
        // Close or by Quit.
        ModalDialogDriver user([close](wxDialog* d) {
            PressButton(d, CPieceEdgeDeltaDlg::ID_FORWARD);
            // The driver gets only a wxDialog, so the box is found by its id.
            static_cast<wxTextCtrl*>(d->FindWindow(CPieceEdgeDeltaDlg::ID_DELTA))->ChangeValue(wxS("1"));
            PressButton(d, CPieceEdgeDeltaDlg::ID_ADD);
            if (close)
                d->Close();
            else
                PressButton(d, CPieceEdgeDeltaDlg::ID_QUIT);
        });
        EXPECT_EQ(m_dialog->ShowModal(), wxID_CANCEL);
        // The Add made inside the modal run stays in the marker after Cancel.
        EXPECT_EQ(Records(), (std::vector<Record>{{"g.dgn", "Front", 0, 1.0f}}));
    }
}

TEST_F(PieceEdgeDeltaDlgTest, ThePictureDrawsTheOutlineInRedAndTheCurrentEdgeAgainInGreen)
{
    Open();
    m_dialog->SetSize(wxSize(400, 400));
    m_dialog->Show();
    m_dialog->Raise();
    wxWindow* preview = m_dialog->GetPreview();
    // Waits up to 5 seconds for the picture to be on screen, then half a second more for it to
    // paint.
    RunEventLoop(5, [&] { return preview->IsShownOnScreen(); });
    RunEventLoop(0.5);
    const wxSize size = preview->GetClientSize();
    const wxPoint at = preview->ClientToScreen(wxPoint(0, 0));
    // Repaints the picture and reads its pixels from the screen at its screen position, row by
    // row.
    auto shot = [&] {
        preview->Refresh(false);
        preview->Update();
        RunEventLoop(0.3);
        return ScreenPixels(at.x, at.y, size.x, size.y);
    };
    auto count = [](const std::vector<std::array<int, 3>>& pixels, bool (*colour)(const std::array<int, 3>&)) {
        int n = 0;
        for (const auto& c : pixels)
            n += colour(c) ? 1 : 0;
        return n;
    };

    std::vector<std::array<int, 3>> pixels = shot();
    ASSERT_EQ(pixels.size(), size_t(size.x) * size_t(size.y));
    EXPECT_GT(count(pixels, Red), 100);
    // With no edge selected, nothing is green.
    EXPECT_EQ(count(pixels, Green), 0);
    // The corners outside the 10 pixel margin stay black.
    EXPECT_EQ(pixels[0], (std::array<int, 3>{0, 0, 0}));

    // Edge 1 is the hexagon's horizontal edge at one end of the picture:
    // 3 green pixels deep in the middle column, nothing green elsewhere in
    // the other half.
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    Press(CPieceEdgeDeltaDlg::ID_FORWARD);
    pixels = shot();
    int deep = 0;
    // Checks every row of the middle column, at index y times width plus x.
    for (int y = 0; y < size.y; ++y)
        deep += Green(pixels[size_t(y) * size.x + size.x / 2]) ? 1 : 0;
    EXPECT_EQ(deep, 3);
    EXPECT_GT(count(pixels, Green), 50);
    EXPECT_GT(count(pixels, Red), 100);
}

TEST_F(PieceEdgeDeltaDlgTest, TheStepButtonsShowTheBuiltPictures)
{
    LinkBuiltPictures(dir);
    // Forget comes before Open, so Asked lists only the pictures this dialog asks for. It comes
    // again after, so the next test starts with none listed.
    CSupportFiles::Forget();
    Open();
    for (int id : {CPieceEdgeDeltaDlg::ID_BACK, CPieceEdgeDeltaDlg::ID_FORWARD})
    {
        auto* button = dynamic_cast<wxBitmapButton*>(m_dialog->FindWindow(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->GetBitmapLabel().IsOk()) << id;
    }
    const std::vector<std::string> asked = Utf8Names(CSupportFiles::Asked());
    EXPECT_EQ(Utf8Names(CSupportFiles::Missing()), std::vector<std::string>());
    CSupportFiles::Forget();
    // The two pictures, back then forward, are asked for, and none is missing.
    EXPECT_EQ(asked, (std::vector<std::string>{"XPM/back.xpm", "XPM/forward.xpm"}));
}
