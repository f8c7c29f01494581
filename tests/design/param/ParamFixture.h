#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/param/ModifyParamDlg.h"
#include "garvel/piece/PgmAngleLen.h"
#include "garvel/piece/PgmAngleLen2.h"
#include "garvel/piece/PgmApeak.h"
#include "garvel/piece/PgmApeakFoot.h"
#include "garvel/piece/PgmCapObjLen.h"
#include "garvel/piece/PgmCapObjLenCross.h"
#include "garvel/piece/PgmDirLen.h"
#include "garvel/piece/PgmDivider.h"
#include "garvel/piece/PgmDividerApeak.h"
#include "garvel/piece/PgmParallelFree.h"
#include "garvel/piece/PgmRotate.h"
#include "garvel/piece/PgmRotate2.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/history/ActionList.h"
#include "tests/design/grading/GradingFixture.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/support/ModalDialog.h"

// The application as the program starts it, with a garment whose history
// the step dialogs show, and what those dialogs show.
class ParamTest : public GradingTest
{
protected:
    CActionList* History() { return m_app->GetGarment().GetActionList(); }

    // A new garment of sizes S, M (the base) and L with the steps recorded
    // and replayed; the last step is the current one.
    CActionList* Record(const std::vector<std::pair<int, std::string>>& steps)
    {
        NewGarment(steps);
        return History();
    }

    // Three steps "Draw point" at (1, 1), (2, 2) and (3, 3), the last one
    // current, in a garment of sizes S, M (the base) and L: the steps are
    // recorded as lines and then made to hold points, as a document read
    // from a file may hold them.
    CActionList* ThreePoints()
    {
        Record({{2, Steps::Line(0, 0, 1, 1)}, {2, Steps::Line(0, 0, 2, 2)}, {2, Steps::Line(0, 0, 3, 3)}});
        for (int i = 0; i < 3; ++i)
        {
            History()->GetRecord(i)->type = 61;
            SetPayload(i, Steps::Point(float(i + 1), float(i + 1)));
        }
        EXPECT_TRUE(History()->Run());
        return History();
    }

    // A method of the kind with a length text (where it has one) of "1.5",
    // an angle text of "30" and, with end, an end object.
    static CPtGenMethod Method(int kind, bool end = false, const wxString& length = wxS("1.5"))
    {
        CPtGenMethod m;
        pgmParam* p = m.SetKind(kind);
        const CGrid table = Steps::SizeValues(0, 0, 0);
        auto number = [&](wxString& text, CGrid& grid) {
            text = length;
            grid = table;
        };
        switch (kind)
        {
        case pgmCapObjLen::Kind:
            number(static_cast<pgmCapObjLen*>(p)->lenText, static_cast<pgmCapObjLen*>(p)->lenTable);
            break;
        case pgmCapObjLenCross::Kind:
            number(static_cast<pgmCapObjLenCross*>(p)->lenText, static_cast<pgmCapObjLenCross*>(p)->lenTable);
            break;
        case pgmDirLen::Kind:
            number(static_cast<pgmDirLen*>(p)->lenText, static_cast<pgmDirLen*>(p)->lenTable);
            break;
        case pgmParallelFree::Kind:
            number(static_cast<pgmParallelFree*>(p)->distText, static_cast<pgmParallelFree*>(p)->distTable);
            break;
        case pgmAngleLen::Kind:
            number(static_cast<pgmAngleLen*>(p)->lenText, static_cast<pgmAngleLen*>(p)->lenTable);
            static_cast<pgmAngleLen*>(p)->targetId = end ? 4 : -1;
            break;
        case pgmRotate::Kind:
            number(static_cast<pgmRotate*>(p)->lenText, static_cast<pgmRotate*>(p)->lenTable);
            static_cast<pgmRotate*>(p)->targetId = end ? 4 : -1;
            break;
        case pgmDivider::Kind:
            number(static_cast<pgmDivider*>(p)->distText, static_cast<pgmDivider*>(p)->distTable);
            break;
        case pgmDividerApeak::Kind:
            number(static_cast<pgmDividerApeak*>(p)->distText, static_cast<pgmDividerApeak*>(p)->distTable);
            break;
        case pgmApeakFoot::Kind:
            number(static_cast<pgmApeakFoot*>(p)->lenText, static_cast<pgmApeakFoot*>(p)->lenTable);
            break;
        case pgmApeak::Kind:
            number(static_cast<pgmApeak*>(p)->lenText, static_cast<pgmApeak*>(p)->lenTable);
            break;
        case pgmAngleLen2::Kind:
            number(static_cast<pgmAngleLen2*>(p)->lenText, static_cast<pgmAngleLen2*>(p)->lenTable);
            static_cast<pgmAngleLen2*>(p)->angleText = wxS("30");
            static_cast<pgmAngleLen2*>(p)->targetId = end ? 4 : -1;
            break;
        case pgmRotate2::Kind:
            number(static_cast<pgmRotate2*>(p)->lenText, static_cast<pgmRotate2*>(p)->lenTable);
            static_cast<pgmRotate2*>(p)->angleText = wxS("30");
            static_cast<pgmRotate2*>(p)->targetId = end ? 4 : -1;
            break;
        }
        return m;
    }

    std::string Payload(int step)
    {
        const RECORD* r = History()->GetRecord(step);
        return r && r->data ? std::string(r->data, size_t(r->size)) : std::string();
    }
    void SetPayload(int step, const std::string& bytes)
    {
        CMemFile f;
        f.Write(bytes.data(), int(bytes.size()));
        CActionList::ReplacePayload(History()->GetRecord(step), f);
    }
    static std::vector<float> Floats(const std::string& bytes)
    {
        std::vector<float> out(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), out.size() * 4);
        return out;
    }
    // The methods of a "Draw segment" payload.
    static std::vector<CPtGenMethod> Ends(const std::string& bytes)
    {
        CMemFile f;
        f.Write(bytes.data(), int(bytes.size()));
        f.SeekToBegin();
        std::vector<CPtGenMethod> out(2);
        EXPECT_TRUE(out[0].Load(&f) && out[1].Load(&f));
        return out;
    }

    // A per-size table of the sizes, the base primary, row 0 the values
    // (none: empty cells).
    static CGrid Table(const std::vector<std::string>& sizes, const std::string& base,
                       const std::vector<float>& values = {})
    {
        CGrid t;
        for (const std::string& s : sizes)
            t.AddColumn(wxString(s), 60);
        if (!base.empty())
            t.SetPrimary(false, wxString(base));
        t.AddRow(wxS("0"), 20);
        for (size_t i = 0; i < values.size(); ++i)
            t.SetAsFloat(0, int(i), values[i]);
        return t;
    }

    // The windows of the dialog's parameter grid, in the order the grid
    // shows them (header first).
    static std::vector<wxWindow*> Controls(CModifyParamDlg* dlg)
    {
        std::vector<wxWindow*> out;
        std::function<void(wxSizer*)> walk = [&](wxSizer* sizer) {
            for (wxSizerItem* item : sizer->GetChildren())
            {
                if (item->IsWindow())
                    out.push_back(item->GetWindow());
                else if (item->IsSizer())
                    walk(item->GetSizer());
            }
        };
        walk(dlg->GetSizer()->GetItem(size_t(0))->GetSizer());
        return out;
    }
    // The grid as the user reads it: labels as they stand, fields as
    // "[text]" ("[-text]" when disabled), expression boxes as "{text}",
    // choices as "<item>", spin controls as "(n)" ("(-n)" disabled), check
    // boxes as "[x] label", colour pickers as "#RRGGBB" and table buttons
    // as "#".
    static std::vector<std::string> Shown(CModifyParamDlg* dlg)
    {
        std::vector<std::string> out;
        for (wxWindow* w : Controls(dlg))
        {
            if (wxStaticText* label = dynamic_cast<wxStaticText*>(w))
                out.push_back(label->GetLabel().utf8_string());
            else if (wxComboBox* box = dynamic_cast<wxComboBox*>(w))
                out.push_back("{" + box->GetValue().utf8_string() + "}");
            else if (wxChoice* choice = dynamic_cast<wxChoice*>(w))
                out.push_back("<" + choice->GetStringSelection().utf8_string() + ">");
            else if (wxSpinCtrl* spin = dynamic_cast<wxSpinCtrl*>(w))
                out.push_back("(" + std::string(spin->IsEnabled() ? "" : "-") + std::to_string(spin->GetValue()) + ")");
            else if (wxCheckBox* check = dynamic_cast<wxCheckBox*>(w))
                out.push_back(std::string(check->GetValue() ? "[x] " : "[ ] ") + check->GetLabel().utf8_string());
            else if (wxColourPickerCtrl* picker = dynamic_cast<wxColourPickerCtrl*>(w))
                out.push_back(picker->GetColour().GetAsString(wxC2S_HTML_SYNTAX).utf8_string());
            else if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(w))
                out.push_back("[" + std::string(field->IsEnabled() ? "" : "-") + field->GetValue().utf8_string() +
                              "]");
            else if (dynamic_cast<wxBitmapButton*>(w))
                out.push_back("#");
        }
        return out;
    }
    // The nth control (0: the first) after the label that reads the text.
    static wxWindow* After(CModifyParamDlg* dlg, const wxString& label, int nth = 0)
    {
        const std::vector<wxWindow*> all = Controls(dlg);
        for (size_t i = 0; i < all.size(); ++i)
        {
            wxStaticText* text = dynamic_cast<wxStaticText*>(all[i]);
            if (text && text->GetLabel() == label && i + 1 + nth < all.size())
                return all[i + 1 + nth];
        }
        ADD_FAILURE() << "no control after " << label.utf8_string();
        return nullptr;
    }
    // Types into a field as the program's text handling sees it.
    static void Put(wxWindow* control, const wxString& text)
    {
        if (wxComboBox* box = dynamic_cast<wxComboBox*>(control))
            box->SetValue(text);
        else if (wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(control))
            field->SetValue(text);
        else
            ADD_FAILURE() << "no field";
    }
    static bool Enabled(wxWindow* dlg, int id)
    {
        dlg->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        wxWindow* w = dlg->FindWindow(id);
        EXPECT_NE(w, nullptr) << id;
        return w && w->IsEnabled();
    }

    // The step parameter dialog on the step, shown modally as the openers
    // show it, with the user's part; returns how it ended. After OK the
    // history is replayed as the openers replay it, unless told not to.
    int Edit(int step, const std::function<void(CModifyParamDlg*)>& user, bool replay = true)
    {
        CModifyParamDlg dialog(m_canvas, CModifyParamDlg::ID, wxS("CModifyParamDlg"));
        dialog.SetStep(History(), step);
        ModalDialogDriver driver([&](wxDialog* d) {
            CModifyParamDlg* dlg = dynamic_cast<CModifyParamDlg*>(d);
            EXPECT_NE(dlg, nullptr);
            if (dlg)
                user(dlg);
            if (d->IsModal())
                d->EndModal(wxID_ABORT);
        });
        const int result = dialog.ShowModal();
        if (result == wxID_OK && replay)
            dialog.ReplayChange();
        return result;
    }
};
