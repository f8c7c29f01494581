#pragma once

#include <functional>

#include <wx/dialog.h>
#include <wx/textctrl.h>

#include "garvel/drawing/DataManage.h"
#include "garvel/piece/PointF.h"
#include "garvel/piece/PointManage.h"
#include "tests/design/canvas/CanvasFixture.h"
#include "tests/support/ModalDialog.h"

// The application as the program starts it and a canvas on the case's own
// display, for the dialogs that the drawing tools open on the canvas. The
// user types through the X server.
class ToolDialogTest : public CanvasTest
{
protected:
    // Shows the dialog modally, the user acting on it once it is up;
    // returns what ShowModal returned.
    static int ShowWith(wxDialog& dialog, const std::function<void(wxDialog*)>& user)
    {
        ModalDialogDriver driver(user);
        return dialog.ShowModal();
    }

    // The text field of that id, failing the case when there is none.
    static wxTextCtrl* Field(wxWindow* dialog, int id)
    {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
        EXPECT_NE(field, nullptr) << "no text field " << id;
        return field;
    }

    // The field's text replaced by what the user types (nothing: emptied).
    static void TypeInto(wxWindow* dialog, int id, const char* text);

    // The texts of the dialog's labels, top to bottom and left to right.
    static std::vector<wxString> Labels(wxWindow* dialog);

    // Whether a horizontal rule lies across the dialog.
    static bool HasStaticLine(wxWindow* dialog);

    // A new garment shown on a black background at zoom 1, its origin
    // (20, 40) mm from the canvas's lower left corner; store is its shown
    // size.
    void OpenDrawing()
    {
        m_app->GetDBM()->BackColor = 0;
        NewGarment({});
        store = m_canvas->GetDM();
        ASSERT_NE(store, nullptr);
        m_canvas->SetZoom(1);
        m_canvas->SetPan(20, 40);
    }

    CPointF* Pt(float x, float y)
    {
        CPointF* p = store->GetPM()->NewPoint();
        p->x(x);
        p->y(y);
        return p;
    }

    // Until the events are handled.
    static void Settle() { Run(0.15); }

    CDataManage* store = nullptr;
};
