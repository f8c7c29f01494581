// The piece grid of the marker panel, worked with the real pointer and
// keyboard: picking into hand, bands and double clicks handed to quick
// automatic marking, giving back, the headers, scrolling and the piece
// dialogs.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "garvel/marker/Contour.h"
#include "garvel/marker/PieceMarkInfo.h"
#include "garvel/marker/PieceNum.h"
#include "mark/app/MarkGrid.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/canvas/PieceEdgeDeltaDlg.h"
#include "mark/canvas/PieceNumEditDlg.h"
#include "tests/mark/app/MarkPanelFixture.h"
#include "tests/mark/output/XInput.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/Screenshot.h"
#include "tests/mark/app/Cloths.h"

namespace {

// A target as automatic marking is handed it.
struct Sent
{
    std::string name, size;
    bool mirrored;
    int count;
    bool operator==(const Sent& o) const
    {
        return name == o.name && size == o.size && mirrored == o.mirrored && count == o.count;
    }
};

std::ostream& operator<<(std::ostream& os, const Sent& s)
{
    return os << "{" << s.name << " " << s.size << (s.mirrored ? " mirrored " : " ") << s.count << "}";
}

std::string Utf8(const wxString& s)
{
    return std::string(s.utf8_str());
}

class MarkGridTest : public MarkPanelTest
{
protected:
    // A garment whose pieces each have the sizes given; mirrored names the
    // pieces cut as a pair too.
    wxString SaveShirt(const std::string& name, const std::vector<std::string>& sizes,
                       const std::vector<std::string>& pieces, const std::vector<std::string>& mirrored)
    {
        const wxString path = dir.WxFile(name);
        CGarment g;
        GarmentPieces::Build(g, sizes, pieces);
        for (const std::string& size : sizes)
        {
            for (const std::string& piece : pieces)
            {
                CPiece* p = g.GetActionList()->GetDM(wxString::FromUTF8(size))->GetPiece(wxString::FromUTF8(piece));
                p->SetMaterial(wxString::FromUTF8(Shell));
                for (const std::string& m : mirrored)
                    if (m == piece)
                        p->MakeMirrorPiece(true);
            }
        }
        g.SetFile(path);
        EXPECT_TRUE(g.Save(true, false));
        return path;
    }

    // Zuro on a project of the shirt (Front cut as a pair, Back and Collar
    // single) with M once and L twice; the grid's columns are Collar, Back,
    // Front (by area), its rows M and L.
    CMarkGrid* OpenShirt()
    {
        m_shirt = SaveShirt("shirt.zid", {"M", "L"}, {"Front", "Back", "Collar"}, {"Front"});
        const wxString project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
            Plan(p, p.GetMarkData(), m_shirt, {{"M", 1}, {"L", 2}});
        });
        return OpenGrid(project);
    }

    CMarkGrid* OpenGrid(const wxString& project)
    {
        m_panel = Open(project);
        if (!m_panel)
            return nullptr;
        m_grid = m_panel->GetMarkGrid();
        m_panel->GetMarkWnd()->SetNestWatcher([this](const CPieceNumArray& list, int mode, int minutes) {
            EXPECT_EQ(mode, 1);
            EXPECT_EQ(minutes, 0);
            std::vector<Sent> run;
            for (size_t k = 0; k < list.GetCount(); ++k)
            {
                run.push_back({Utf8(list[k].name), Utf8(list[k].size), list[k].mirrored, list[k].count});
                m_markedWhileRunning.push_back(list[k].piece ? list[k].piece->GetMarked() : -1);
            }
            m_runs.push_back(run);
        });
        // Bound handlers run before the grid's own, in the same dispatch.
        auto count = [this](wxEventType type) {
            return [this, type](wxMouseEvent& e) {
                ++m_handled[type];
                e.Skip();
            };
        };
        m_grid->Bind(wxEVT_LEFT_UP, count(wxEVT_LEFT_UP));
        m_grid->Bind(wxEVT_LEFT_DCLICK, count(wxEVT_LEFT_DCLICK));
        m_grid->Bind(wxEVT_RIGHT_DOWN, count(wxEVT_RIGHT_DOWN));
        m_grid->Bind(wxEVT_MOUSEWHEEL, count(wxEVT_MOUSEWHEEL));
        Run(5, [this] { return m_grid->IsEnabled() && m_grid->IsShownOnScreen(); });
        EXPECT_TRUE(m_grid->IsEnabled());
        return m_grid;
    }

    CPieceData* Piece(const char* name, const char* size, bool mirrored)
    {
        return Task()->GetPiece(m_shirt, wxString::FromUTF8(name),
                                wxString::FromUTF8(size) + wxString::FromUTF8("顺"), mirrored);
    }

    int Column(const char* name) const
    {
        for (int c = 0; c < m_grid->GetColumnCount(); ++c)
            if (m_grid->GetColumn(c)->GetName().AfterFirst('\n') == wxString::FromUTF8(name))
                return c;
        ADD_FAILURE() << "no column " << name;
        return 0;
    }

    // The middle of a cell half (no scrolling).
    static wxPoint Half(int row, int column, bool right)
    {
        return wxPoint(70 + 60 * column + (right ? 45 : 15), 60 + 20 * row + 10);
    }
    static wxPoint RowHeader(int row) { return wxPoint(35, 60 + 20 * row + 10); }
    static wxPoint ColumnHeader(int column) { return wxPoint(70 + 60 * column + 30, 30); }

    wxPoint Screen(const wxPoint& client) const { return m_grid->ClientToScreen(client); }

    // Waits until the grid has handled one more event of the type.
    void Await(wxEventType type, int before)
    {
        Run(5, [&] { return m_handled[type] > before; });
        EXPECT_GT(m_handled[type], before) << "the grid never saw the event";
        Run(0.05);
    }

    // Press at one point and release at another, the pointer moving
    // between; with control held down when asked.
    void Drag(const wxPoint& from, const wxPoint& to, bool control = false)
    {
        const int ups = m_handled[wxEVT_LEFT_UP];
        const wxPoint a = Screen(from), b = Screen(to);
        m_input.MoveTo(a.x, a.y);
        Run(0.05);
        if (control)
            m_input.Key(XK_Control_L, true);
        m_input.Button(1, true);
        if (b != a)
        {
            Run(0.05);
            m_input.MoveTo(b.x, b.y);
            Run(0.05);
        }
        m_input.Button(1, false);
        Await(wxEVT_LEFT_UP, ups);
        if (control)
            m_input.Key(XK_Control_L, false);
        // Two clicks at one spot would make a double click.
        Run(0.6);
    }
    void LeftClick(const wxPoint& at, bool control = false) { Drag(at, at, control); }

    void RightClick(const wxPoint& at)
    {
        const int downs = m_handled[wxEVT_RIGHT_DOWN];
        const wxPoint a = Screen(at);
        m_input.MoveTo(a.x, a.y);
        Run(0.05);
        m_input.Button(3, true);
        m_input.Button(3, false);
        Await(wxEVT_RIGHT_DOWN, downs);
    }

    // Both clicks in one batch, so that a busy machine cannot split them.
    void DoubleClick(const wxPoint& at)
    {
        const int before = m_handled[wxEVT_LEFT_DCLICK];
        const wxPoint a = Screen(at);
        m_input.MoveTo(a.x, a.y);
        Run(0.05);
        for (int i = 0; i < 2; ++i)
        {
            m_input.Button(1, true);
            m_input.Button(1, false);
        }
        Await(wxEVT_LEFT_DCLICK, before);
        Run(0.6);
    }

    void Wheel(const wxPoint& at, bool down)
    {
        const int before = m_handled[wxEVT_MOUSEWHEEL];
        const wxPoint a = Screen(at);
        m_input.MoveTo(a.x, a.y);
        Run(0.05);
        m_input.Button(down ? 5 : 4, true);
        m_input.Button(down ? 5 : 4, false);
        Await(wxEVT_MOUSEWHEEL, before);
    }

    CCurMarkPieces* Hand() { return Task()->GetCurPieces(); }

    XInput m_input;
    wxString m_shirt;
    CMarkPanel* m_panel = nullptr;
    CMarkGrid* m_grid = nullptr;
    std::map<wxEventType, int> m_handled;
    std::vector<std::vector<Sent>> m_runs;
    std::vector<int> m_markedWhileRunning;
    // No Layrun is set up: each run ends with "Not found Layrun.exe file!".
    MessageBoxRecorder m_boxes;
};
} // namespace

TEST_F(MarkGridTest, AClickTakesOneInstanceIntoHandAndTheRightButtonGivesItBack)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(m_input.IsOpen());
    const int front = Column("Front");
    CPieceData* frontM = Piece("Front", "M", false);
    ASSERT_NE(frontM, nullptr);
    EXPECT_EQ(grid->GetHalfText(0, front, false), "1");

    // Three pixels straight to the right is still a click.
    const wxPoint at = Half(0, front, false);
    Drag(at, at + wxPoint(3, 0));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    const CURMARKPIECE& hand = (*Hand())[0];
    EXPECT_EQ(hand.piece, frontM);
    EXPECT_EQ(hand.name, wxS("Front"));
    EXPECT_EQ(hand.file, m_shirt);
    EXPECT_FALSE(hand.mirrored);
    EXPECT_EQ(hand.index, -1);
    EXPECT_FALSE(hand.method.waiting);
    EXPECT_EQ(hand.method.contourId, 0);
    EXPECT_EQ(hand.method.flags, 0);
    EXPECT_EQ(hand.method.x, 0);
    EXPECT_EQ(hand.method.y, 0);
    EXPECT_TRUE(hand.method.label.empty());
    EXPECT_EQ(frontM->GetMarked(), 1);
    EXPECT_EQ(grid->GetHalfText(0, front, false), "0");
    EXPECT_EQ(grid->GetSelectedRow(), 0);
    EXPECT_EQ(grid->GetSelectedColumn(), front);
    EXPECT_TRUE(grid->IsLeftSelected());
    SaveScreenshot(grid, "zuro-piece-grid.png");

    RightClick(Half(1, front, false));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(frontM->GetMarked(), 0);
    EXPECT_EQ(grid->GetHalfText(0, front, false), "1");

    // Three to the right and one down is a band: nothing comes into hand,
    // what the band touched goes to automatic marking.
    Drag(at, at + wxPoint(3, 1));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0], (std::vector<Sent>{{"Front", "M顺", false, 1}}));

    // Over a column header the tip names its piece; over a row header none.
    const wxPoint header = Screen(ColumnHeader(front));
    m_input.MoveTo(header.x, header.y);
    Run(5, [&] { return grid->GetTipText() == wxS("Front"); });
    EXPECT_EQ(grid->GetTipText(), wxS("Front"));
    const wxPoint size = Screen(RowHeader(0));
    m_input.MoveTo(size.x, size.y);
    Run(5, [&] { return grid->GetTipText().empty(); });
    EXPECT_EQ(grid->GetTipText(), wxS(""));
}

TEST_F(MarkGridTest, ControlTakesOneMoreAndAHalfWithoutAPieceClearsTheSelection)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    const int front = Column("Front"), back = Column("Back");
    CPieceData* frontM = Piece("Front", "M", true);
    ASSERT_NE(frontM, nullptr);
    frontM->SetMarked(frontM->GetTotal());
    grid->DrawGrid(nullptr);
    EXPECT_EQ(grid->GetHalfText(0, front, true), "0");

    // Nothing left: the half is selected and nothing taken.
    LeftClick(Half(0, front, true));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(grid->GetSelectedRow(), 0);
    EXPECT_EQ(grid->GetSelectedColumn(), front);
    EXPECT_FALSE(grid->IsLeftSelected());
    EXPECT_EQ(frontM->GetMarked(), 1);

    // With control one more comes all the same.
    LeftClick(Half(0, front, true), true);
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_TRUE((*Hand())[0].mirrored);
    EXPECT_EQ(frontM->GetMarked(), 2);
    EXPECT_EQ(grid->GetHalfText(0, front, true), "-1");

    // While a piece is in hand the left button does nothing.
    CPieceData* backL = Piece("Back", "L", false);
    LeftClick(Half(1, back, false));
    Drag(Half(1, back, false), Half(1, front, true));
    DoubleClick(RowHeader(1));
    EXPECT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ((*Hand())[0].piece, frontM);
    EXPECT_EQ(backL->GetMarked(), 0);
    EXPECT_TRUE(m_runs.empty());
    EXPECT_EQ(grid->GetSelectedColumn(), front);

    RightClick(Half(0, front, true));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(frontM->GetMarked(), 1);

    // Back is cut single: its right half is blank.
    EXPECT_EQ(grid->GetHalfText(1, back, true), "");
    LeftClick(Half(1, back, true));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(grid->GetSelectedRow(), -1);
    EXPECT_EQ(grid->GetSelectedColumn(), -1);
}

TEST_F(MarkGridTest, ParkedInstancesShowAsPlacedAndComeBackToTheirOwnCount)
{
    // Front in L: three sets, one instance placed and one parked.
    m_shirt = SaveShirt("shirt.zid", {"M", "L"}, {"Front", "Back", "Collar"}, {"Front"});
    const wxString project = MakeProject("shirt.tmk", [&](CMarkDataManage& p) {
        CMarkData* task = p.GetMarkData();
        Plan(p, task, m_shirt, {{"M", 1}, {"L", 3}});
        COneMark* mark = task->GetMark(wxString::FromUTF8(Shell));
        PlaceEndingAt(task, mark, "Front", "L", 30);
        PlaceEndingAt(task, mark, "Front", "L", 300);
        PIECEMARKINFO* placed = mark->GetMarkInfo(0);
        ASSERT_NE(placed, nullptr);
        ASSERT_EQ(placed->methods.GetCount(), 2u);
        placed->methods[1].waiting = true;
    });
    CMarkGrid* grid = OpenGrid(project);
    ASSERT_NE(grid, nullptr);
    const int front = Column("Front");
    CPieceData* frontL = Piece("Front", "L", false);
    ASSERT_NE(frontL, nullptr);
    EXPECT_EQ(frontL->GetMarked(), 1);
    EXPECT_EQ(frontL->GetWillMarked(), 1);
    EXPECT_EQ(grid->GetHalfText(1, front, false), "1");

    // The band hands on the total less the marked: the parked one is not
    // taken off. Automatic marking counts again afterwards.
    Drag(Half(1, front, false) - wxPoint(5, 5), Half(1, front, false) + wxPoint(5, 0));
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0], (std::vector<Sent>{{"Front", "L顺", false, 2}}));
    EXPECT_EQ(m_markedWhileRunning, std::vector<int>{3});
    EXPECT_EQ(frontL->GetMarked(), 1);

    // The parked instance picked up and given back: it leaves the marker
    // and its will-marked count goes down.
    COneMark* mark = Task()->GetCurMark();
    CURMARKPIECE parked;
    static_cast<ONEPIECE&>(parked) = Task()->GetPieceInfo(frontL);
    parked.method = mark->GetMarkInfo(0)->methods[1];
    parked.index = 1;
    CCurMarkPieces hand;
    hand.Add(parked);
    Task()->SetCurPieces(hand);
    RightClick(Half(0, front, false));
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(frontL->GetWillMarked(), 0);
    EXPECT_EQ(frontL->GetMarked(), 1);
    ASSERT_EQ(mark->GetMarkInfoCount(), 1);
    EXPECT_EQ(mark->GetMarkInfo(0)->methods.GetCount(), 1u);
    EXPECT_TRUE(mark->CanUndo());
}

TEST_F(MarkGridTest, BandsAndHeaderDoubleClicksHandWhatRemainsToAutomaticMarking)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    const int front = Column("Front");
    CPieceData* right = Piece("Front", "L", true);
    right->SetMarked(1);
    grid->DrawGrid(nullptr);

    // Both halves: the left before the right.
    Drag(Half(1, front, false) - wxPoint(10, 0), Half(1, front, true) + wxPoint(10, 0));
    ASSERT_EQ(m_runs.size(), 1u);
    EXPECT_EQ(m_runs[0], (std::vector<Sent>{{"Front", "L顺", false, 2}, {"Front", "L顺", true, 1}}));
    // The stand-in marking placed nothing: the counts are the marker's.
    EXPECT_EQ(right->GetMarked(), 0);

    // A row header: one of each half with something left, column by column.
    DoubleClick(RowHeader(0));
    ASSERT_EQ(m_runs.size(), 2u);
    EXPECT_EQ(m_runs[1], (std::vector<Sent>{{"Collar", "M顺", false, 1},
                                            {"Back", "M顺", false, 1},
                                            {"Front", "M顺", false, 1},
                                            {"Front", "M顺", true, 1}}));
    // A column header: the same down the sizes.
    DoubleClick(ColumnHeader(front));
    ASSERT_EQ(m_runs.size(), 3u);
    EXPECT_EQ(m_runs[2], (std::vector<Sent>{{"Front", "M顺", false, 1},
                                            {"Front", "M顺", true, 1},
                                            {"Front", "L顺", false, 1},
                                            {"Front", "L顺", true, 1}}));

    // Nothing left in the row: no marking starts.
    for (const char* name : {"Front", "Back", "Collar"})
        for (bool mirrored : {false, true})
            if (CPieceData* p = Piece(name, "M", mirrored))
                p->SetMarked(p->GetTotal());
    DoubleClick(RowHeader(0));
    EXPECT_EQ(m_runs.size(), 3u);
}

TEST_F(MarkGridTest, HeadersShowSetsSizesAndTheMarkerAndColumnsGoByArea)
{
    // Three garments of the same shapes: the first has a larger piece.
    const wxString a = SaveShirt("a.zid", {"M", "L"}, {"Front", "Back"}, {});
    const wxString b = SaveShirt("b.zid", {"M", "L"}, {"Front"}, {});
    const wxString c = SaveShirt("c.zid", {"M", "L"}, {"Front"}, {});
    const wxString project = MakeProject("three.tmk", [&](CMarkDataManage& p) {
        CMarkData* task = p.GetMarkData();
        CPieceDataManage pieces;
        for (const wxString& g : {a, b, c})
            EXPECT_TRUE(p.LoadMarkPiece(g, pieces, true));
        auto row = [&](const wxString& file, const char* size, int sets) {
            MARKTABLE r;
            r.file = file;
            r.size = wxString::FromUTF8(size);
            r.sets = sets;
            task->AddTable(r);
        };
        row(a, "M顺", 1);
        row(a, "L顺", 1);
        row(b, "M顺", 2);
        row(c, "L顺", 1);
        task->RefleshPieceData(&p, false);
        task->DistributeMark(task->AddMark(wxString::FromUTF8(Shell)));
        task->AddMark(wxS("Empty"));
    });
    CMarkGrid* grid = OpenGrid(project);
    ASSERT_NE(grid, nullptr);
    std::vector<std::string> columns;
    for (int k = 0; k < grid->GetColumnCount(); ++k)
        columns.push_back(Utf8(grid->GetColumn(k)->GetName().AfterLast('/')));
    EXPECT_EQ(columns, (std::vector<std::string>{"a.zid\nBack", "a.zid\nFront", "b.zid\nFront", "c.zid\nFront"}));
    ASSERT_EQ(grid->GetRowCount(), 2);
    EXPECT_EQ(Utf8(grid->GetRowHeaderText(0)), "[1,2,0] M顺");
    EXPECT_EQ(Utf8(grid->GetRowHeaderText(1)), "[1,0] L顺");
    EXPECT_EQ(Utf8(grid->GetCornerText()), Shell);
    // c has no M, b no L.
    EXPECT_EQ(grid->GetHalfText(0, 3, false), "");
    EXPECT_EQ(grid->GetHalfText(1, 2, false), "");
    EXPECT_EQ(grid->GetHalfText(0, 2, false), "2");

    Choose(m_panel->GetTableList(), "Empty");
    EXPECT_EQ(grid->GetColumnCount(), 0);
    EXPECT_EQ(grid->GetRowCount(), 0);
    EXPECT_EQ(grid->GetCornerText(), wxS("Empty"));
}

TEST_F(MarkGridTest, TheWheelScrollsByTheNearerEdgeAndAResizeGoesBackToTheStart)
{
    std::vector<std::string> sizes, pieces;
    for (int k = 0; k < 24; ++k)
    {
        if (k < 12)
            sizes.push_back("S" + std::to_string(k));
        pieces.push_back("P" + std::to_string(k));
    }
    m_shirt = SaveShirt("wide.zid", sizes, pieces, {});
    const wxString project = MakeProject("wide.tmk", [&](CMarkDataManage& p) {
        std::vector<std::pair<std::string, int>> sets;
        for (const std::string& s : sizes)
            sets.emplace_back(s, 1);
        Plan(p, p.GetMarkData(), m_shirt, sets);
    });
    CMarkGrid* grid = OpenGrid(project);
    ASSERT_NE(grid, nullptr);
    const wxSize client = grid->GetClientSize();
    ASSERT_LT((client.x - 70) / 60, 24) << "the grid shows every column: " << client.x << "x" << client.y;
    ASSERT_LT((client.y - 60) / 20, 12) << "the grid shows every row";

    // Nearer the bottom edge than the right one: columns. So near the
    // edges the turns go to the scroll bars laid over the grid.
    Wheel(wxPoint(client.x / 2, client.y - 3), true);
    EXPECT_EQ(grid->GetScrollPosition(true), 1);
    EXPECT_EQ(grid->GetScrollPosition(false), 0);
    // Nearer the right edge: rows.
    Wheel(wxPoint(client.x - 3, client.y / 2), true);
    Wheel(wxPoint(client.x - 3, client.y / 2), true);
    EXPECT_EQ(grid->GetScrollPosition(true), 1);
    EXPECT_EQ(grid->GetScrollPosition(false), 2);
    Wheel(wxPoint(client.x - 3, client.y / 2), false);
    EXPECT_EQ(grid->GetScrollPosition(false), 1);
    // Over the cells, away from the bars.
    Wheel(wxPoint(client.x / 2, client.y - 25), true);
    Wheel(wxPoint(client.x - 40, client.y / 2), true);
    EXPECT_EQ(grid->GetScrollPosition(true), 2);
    EXPECT_EQ(grid->GetScrollPosition(false), 2);

    // The cell under the first visible column and row is now (2, 2).
    LeftClick(Half(0, 0, false));
    EXPECT_EQ(grid->GetSelectedRow(), 2);
    EXPECT_EQ(grid->GetSelectedColumn(), 2);
    Task()->NullCurPieces();

    m_frame->SetSize(m_frame->GetSize() + wxSize(40, 40));
    Run(5, [&] { return grid->GetScrollPosition(true) == 0 && grid->GetScrollPosition(false) == 0; });
    EXPECT_EQ(grid->GetScrollPosition(true), 0);
    EXPECT_EQ(grid->GetScrollPosition(false), 0);
}

TEST_F(MarkGridTest, RepeatingTheLastPickTakesTheNextInstanceOfTheSameHalf)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    CPieceData* frontL = Piece("Front", "L", false);
    grid->RepeatLastPick();
    EXPECT_EQ(Hand()->GetCount(), 0u);
    EXPECT_EQ(frontL->GetMarked(), 0);

    LeftClick(Half(1, Column("Front"), false));
    ASSERT_EQ(Hand()->GetCount(), 1u);
    // The canvas drops it and asks for the next.
    Task()->NullCurPieces();
    grid->RepeatLastPick();
    ASSERT_EQ(Hand()->GetCount(), 1u);
    EXPECT_EQ((*Hand())[0].piece, frontL);
    EXPECT_EQ(frontL->GetMarked(), 2);
    EXPECT_EQ(grid->GetHalfText(1, Column("Front"), false), "0");

    // Pressed elsewhere since, on Back while holding Front or by a band
    // over Collar once Front is given back: the repeat is still the click
    // on Front, not a band from there to it.
    const wxPoint frontHalf = Half(1, Column("Front"), false), backHalf = Half(0, Column("Back"), false),
                  collarHalf = Half(0, Column("Collar"), false);
    const std::vector<std::pair<const char*, std::function<void()>>> since = {
        {"a click on Back while holding",
         [&] {
             LeftClick(backHalf);
             RightClick(frontHalf);
         }},
        {"a band over Collar",
         [&] {
             RightClick(frontHalf);
             Drag(collarHalf - wxPoint(5, 5), collarHalf);
         }},
    };
    for (const auto& [what, press] : since)
    {
        SCOPED_TRACE(what);
        Task()->NullCurPieces();
        frontL->SetMarked(0);
        LeftClick(frontHalf);
        ASSERT_EQ(Hand()->GetCount(), 1u);
        press();
        ASSERT_EQ(Hand()->GetCount(), 0u);
        ASSERT_EQ(frontL->GetMarked(), 0);
        const size_t runs = m_runs.size();
        grid->RepeatLastPick();
        EXPECT_EQ(m_runs.size(), runs);
        ASSERT_EQ(Hand()->GetCount(), 1u);
        EXPECT_EQ((*Hand())[0].piece, frontL);
        EXPECT_EQ(frontL->GetMarked(), 1);
    }
    EXPECT_EQ(m_runs.size(), 1u);
}

TEST_F(MarkGridTest, TheRightButtonOpensThePieceDialogsAndOkSetsTheCounts)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    const int front = Column("Front");

    // A column header: the edge deltas of its preview, and no cell.
    {
        DialogAnswers<CPieceEdgeDeltaDlg> deltas({[&](CPieceEdgeDeltaDlg* d) {
            EXPECT_EQ(d->GetId(), 10432);
            EXPECT_EQ(d->GetTitle(), wxS("Piece edge delta setup"));
            ASSERT_NE(d->GetPiece(), nullptr);
            EXPECT_EQ(d->GetPiece()->GetName(), wxS("Front"));
            d->EndModal(wxID_CANCEL);
        }});
        DialogAnswers<CPieceNumEditDlg> none({});
        RightClick(ColumnHeader(front));
        Run(5, [&] { return deltas.AllAnswered(); });
        EXPECT_EQ(deltas.Shown(), 1);
        EXPECT_EQ(none.Shown(), 0);
    }

    // The header's last pixel row is also the first row's top: both
    // dialogs, the second for the cell below.
    {
        DialogAnswers<CPieceEdgeDeltaDlg> deltas({[](CPieceEdgeDeltaDlg* d) { d->EndModal(wxID_CANCEL); }});
        DialogAnswers<CPieceNumEditDlg> cell({[](CPieceNumEditDlg* d) {
            EXPECT_EQ(Utf8(d->m_size->GetLabel()), "M顺");
            d->EndModal(wxID_CANCEL);
        }});
        RightClick(wxPoint(ColumnHeader(front).x, 60));
        Run(5, [&] { return cell.AllAnswered(); });
        EXPECT_EQ(deltas.Shown(), 1);
        EXPECT_EQ(cell.Shown(), 1);
    }
    EXPECT_EQ(Piece("Front", "M", false)->GetTotal(), 1);

    // A cell: the counts of the piece in its size, then 4 and 2 in every
    // size.
    DialogAnswers<CPieceNumEditDlg> counts({[&](CPieceNumEditDlg* d) {
        EXPECT_EQ(d->GetId(), 10493);
        EXPECT_EQ(d->m_garment->GetLabel(), wxS("shirt"));
        EXPECT_EQ(d->m_pieceName->GetLabel(), wxS("Front"));
        EXPECT_EQ(Utf8(d->m_material->GetLabel()), Shell);
        EXPECT_EQ(Utf8(d->m_size->GetLabel()), "M顺");
        EXPECT_EQ(d->m_leftPiece->GetLabel(), wxS("1"));
        EXPECT_EQ(d->m_rightPiece->GetLabel(), wxS("1"));
        EXPECT_EQ(d->m_leftSpin->GetValue(), 1);
        EXPECT_EQ(d->m_rightSpin->GetValue(), 1);
        d->m_leftSpin->SetValue(4);
        d->m_rightSpin->SetValue(2);
        Click(d->m_allSizes);
        Run(3, [&] { return d->m_allSizes->GetValue(); });
        EXPECT_TRUE(d->m_allSizes->GetValue());
        ClickToEnd(d->FindWindow(wxID_OK));
    }});
    RightClick(Half(0, front, false));
    Run(5, [&] { return Piece("Front", "L", true)->GetTotal() == 2; });
    EXPECT_EQ(counts.Shown(), 1);
    COneMark* mark = Task()->GetCurMark();
    for (const char* size : {"M", "L"})
    {
        for (bool mirrored : {false, true})
        {
            CPieceData* p = Piece("Front", size, mirrored);
            ASSERT_NE(p, nullptr);
            const int want = mirrored ? 2 : 4;
            EXPECT_EQ(p->GetTotal(), want) << size << mirrored;
            const ONEPIECE id = Task()->GetPieceInfo(p);
            int target = -1;
            for (int t = 0; t < mark->GetPiecesNum(); ++t)
                if (*mark->GetPieceInfo(t) == id)
                    target = mark->GetPieceInfo(t)->count;
            EXPECT_EQ(target, want) << size << mirrored;
        }
    }
    // Other pieces keep theirs.
    EXPECT_EQ(Piece("Back", "L", false)->GetTotal(), 2);
    EXPECT_EQ(grid->GetHalfText(1, front, true), "2");
}

TEST_F(MarkGridTest, TheCountDialogListsTheClickedSizeAndPieceAndSkipsPiecesWithoutATarget)
{
    ASSERT_NE(OpenShirt(), nullptr);
    COneMark* mark = Task()->GetCurMark();
    auto target = [&](CPieceData* p) -> PIECENUM* {
        const ONEPIECE id = Task()->GetPieceInfo(p);
        for (int t = 0; t < mark->GetPiecesNum(); ++t)
            if (*mark->GetPieceInfo(t) == id)
                return mark->GetPieceInfo(t);
        return nullptr;
    };
    // Left and right totals of a piece in a size, and its target counts.
    auto counts = [&](const char* name, const char* size) {
        std::vector<int> out;
        for (bool mirrored : {false, true})
        {
            CPieceData* p = Piece(name, size, mirrored);
            out.push_back(p ? p->GetTotal() : -1);
            PIECENUM* t = p ? target(p) : nullptr;
            out.push_back(t ? t->count : -1);
        }
        return out;
    };

    // Without a mirrored twin the right count is 0; Cancel changes nothing.
    {
        DialogAnswers<CPieceNumEditDlg> cancel({[&](CPieceNumEditDlg* d) {
            EXPECT_EQ(d->GetTitle(), wxS("Piece properties"));
            EXPECT_EQ(d->m_pieceName->GetLabel(), wxS("Collar"));
            EXPECT_EQ(d->m_leftPiece->GetLabel(), wxS("2"));
            EXPECT_EQ(d->m_rightPiece->GetLabel(), wxS("0"));
            EXPECT_EQ(d->m_rightSpin->GetValue(), 0);
            EXPECT_EQ(d->m_leftSpin->GetMin(), 0);
            EXPECT_EQ(d->m_leftSpin->GetMax(), 1000);
            EXPECT_EQ(d->m_rightSpin->GetMax(), 1000);
            d->m_leftSpin->SetValue(9);
            d->m_allSizes->SetValue(true);
            ClickToEnd(d->FindWindow(wxID_CANCEL));
        }});
        RightClick(Half(1, Column("Collar"), false));
        Run(5, [&] { return cancel.AllAnswered(); });
        EXPECT_EQ(cancel.Shown(), 1);
        EXPECT_EQ(counts("Collar", "L"), (std::vector<int>{2, 2, -1, -1}));
        EXPECT_EQ(counts("Collar", "M"), (std::vector<int>{1, 1, -1, -1}));
    }

    // Both boxes: the clicked piece in every size and every piece in the
    // clicked size, not every piece in every size.
    {
        DialogAnswers<CPieceNumEditDlg> both({[&](CPieceNumEditDlg* d) {
            EXPECT_EQ(d->m_pieceName->GetLabel(), wxS("Back"));
            d->m_leftSpin->SetValue(3);
            d->m_rightSpin->SetValue(2);
            d->m_allSizes->SetValue(true);
            d->m_allPieces->SetValue(true);
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        RightClick(Half(1, Column("Back"), false));
        Run(5, [&] { return both.AllAnswered(); });
        Run(0.2);
        EXPECT_EQ(counts("Back", "L"), (std::vector<int>{3, 3, -1, -1}));
        EXPECT_EQ(counts("Back", "M"), (std::vector<int>{3, 3, -1, -1}));
        EXPECT_EQ(counts("Collar", "L"), (std::vector<int>{3, 3, -1, -1}));
        EXPECT_EQ(counts("Front", "L"), (std::vector<int>{3, 3, 2, 2}));
        EXPECT_EQ(counts("Collar", "M"), (std::vector<int>{1, 1, -1, -1}));
        EXPECT_EQ(counts("Front", "M"), (std::vector<int>{1, 1, 1, 1}));
        EXPECT_EQ(m_grid->GetHalfText(1, Column("Front"), true), "2");
    }

    // OK without changes writes the shown counts back to the targets; a
    // listed piece whose target the marker lacks keeps its total.
    target(Piece("Front", "M", false))->count = 7;
    target(Piece("Front", "M", true))->name = wxS("Gone");
    {
        DialogAnswers<CPieceNumEditDlg> back({[&](CPieceNumEditDlg* d) {
            EXPECT_EQ(d->m_leftSpin->GetValue(), 1);
            d->m_rightSpin->SetValue(5);
            ClickToEnd(d->FindWindow(wxID_OK));
        }});
        RightClick(Half(0, Column("Front"), true));
        Run(5, [&] { return back.AllAnswered(); });
        Run(0.2);
        EXPECT_EQ(counts("Front", "M"), (std::vector<int>{1, 1, 1, -1}));
    }
}

TEST_F(MarkGridTest, EdgeDeltasSetOnAColumnHeadingGrowTheCollisionContourAndAreSaved)
{
    ASSERT_NE(OpenShirt(), nullptr);
    const int front = Column("Front");
    COneMark* mark = Task()->GetCurMark();
    mark->SetPieceEdgeDelta(m_shirt, wxS("Back"), 0, 0.75f);
    int edges = 0;
    DialogAnswers<CPieceEdgeDeltaDlg> deltas({[&](CPieceEdgeDeltaDlg* d) {
        edges = int(d->GetPiece()->GetFrame()->GetCount());
        for (int k = 0; k < 3; ++k)
            PressButton(d, CPieceEdgeDeltaDlg::ID_FORWARD);
        d->GetDeltaBox()->ChangeValue(wxS("1.5"));
        PressButton(d, CPieceEdgeDeltaDlg::ID_ADD);
        PressButton(d, CPieceEdgeDeltaDlg::ID_FORWARD);
        d->GetDeltaBox()->ChangeValue(wxS("0.5"));
        PressButton(d, CPieceEdgeDeltaDlg::ID_ADD);
        PressButton(d, CPieceEdgeDeltaDlg::ID_BACK);
        EXPECT_EQ(d->GetDeltaBox()->GetValue(), wxS("1.50"));
        PressButton(d, CPieceEdgeDeltaDlg::ID_QUIT);
    }});
    RightClick(ColumnHeader(front));
    Run(5, [&] { return deltas.AllAnswered(); });
    ASSERT_GE(edges, 4);

    // The collision contour the marker builds for the piece afterwards
    // stands out 1.5 beyond edge 2 and 0.5 beyond edge 3, two sides of the
    // rectangle.
    CPieceData* preview = Task()->GetPreviewPiece(m_shirt, wxS("Front"));
    ASSERT_NE(preview, nullptr);
    auto extent = [&](bool withDeltas) {
        const CContour c = mark->GetPieceContour(preview, 1, withDeltas);
        float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
        for (const _PointF& v : c.vertices)
        {
            x1 = std::min(x1, v.x), y1 = std::min(y1, v.y);
            x2 = std::max(x2, v.x), y2 = std::max(y2, v.y);
        }
        return std::make_pair(x2 - x1, y2 - y1);
    };
    const auto plain = extent(false), grown = extent(true);
    std::vector<float> growth{grown.first - plain.first, grown.second - plain.second};
    std::sort(growth.begin(), growth.end());
    EXPECT_NEAR(growth[0], 0.5f, 1e-3);
    EXPECT_NEAR(growth[1], 1.5f, 1e-3);

    ASSERT_TRUE(m_app->SaveMarkFile());
    CMarkDataManage check;
    ASSERT_TRUE(check.Load(Project().GetFile()));
    CMarkData* task = check.GetMarkData();
    ASSERT_NE(task, nullptr);
    ASSERT_GE(task->GetMarkCount(), 1);
    std::vector<std::tuple<wxString, wxString, int, float>> saved;
    for (int m = 0; m < task->GetMarkCount(); ++m)
    {
        const CPieceEdgeDeltaArray& records = task->GetMark(m)->GetEdgeDeltas();
        for (size_t k = 0; k < records.GetCount(); ++k)
            saved.emplace_back(records[k].file, records[k].name, records[k].edge, records[k].delta);
    }
    EXPECT_EQ(saved, (std::vector<std::tuple<wxString, wxString, int, float>>{
                         {m_shirt, wxS("Back"), 0, 0.75f}, {m_shirt, wxS("Front"), 2, 1.5f},
                         {m_shirt, wxS("Front"), 3, 0.5f}}));
}

TEST_F(MarkGridTest, AColumnWhosePreviewTheTaskNoLongerHasOpensNoDialog)
{
    CMarkGrid* grid = OpenShirt();
    ASSERT_NE(grid, nullptr);
    const int front = Column("Front");
    // The column of a garment the task has lost.
    grid->GetColumn(front)->SetName(dir.WxFile("gone.zid") + wxS("\nFront"));
    DialogAnswers<CPieceEdgeDeltaDlg> deltas({});
    DialogAnswers<CPieceNumEditDlg> counts({});
    RightClick(ColumnHeader(front));
    Run(0.5);
    EXPECT_EQ(deltas.Shown(), 0);
    EXPECT_EQ(counts.Shown(), 0);
}

TEST_F(MarkGridTest, APieceDroppedAgainstAnEdgeWithADeltaSettlesThatMuchFurtherAway)
{
    ASSERT_NE(OpenShirt(), nullptr);
    COneMark* mark = Task()->GetCurMark();
    CPieceData* front = Piece("Front", "M", false);
    CPieceData* back = Piece("Back", "M", false);
    ASSERT_TRUE(front && back);
    auto hand = [&](CPieceData* p, float x, float y) {
        CURMARKPIECE h;
        static_cast<ONEPIECE&>(h) = Task()->GetPieceInfo(p);
        h.piece = p;
        h.method.x = x;
        h.method.y = y;
        return h;
    };
    auto box = [](const CPieceData* p) {
        std::array<float, 4> b{};
        p->GetBoundBox(b[0], b[1], b[2], b[3]);
        return b;
    };
    const float y = mark->GetWidth() / 2;
    const std::array<float, 4> backBox = box(back);
    // Front at x 30; Back dropped overlapping its right side by 1 cm. The
    // gap left between the two, and the edge of Front's right side.
    auto drop = [&](int* rightEdge) {
        mark->Clear(false);
        CCurMarkPieces placed;
        placed.Add(hand(front, 30, y));
        mark->AddMarkInfo(placed);
        mark->UpdateCollision();
        mark->GetMarkLength();
        CPieceData* f = mark->GetPieceData(0, 0, true);
        EXPECT_NE(f, nullptr);
        if (!f)
            return 0.0f;
        const std::array<float, 4> fb = box(f);
        if (rightEdge)
        {
            // The cutting outline: the seam lines when there are any.
            const CPolylineFArray* outline = f->GetSew()->GetCount() ? f->GetSew() : f->GetFrame();
            *rightEdge = -1;
            for (size_t k = 0; k < outline->GetCount() && *rightEdge < 0; ++k)
            {
                const CPolylineFBase& edge = (*outline)[k];
                bool right = edge.GetCount() > 0;
                for (int i = 0; i < edge.GetCount(); ++i)
                {
                    float px = 0, py = 0;
                    edge.GetPoint(i, px, py);
                    right = right && std::fabs(px - fb[2]) < 1e-3f;
                }
                if (right)
                    *rightEdge = int(k);
            }
        }
        const float x = fb[2] + (backBox[2] - backBox[0]) / 2 - 1;
        CCurMarkPieces hands;
        hands.Add(hand(back, x, y));
        Task()->SetCurPieces(hands);
        EXPECT_TRUE(mark->DropPiece(Task()->GetCurPieces(), x, y, x, y));
        Task()->NullCurPieces();
        CPieceData* b = nullptr;
        for (int r = 0; r < mark->GetMarkInfoCount(); ++r)
            if (mark->GetMarkInfo(r)->piece == back)
                b = mark->GetPieceData(r, 0, true);
        EXPECT_NE(b, nullptr);
        return b ? box(b)[0] - fb[2] : 0.0f;
    };
    int right = -1;
    const float plain = drop(&right);
    ASSERT_GE(right, 0);
    mark->SetPieceEdgeDelta(m_shirt, wxS("Front"), right, 1.5f);
    const float grown = drop(nullptr);
    EXPECT_NEAR(plain, mark->GetPieceSpace(), 0.05);
    EXPECT_NEAR(grown - plain, 1.5f, 0.05);
}
