#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "tests/design/canvas/CanvasFixture.h"
#include "tests/garvel/history/ShapeFixture.h"

// The canvas of the program with an open garment of sizes S, M (the base)
// and L, and what the measuring dialogs show.
class MeasureTest : public CanvasTest
{
public:
    using Cells = std::vector<std::string>;

protected:
    // Line 1 runs from (0, 0) to (w, 0), w 9, 10 and 11.5 in S, M and L: the
    // bottom of a rectangle 5 high whose right side is line 2, top line 3
    // and left side line 4; more steps follow. M is shown.
    CGarment& RectGarment(std::vector<std::pair<int, std::string>> more = {})
    {
        more.insert(more.begin(), {1, Steps::Rect(Steps::Free(0, 0), "10", "5", Steps::SizeValues(-1, 0, 1.5f),
                                                  Steps::SizeValues(0, 0, 0))});
        CGarment& g = NewGarment(more);
        EXPECT_EQ(History()->GetCurSize(), wxS("M"));
        return g;
    }

    CActionList* History() { return m_app->GetGarment().GetActionList(); }
    CGrid* SizeTable() { return m_app->GetGarment().GetSizeGrid(); }

    // The cells of a table row under the sizes, as shown.
    static Cells Row(wxWindow* dialog, int tableId, int row)
    {
        Cells out;
        wxListCtrl* table = wxDynamicCast(dialog->FindWindow(tableId), wxListCtrl);
        EXPECT_NE(table, nullptr) << tableId;
        if (!table)
            return out;
        for (int column = 1; column < table->GetColumnCount(); ++column)
            out.push_back(table->GetItemText(row, column).utf8_string());
        return out;
    }

    static std::string Field(wxWindow* dialog, int id)
    {
        wxTextCtrl* field = wxDynamicCast(dialog->FindWindow(id), wxTextCtrl);
        EXPECT_NE(field, nullptr) << id;
        return field ? field->GetValue().utf8_string() : std::string();
    }

    // Whether a label of the dialog reads the text.
    static bool HasLabel(wxWindow* dialog, const wxString& text)
    {
        for (wxWindow* child : dialog->GetChildren())
            if (wxStaticText* label = wxDynamicCast(child, wxStaticText))
                if (label->GetLabel() == text)
                    return true;
        return false;
    }
};
