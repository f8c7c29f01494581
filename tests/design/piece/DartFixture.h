#pragma once

#include <functional>
#include <string>
#include <vector>

#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/drawing/DataObj.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/YardManage.h"
#include "garvel/history/ActionList.h"
#include "garvel/piece/PointF.h"
#include "tests/design/tools/ToolFixture.h"
#include "tests/garvel/history/PieceFixture.h"

// The dart tools as the user works them, on a garment of the sizes XS, S,
// M, L and XL (the base M) whose drawing a case records point by point, so
// that lines share their end points.
class DartToolTest : public ToolTest
{
protected:
    // Records the drawing's steps and hands back the ids they made.
    class Drawing
    {
    public:
        explicit Drawing(CActionList* history) : m_history(history) {}
        int Point(float x, float y)
        {
            Record(61, Steps::Point(x, y));
            CPointF* last = m_history->GetLastPoint();
            return last ? last->GetID() : -1;
        }
        // A line between two recorded points.
        int Join(int p1, int p2)
        {
            Record(2, Steps::Line(Steps::Caught(p1), Steps::Caught(p2)));
            return LastObject();
        }
        int Line(float x1, float y1, float x2, float y2)
        {
            Record(2, Steps::Line(x1, y1, x2, y2));
            return LastObject();
        }
        // A rectangle drawn with one drag from (x, y): four lines joined at
        // its corners only.
        void Rect(float x, float y, const char* width, const char* height)
        {
            Record(1, Steps::Rect(x, y, width, height));
        }
        void Piece(const wxString& name, const std::vector<int>& frame, const std::vector<int>& inner = {})
        {
            PieceSteps::PieceForm form;
            form.name = name;
            form.frame = frame;
            form.inner = inner;
            form.keepOld = false;
            Record(16, PieceSteps::Piece(form));
        }

    private:
        void Record(int type, const std::string& payload)
        {
            EXPECT_TRUE(m_history->AddRecord(type, payload.data(), int(payload.size()))) << type;
        }
        int LastObject() const
        {
            int last = -1;
            unsigned long cursor = 0;
            CDataManage* store = m_history->GetDM();
            for (CDataObj* obj = store->GetFirstObject(cursor); obj; obj = store->GetNextObject(cursor))
                last = std::max(last, obj->GetID());
            return last;
        }
        CActionList* m_history;
    };

    void OpenDrawing(const std::function<void(Drawing&)>& draw, UNIT unit = UNIT_CM)
    {
        Open({}, [&](CGarment& g) {
            CGrid* table = g.GetSizeGrid();
            table->Free();
            for (const char* size : {"XS", "S", "M", "L", "XL"})
                table->AddColumn(wxString(size), 60);
            table->AddColumn(wxS("..."), 60);
            EXPECT_TRUE(table->SetPrimary(false, wxS("M")));
            table->SetUnit(unit);
            g.GetActionList()->GenNewData();
            Drawing drawing(g.GetActionList());
            draw(drawing);
        });
    }

    CDataManage* Store() const { return m_canvas->GetDM(); }

    // The shown size's data and the grading rules as saved.
    std::string SavedBytes() const
    {
        CMemFile f;
        Store()->Save(&f);
        Store()->GetYM()->Save(&f);
        return std::string(f.GetData(), size_t(f.GetLength()));
    }

    static wxTextCtrl* Text(wxWindow* d, int id) { return dynamic_cast<wxTextCtrl*>(d->FindWindow(id)); }
    static void Type(wxWindow* d, int id, const char* text) { Text(d, id)->SetValue(text); }
    static bool Enabled(wxWindow* d, int id)
    {
        d->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return d->FindWindow(id)->IsEnabled();
    }

    // The ways a user ends a dialog without OK: Cancel, Esc and the close
    // box.
    struct Closing
    {
        const char* how;
        std::function<void(wxDialog*)> close;
    };
    static std::vector<Closing> ClosingWays()
    {
        return {
            {"Cancel", [](wxDialog* d) { PressButton(d, wxID_CANCEL); }},
            {"Esc",
             [](wxDialog* d) {
                 wxKeyEvent esc(wxEVT_CHAR_HOOK);
                 esc.m_keyCode = WXK_ESCAPE;
                 esc.SetEventObject(d);
                 d->GetEventHandler()->ProcessEvent(esc);
             }},
            {"close box", [](wxDialog* d) { d->Close(); }},
        };
    }
};
