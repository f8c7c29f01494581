// The piece list: cells and pages of a window 100 x 250, the names' order,
// a window without width, clicks through the X server, and the popup's
// items and commands (water shrinkage included).
#include "design/piece/PieceListWnd.h"

#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/piece/WaterShrinkageDlg.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/support/WindowEvents.h"

namespace {
// Sees when the list has handled a mouse event of a type.
class ListWatch : public wxEventFilter
{
public:
    // The filter is added in the constructor and removed in the destructor, so a ListWatch sees
    // events only while it exists.
    explicit ListWatch(wxWindow* list) : m_list(list) { wxEvtHandler::AddFilter(this); }
    ~ListWatch() override { wxEvtHandler::RemoveFilter(this); }
    void Expect(wxEventType type)
    {
        // Arms the watch for one event type and clears any earlier sighting. It must be called
        // before the event is produced.
        m_type = type;
        m_seen = false;
    }
    bool Seen() const { return m_seen; }
    int FilterEvent(wxEvent& event) override
    {
        // Every event of the application passes here before its handlers. Only the armed type from
        // the list itself counts, and Event_Skip lets the event go on to be processed as usual.
        if (event.GetEventType() == m_type && event.GetEventObject() == m_list)
            m_seen = true;
        return Event_Skip;
    }

private:
    wxWindow* m_list;
    // wxEVT_NULL until Expect is called, so nothing matches before then.
    wxEventType m_type = wxEVT_NULL;
    bool m_seen = false;
};

class PieceListWndTest : public ToolTest
{
protected:
    void TearDown() override
    {
        // The menu chooser is cleared so that no later test calls a lambda that captured this
        // test's locals. The watch goes before the frame is destroyed, and the frame goes before
        // the base fixture tears down.
        CPieceListWnd::SetMenuChooser(nullptr);
        m_watch.reset();
        if (m_listFrame)
            m_listFrame->Destroy();
        m_listFrame = nullptr;
        ToolTest::TearDown();
    }

    // Pieces of these names, made in this order, each on a rectangle of
    // its own, of the material "Silk" when the name is in silk; then a
    // list window of a client area 100 x 250 on the canvas.
    void OpenPieces(const std::vector<wxString>& names, const std::vector<wxString>& silk = {},
                    const std::vector<std::pair<int, std::string>>& more = {})
    {
        // Each name gives two steps: a type-1 rectangle at x = 30n, then a type-16 piece on it.
        // The frame ids count on in blocks of four from 4n+1, so the second name (n = 1) takes 5
        // to 8.
        std::vector<std::pair<int, std::string>> steps;
        int n = 0;
        for (const wxString& name : names)
        {
            steps.push_back({1, Steps::Rect(float(30 * n), 0, "20", "10")});
            PieceSteps::PieceForm p;
            p.name = name;
            p.frame = {4 * n + 1, 4 * n + 2, 4 * n + 3, 4 * n + 4};
            p.keepOld = false;
            if (std::find(silk.begin(), silk.end(), name) != silk.end())
                p.material = wxS("Silk");
            steps.push_back({16, PieceSteps::Piece(p)});
            ++n;
        }
        // Extra steps, such as a shrinkage record, run after every piece has been made.
        steps.insert(steps.end(), more.begin(), more.end());
        Open(steps);
        // The list lives in a frame of its own at x 1100, with its client area set to exactly 100
        // x 250, so cell and page counts do not depend on the main window.
        m_listFrame = new wxFrame(nullptr, wxID_ANY, wxS("Pieces"), wxPoint(1100, 0), wxSize(200, 400));
        wxPanel* panel = new wxPanel(m_listFrame);
        list = new CPieceListWnd(panel, wxID_ANY, wxPoint(10, 10), wxDefaultSize);
        list->SetClientSize(100, 250);
        list->SetCanvas(m_canvas);
        m_listFrame->Show();
        // Waits for the window to be on screen before anything is painted or clicked.
        Run(2, [this] { return list->IsShownOnScreen(); });
        Settle();
        list->SetMaterial(wxString());
        m_watch = std::make_unique<ListWatch>(list);
        // XInput moves the real pointer and presses its buttons through the X server.
        m_x = std::make_unique<XInput>();
    }

    // A click of the button on the list at (x, y) of its client area,
    // through the X server.
    void ClickList(int x, int y, int button = Left)
    {
        // The client point is turned into screen coordinates for the pointer. A short run lets the
        // window see the move before the press. The watch is armed for the release before
        // pressing, so a quick release is not missed.
        const wxPoint screen = list->ClientToScreen(wxPoint(x, y));
        m_x->MoveTo(screen.x, screen.y);
        Run(0.3);
        m_watch->Expect(button == Left ? wxEVT_LEFT_UP : wxEVT_RIGHT_UP);
        m_x->Button(button, true);
        m_x->Button(button, false);
        // Waits for the list to handle the release, then settles so that anything it posts is done
        // before the test checks.
        Run(5, [this] { return m_watch->Seen(); });
        EXPECT_TRUE(m_watch->Seen()) << "the click never reached the list";
        Settle();
    }

    wxString NameAt(int y) const
    {
        // Only the height is used to find the piece. No piece there gives an empty name.
        CPiece* piece = list->HitPieceAt(y);
        return piece ? piece->GetName() : wxString();
    }

    // The page painted into a picture of the client size.
    wxImage Painted() const
    {
        const wxSize size = list->GetClientSize();
        // The bitmap is at least 1 x 1, because a bitmap of zero size cannot be made; a list
        // without width can still be painted.
        wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
        {
            // The DC is scoped so that it lets go of the bitmap before the bitmap is converted.
            wxMemoryDC dc(bitmap);
            list->Draw(&dc);
        }
        return bitmap.ConvertToImage();
    }

    static bool HasRed(const wxImage& image, int top, int bottom)
    {
        // Rows from top up to bottom are scanned, clipped to the image height. Red means red above
        // 200 with green and blue below 60.
        for (int y = top; y < bottom && y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 60 && image.GetBlue(x, y) < 60)
                    return true;
        return false;
    }

    // The popup's labels ("-" for a separator) at a right click on the
    // list at height y; the item labelled pick is chosen.
    std::vector<wxString> Popup(int y, const wxString& pick = wxString())
    {
        std::vector<wxString> items;
        // The chooser stands in for the popup's menu loop. It records each label, or "-" for a
        // separator, and returns the id of the item labelled pick, or wxID_NONE when none matches.
        // It captures items by reference, so it is cleared right after the click.
        CPieceListWnd::SetMenuChooser([&items, pick](wxMenu& menu, wxWindow*, const wxPoint&) {
            int chosen = wxID_NONE;
            for (wxMenuItem* item : menu.GetMenuItems())
            {
                items.push_back(item->IsSeparator() ? wxString(wxS("-")) : item->GetItemLabelText());
                if (!item->IsSeparator() && item->GetItemLabelText() == pick)
                    chosen = item->GetId();
            }
            return chosen;
        });
        // The right click falls at x 50, the middle of the 100-wide list.
        ClickList(50, y, Right);
        CPieceListWnd::SetMenuChooser(nullptr);
        return items;
    }

    CPieceListWnd* list = nullptr;

private:
    wxFrame* m_listFrame = nullptr;
    std::unique_ptr<ListWatch> m_watch;
    std::unique_ptr<XInput> m_x;
};
} // namespace

TEST_F(PieceListWndTest, CellsFollowTheNameOrderPageByPage)
{
    OpenPieces({wxS("b"), wxS("C"), wxS("A"), wxS("e"), wxS("D")});
    ASSERT_EQ(list->GetClientSize(), wxSize(100, 250));
    // The 250-high area takes two whole cells. Five pieces at two per page give three pages: 2 + 2
    // + 1.
    EXPECT_EQ(list->GetCellsPerPage(), 2);
    EXPECT_EQ(list->GetPageCount(), 3);
    EXPECT_EQ(list->GetPage(), 0);
    EXPECT_FALSE(list->CanPageBack());
    EXPECT_TRUE(list->CanPageForward());
    // Capitals before small letters; the partly shown third cell holds the
    // next page's first piece, and is painted.
    EXPECT_EQ(NameAt(10), wxS("A"));
    // The sorted order is A, C, D, b, e, so the second cell holds C and the partly shown third
    // cell holds D.
    EXPECT_EQ(NameAt(150), wxS("C"));
    EXPECT_EQ(NameAt(210), wxS("D"));
    // Index 2, the partly shown cell, is highlighted, and its part below y 205 carries the red
    // that HasRed looks for.
    EXPECT_EQ(list->GetHighlighted(), 2);
    EXPECT_TRUE(HasRed(Painted(), 205, 250));
    list->PageForward();
    // Page 1 begins with D, so pages advance by two names even though a third cell is visible.
    EXPECT_EQ(NameAt(10), wxS("D"));
    EXPECT_EQ(NameAt(150), wxS("b"));
    list->PageForward();
    EXPECT_EQ(list->GetPage(), 2);
    EXPECT_FALSE(list->CanPageForward());
    EXPECT_EQ(NameAt(10), wxS("e"));
    // Paging forward from the last page leaves it at 2.
    list->PageForward();
    EXPECT_EQ(list->GetPage(), 2);
    // The same material again keeps the page; another starts afresh.
    list->SetMaterial(wxString());
    EXPECT_EQ(list->GetPage(), 2);
    // No piece here is of silk, so the filter leaves no pages, resets the page to 0, and finds no
    // piece at any height.
    list->SetMaterial(wxS("Silk"));
    EXPECT_EQ(list->GetPage(), 0);
    EXPECT_EQ(list->GetPageCount(), 0);
    EXPECT_FALSE(list->CanPageForward());
    EXPECT_EQ(NameAt(10), wxString());
}

TEST_F(PieceListWndTest, APageBeyondTheEndFallsBackAndTheMaterialFilters)
{
    // B and D are the pieces of silk.
    OpenPieces({wxS("A"), wxS("B"), wxS("C"), wxS("D"), wxS("E")}, {wxS("B"), wxS("D")});
    list->PageForward();
    list->PageForward();
    ASSERT_EQ(list->GetPage(), 2);
    // Two pieces deleted: the last page is now the second.
    for (const char* name : {"C", "E"})
    {
        // A type-34 record is added for C and for E. With three pieces left, the page count drops
        // to 2 and page 2 falls back to 1, now the last.
        const std::string payload = PieceSteps::Name(wxString::FromAscii(name));
        ASSERT_TRUE(m_canvas->GetActionList()->AddRecord(34, payload.data(), int(payload.size())));
    }
    list->SetMaterial(wxString());
    EXPECT_EQ(list->GetPageCount(), 2);
    EXPECT_EQ(list->GetPage(), 1);
    // The silk filter leaves B and D, one page of two.
    list->SetMaterial(wxS("Silk"));
    EXPECT_EQ(list->GetPageCount(), 1);
    EXPECT_EQ(NameAt(10), wxS("B"));
    EXPECT_EQ(NameAt(150), wxS("D"));
}

TEST_F(PieceListWndTest, AWindowWithoutWidthNeitherPagesNorHits)
{
    OpenPieces({wxS("A"), wxS("B"), wxS("C")});
    // With no width there are no cells per page, hence no pages, no paging, no hit and no
    // highlight. Painting and Update run only to show that a list without width can be drawn.
    list->SetClientSize(0, 250);
    Settle();
    ASSERT_EQ(list->GetClientSize().x, 0);
    list->SetMaterial(wxString());
    EXPECT_EQ(list->GetCellsPerPage(), 0);
    EXPECT_EQ(list->GetPageCount(), 0);
    EXPECT_FALSE(list->CanPageForward());
    list->PageForward();
    EXPECT_EQ(list->GetPage(), 0);
    EXPECT_EQ(list->HitPieceAt(10), nullptr);
    EXPECT_EQ(list->GetHighlighted(), -1);
    Painted();
    list->Update();
}

TEST_F(PieceListWndTest, ClicksHighlightAndAClickBelowTheLastPieceNothing)
{
    OpenPieces({wxS("A"), wxS("B"), wxS("C")});
    // A click at y 150 on page 0 highlights index 1, and focus goes to the canvas.
    ClickList(50, 150);
    EXPECT_EQ(list->GetHighlighted(), 1);
    EXPECT_TRUE(m_canvas->HasFocus());
    list->PageForward();
    ASSERT_EQ(list->GetPage(), 1);
    // Page 1 holds only C, so y 150 lies below it, and the click clears the highlight to -1.
    ClickList(50, 150);
    EXPECT_EQ(list->GetHighlighted(), -1);
    // Nothing for a right click there either.
    EXPECT_TRUE(Popup(150).empty());
}

TEST_F(PieceListWndTest, ThePopupCopiesAndDeletesAllOfTheMaterial)
{
    OpenPieces({wxS("A"), wxS("B")});
    // Mark starts a count of recorded steps, and StepsSinceMark reads back those recorded since.
    Mark();
    // The right click at y 150 falls on B. The menu lists its items, and choosing Copy piece
    // records one type-46 step carrying "B".
    EXPECT_EQ(Popup(150, wxS("Copy piece")),
              (std::vector<wxString>{wxS("Piece property"), wxS("-"), wxS("Water shrinkage"), wxS("-"),
                                     wxS("Copy piece"), wxS("Delete piece"), wxS("-"), wxS("Delete all piece")}));
    EXPECT_EQ(list->GetPopupPiece(), wxS("B"));
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 46);
    EXPECT_EQ(steps[0].Read().Text(), wxS("B"));

    Mark();
    // The confirmation is answered Yes in advance. Delete all shows the question once and records
    // one type-65 step with an empty text and nothing after it.
    messages->Answer(wxYES);
    Popup(10, wxS("Delete all piece"));
    ASSERT_EQ(messages->Shown().size(), 1u);
    EXPECT_EQ(messages->Shown()[0].text, wxS("Be sure to delete all this group pieces ?"));
    steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 65);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxString());
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(PieceListWndTest, APopupPieceGoneMeanwhileIsNotTouched)
{
    OpenPieces({wxS("A"), wxS("B")});
    // The chooser removes A through a type-34 record while the menu is open, then marks. Choosing
    // Copy piece for the vanished A then records nothing.
    CPieceListWnd::SetMenuChooser([this](wxMenu& menu, wxWindow*, const wxPoint&) {
        // The piece goes while the menu is open (an undo, say).
        const std::string payload = PieceSteps::Name(wxS("A"));
        m_canvas->GetActionList()->AddRecord(34, payload.data(), int(payload.size()));
        Mark();
        return menu.FindItem(_("Copy piece"));
    });
    ClickList(50, 10, Right);
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(PieceListWndTest, WaterShrinkageShowsPercentagesAndRecordsFractions)
{
    // A single piece A, followed by a type-35 shrinkage record for it with warp 0.02, weft 0 and
    // false.
    OpenPieces({wxS("A")}, {}, {{35, PieceSteps::Shrink(wxS("A"), 0.02f, 0.0f, false)}});
    struct Seen
    {
        wxString warp, weft;
        bool checked = false;
        std::vector<std::pair<wxString, bool>> okFor;
    } seen;
    // Sets the warp text without a text event, then runs an update-UI pass to read whether OK is
    // enabled.
    auto okEnabled = [](wxDialog* d, const wxString& warp) {
        static_cast<wxTextCtrl*>(d->FindWindow(CWaterShrinkageDlg::ID_WARP))->ChangeValue(warp);
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(wxID_OK)->IsEnabled();
    };
    Mark();
    {
        // The driver acts on the modal dialog when it opens. It is scoped, so it is gone before
        // the checks below.
        ModalDialogDriver user([&](wxDialog* d) {
            seen.warp = static_cast<wxTextCtrl*>(d->FindWindow(CWaterShrinkageDlg::ID_WARP))->GetValue();
            seen.weft = static_cast<wxTextCtrl*>(d->FindWindow(CWaterShrinkageDlg::ID_WEFT))->GetValue();
            seen.checked = static_cast<wxCheckBox*>(d->FindWindow(CWaterShrinkageDlg::ID_APPLY_ALL))->GetValue();
            // -100, -250 and the huge product keep OK disabled; -99.5, "abc" and "1+0.5" leave it
            // enabled. The last text typed is "1+0.5", so OK records a warp of 1.5 percent.
            for (const char* text : {"-100", "-250", "99999999999*99999999999*99999999999*99999999999", "-99.5", "abc", "1+0.5"})
                seen.okFor.push_back({wxString::FromAscii(text), okEnabled(d, wxString::FromAscii(text))});
            PressButton(d, wxID_OK);
        });
        Popup(10, wxS("Water shrinkage"));
    }
    // The stored fraction 0.02 is shown as the percentage "2.00". Apply-to-all is checked although
    // the record held false.
    EXPECT_EQ(seen.warp, wxS("2.00"));
    EXPECT_EQ(seen.weft, wxS("0.00"));
    EXPECT_TRUE(seen.checked);
    EXPECT_EQ(seen.okFor, (std::vector<std::pair<wxString, bool>>{{wxS("-100"), false},
                                                                 {wxS("-250"), false},
                                                                 {wxS("99999999999*99999999999*99999999999*99999999999"), false},
                                                                 {wxS("-99.5"), true},
                                                                 {wxS("abc"), true},
                                                                 {wxS("1+0.5"), true}}));
    std::vector<Step> steps = StepsSinceMark();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].type, 35);
    StepReader r = steps[0].Read();
    EXPECT_EQ(r.Text(), wxS("A"));
    // 1.5 percent is recorded as the fraction 0.015, followed by the weft 0 and apply-to-all true.
    EXPECT_FLOAT_EQ(r.Float(), 0.015f);
    EXPECT_FLOAT_EQ(r.Float(), 0.0f);
    EXPECT_TRUE(r.Boolean());
    EXPECT_TRUE(r.AtEnd());

    Mark();
    {
        // Cancelling the same dialog records no step.
        ModalDialogDriver user([](wxDialog* d) { PressButton(d, wxID_CANCEL); });
        Popup(10, wxS("Water shrinkage"));
    }
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(PieceListWndTest, ThePanelShowsNoPagesWithoutPieces)
{
    // With no steps, the panel's list has no pieces to show.
    Open();
    CPieceListWnd* panelList = m_panel->GetPieceList();
    ASSERT_NE(panelList, nullptr);
    // The list is refreshed, then an update-UI pass sets the page label that is read below.
    m_canvas->UpdatePieceList();
    m_frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    auto* text = dynamic_cast<wxStaticText*>(m_panel->FindWindow(CDesignPanel::ID_PAGE_TEXT));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(panelList->GetPageCount(), 0);
    EXPECT_FALSE(panelList->CanPageForward());
    EXPECT_EQ(text->GetLabel(), wxS("0 / 0"));
}

TEST_F(PieceListWndTest, ADoubleClickAndThePopupOpenThePiecesProperties)
{
    OpenPieces({wxS("A"), wxS("B")});
    std::vector<wxString> names;
    // Records each dialog's title and cancels it.
    auto cancel = [&names](wxDialog* d) {
        names.push_back(d->GetTitle());
        PressButton(d, wxID_CANCEL);
    };
    {
        ModalDialogDriver user(cancel);
        // The window system makes the double click of a second press only
        // within its double-click time, which a loaded machine overruns.
        SendMouse(list, wxEVT_LEFT_DCLICK, 50, 150, true, false);
        Settle();
    }
    // The double click at y 150 highlights B and opens Piece information.
    EXPECT_EQ(list->GetHighlighted(), 1);
    Mark();
    {
        ModalDialogDriver user(cancel);
        Popup(10, wxS("Piece property"));
    }
    // Both the double click and the popup's Piece property open the same dialog, and cancelling
    // either records no step.
    EXPECT_EQ(names, (std::vector<wxString>{wxS("Piece information"), wxS("Piece information")}));
    EXPECT_TRUE(StepsSinceMark().empty());
}

TEST_F(PieceListWndTest, NothingIsPaintedWithoutAGarment)
{
    // This list is never given a canvas. The DC is cleared to green, and the centre pixel is still
    // green after Draw, so nothing was painted.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("Pieces"), wxPoint(1100, 0), wxSize(200, 400));
    CPieceListWnd* bare = new CPieceListWnd(frame, wxID_ANY);
    frame->Show();
    Run(2, [bare] { return bare->IsShownOnScreen(); });
    bare->SetClientSize(100, 250);
    bare->SetMaterial(wxString());
    wxBitmap bitmap(100, 250);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxGREEN_BRUSH);
        dc.Clear();
        bare->Draw(&dc);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(wxColour(image.GetRed(50, 50), image.GetGreen(50, 50), image.GetBlue(50, 50)), *wxGREEN);
    EXPECT_EQ(bare->GetPageCount(), 0);
    EXPECT_EQ(bare->HitPieceAt(10), nullptr);
    // This frame is not the fixture's, so the test destroys it itself.
    frame->Destroy();
}
