// The canvas's cut commands open the cut dialog of their device kind.
#include <wx/button.h>
#include <wx/grid.h>

#include "mark/output/CutMarkDlg.h"
#include "tests/mark/canvas/MarkWndFixture.h"
#include "tests/support/ModalDialog.h"

TEST_F(MarkWndTest, CutCommandsOpenTheCutDialogOfTheirKind)
{
    CMarkWnd* canvas = OpenCanvas(ShirtProject(100));
    ASSERT_NE(canvas, nullptr);
    struct Seen
    {
        int kind;
        wxString title, setup;
        int rows;
    };
    std::vector<Seen> seen;
    for (int kind : {0, 1, 2})
    {
        // The driver's callback gets the dialog that CutMark opens, records what it shows and
        // presses Quit to close it, so each pass ends before the next kind.
        ModalDialogDriver user([&](wxDialog* d) {
            CCutMarkDlg* cut = dynamic_cast<CCutMarkDlg*>(d);
            ASSERT_NE(cut, nullptr);
            seen.push_back({cut->GetKind(), cut->GetTitle(), cut->GetSetupButton()->GetLabel(),
                            cut->GetGrid()->GetNumberRows()});
            PressButton(d, CCutMarkDlg::ID_QUIT);
        });
        canvas->CutMark(kind);
    }
    // One record per kind, pushed in loop order, so seen[kind] holds the dialog opened for that
    // kind.
    ASSERT_EQ(seen.size(), 3u);
    for (int kind : {0, 1, 2})
    {
        EXPECT_EQ(seen[kind].kind, kind);
        // Kind 0 expects the plain cut title and setup label; kinds 1 and 2 both expect the laser
        // ones.
        EXPECT_EQ(seen[kind].title, kind == 0 ? wxS("Cut mark dialog") : wxS("Laser cut mark dialog"));
        EXPECT_EQ(seen[kind].setup, kind == 0 ? wxS("CutMachine &setup") : wxS("LaserMachine &setup"));
        EXPECT_EQ(seen[kind].rows, 1);
    }
}
