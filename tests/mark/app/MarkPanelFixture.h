#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceDataManage.h"
#include "mark/app/MarkPanel.h"
#include "tests/garvel/history/HistoryFixture.h"
#include "tests/garvel/history/PieceFixture.h"
#include "tests/garvel/marker/GarmentPieces.h"
#include "tests/mark/app/MarkAppFixture.h"

// Zuro started on marker projects and garment documents made with Garvel in
// the test's folder, for the tests of the marker panel and the task dialog.
class MarkPanelTest : public MarkAppTest
{
protected:
    struct PieceSpec
    {
        const char* name;
        const char* material; // UTF-8
    };

    // A garment document with the sizes (the first the base) and the
    // pieces, each a rectangle (GarmentPieces) of its material.
    wxString SaveGarment(const std::string& name, const std::vector<std::string>& sizes,
                         const std::vector<PieceSpec>& pieces)
    {
        const wxString path = dir.WxFile(name);
        CGarment g;
        std::vector<std::string> names;
        for (const PieceSpec& p : pieces)
            names.push_back(p.name);
        GarmentPieces::Build(g, sizes, names);
        for (const std::string& size : sizes)
        {
            for (const PieceSpec& p : pieces)
                g.GetActionList()->GetDM(wxString::FromUTF8(size))->GetPiece(wxString::FromUTF8(p.name))
                    ->SetMaterial(wxString::FromUTF8(p.material));
        }
        g.SetFile(path);
        EXPECT_TRUE(g.Save(true, false));
        return path;
    }

    // A shirt: sizes S, M (the base) and L, and four pieces of shell
    // fabric, each a rectangle of its own steps graded by a step per size,
    // with a seam of 1.
    wxString SaveShirt(const std::string& name = "shirt.zid")
    {
        const wxString path = dir.WxFile(name);
        CGarment g;
        EXPECT_TRUE(g.New(path));
        CActionList* history = g.GetActionList();
        struct Shape
        {
            const char* name;
            float width, height, step;
        };
        const Shape shapes[] = {{"Front", 40, 60, 2}, {"Back", 42, 62, 2}, {"Sleeve", 34, 56, 1.5f}, {"Collar", 40, 10, 1}};
        int id = 1;
        float x = 0;
        for (const Shape& shape : shapes)
        {
            const std::string rect = Steps::Rect(Steps::Free(x, 0), wxString::Format("%g", shape.width),
                                                 wxString::Format("%g", shape.height),
                                                 Steps::SizeValues(-shape.step, 0, shape.step), Steps::SizeValues(-1, 0, 1));
            EXPECT_TRUE(history->AddRecord(1, rect.data(), int(rect.size())));
            PieceSteps::PieceForm piece;
            piece.name = shape.name;
            piece.material = wxS("Shell fabric");
            piece.keepOld = false;
            piece.frame = {id, id + 1, id + 2, id + 3};
            const std::string made = PieceSteps::Piece(piece);
            EXPECT_TRUE(history->AddRecord(16, made.data(), int(made.size())));
            id += 4;
            x += shape.width + 10;
        }
        history->RefreshAllData();
        EXPECT_TRUE(g.Save(true, false));
        return path;
    }

    // A project file: fill gets the new project, which holds one task
    // ("Zuro project"); the project is saved after it.
    wxString MakeProject(const std::string& name, const std::function<void(CMarkDataManage&)>& fill)
    {
        const wxString path = dir.WxFile(name);
        CMarkDataManage project;
        EXPECT_TRUE(project.New(path));
        fill(project);
        EXPECT_TRUE(project.Save());
        return path;
    }

    // Gives the task rows of the garment's sizes with the sets laid with
    // the grain (the pieces are kept in the project), its pieces and its
    // markers.
    static void Plan(CMarkDataManage& project, CMarkData* task, const wxString& garment,
                     const std::vector<std::pair<std::string, int>>& sets)
    {
        CPieceDataManage pieces;
        EXPECT_TRUE(project.LoadMarkPiece(garment, pieces, true));
        for (const auto& s : sets)
        {
            MARKTABLE row;
            row.file = garment;
            row.size = wxString::FromUTF8(s.first) + wxString::FromUTF8("顺");
            row.sets = s.second;
            task->AddTable(row);
        }
        task->RefleshPieceData(&project, false);
        wxArrayString materials;
        task->GetAllMaterial(materials);
        for (const wxString& m : materials)
            task->DistributeMark(task->AddMark(m));
    }

    // Lays one instance of the task's piece on the marker with its box's
    // right edge at x (cm), turned by the angle (degrees) with the flags
    // when given.
    static void PlaceEndingAt(CMarkData* task, COneMark* mark, const char* piece, const char* size, float x,
                              float angle = 0, uint8_t flags = 0)
    {
        CPieceData* p = nullptr;
        for (int i = 0; i < task->GetPieceCount() && !p; ++i)
        {
            CPieceData* d = task->GetPieceAt(i);
            if (d->GetName() == wxString::FromUTF8(piece) && d->GetSize().StartsWith(wxString::FromUTF8(size)))
                p = d;
        }
        ASSERT_NE(p, nullptr);
        float x1, y1, x2, y2;
        p->GetBoundBox(x1, y1, x2, y2);
        CURMARKPIECE hand;
        hand.file = p->GetFile();
        hand.size = p->GetSize();
        hand.name = p->GetName();
        hand.piece = p;
        hand.method.x = x - (x2 - x1) / 2;
        hand.method.y = (y2 - y1) / 2 + 1;
        hand.method.angle = angle;
        hand.method.flags = flags;
        CCurMarkPieces list;
        list.Add(hand);
        mark->AddMarkInfo(list);
    }

    // Zuro on the project; its panel.
    CMarkPanel* Open(const wxString& project)
    {
        m_frame = Start({project});
        EXPECT_TRUE(m_frame && m_app->IsMarkOpen());
        return m_frame ? m_frame->GetMarkPanel() : nullptr;
    }

    CMarkDataManage& Project() { return m_app->GetMarkDataManage(); }
    CMarkData* Task() { return Project().GetMarkData(); }

    static std::vector<std::string> Items(const wxListBox* list)
    {
        std::vector<std::string> items;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            items.push_back(std::string(list->GetString(i).utf8_str()));
        return items;
    }

    static std::vector<std::string> Figures(const CMarkPanel* panel)
    {
        std::vector<std::string> values;
        for (int i = 0; i < CMarkPanel::FIGURE_COUNT; ++i)
            values.push_back(std::string(panel->GetFigure(CMarkPanel::Figure(i))->GetLabel().utf8_str()));
        return values;
    }

    // Chooses the list's entry as a click does.
    static void Choose(wxListBox* list, const std::string& item)
    {
        const int index = list->FindString(wxString::FromUTF8(item), true);
        ASSERT_NE(index, wxNOT_FOUND) << item;
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(index);
        event.SetString(list->GetString(index));
        list->GetEventHandler()->ProcessEvent(event);
    }

    static void PanelCommand(CMarkPanel* panel, int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(panel);
        panel->GetEventHandler()->ProcessEvent(event);
    }

    // Runs each command of the window and of its panel that opens a dialog
    // (of the marker, the task, the cloth table, the devices, the auto-save
    // time ...); among them are those of the classes in EveryDialog.
    static void OpenEveryDialog(CMainFrame* frame)
    {
        for (int id : {CMainFrame::ID_PRINT_MARK, CMainFrame::ID_CUT_DRAW_MARK, CMainFrame::ID_CUT_MARK,
                       CMainFrame::ID_LASER_CUT_MARK, CMainFrame::ID_SETUP_PLOTTER, CMainFrame::ID_SETUP_CUT_DRAW,
                       CMainFrame::ID_SETUP_CUT, CMainFrame::ID_SETUP_LASER6535, CMainFrame::ID_SETUP_AURI_LASER,
                       CMainFrame::ID_AUTO_SAVE, CMainFrame::ID_ABOUT})
        {
            Command(frame, id);
            Run(0.1);
        }
        for (int id : {CMarkPanel::ID_EDIT_TASK, CMarkPanel::ID_CURRENT_TABLE, CMarkPanel::ID_GRID_SETUP,
                       CMarkPanel::ID_VIEW_OPTION})
        {
            PanelCommand(frame->GetMarkPanel(), id);
            Run(0.1);
        }
    }
    static constexpr const char* EveryDialog[] = {"CPlotMarkDlg", "CCutMarkDlg",        "CAboutDlg",
                                                  "CMarkTaskDlg", "CTableSetupDlg",      "CTableGridDlg",
                                                  "CPieceViewOptionDlg"};

    // ---- real input through the X server
    static void ClickAt(wxWindow* window, const wxPoint& point, bool twice = false)
    {
        wxUIActionSimulator user;
        user.MouseMove(window->ClientToScreen(point));
        Run(0.05);
        if (twice)
            user.MouseDblClick();
        else
            user.MouseClick();
        Run(0.15);
    }

    static void ClickCell(wxGrid* grid, int row, int col)
    {
        grid->MakeCellVisible(row, col);
        const wxRect r = grid->CellToRect(row, col);
        wxPoint at = grid->CalcScrolledPosition(r.GetPosition());
        at += wxPoint(r.width / 2, r.height / 2);
        ClickAt(grid->GetGridWindow(), at);
    }

    // Clicks (or double-clicks) the list's entry where the list shows it. A
    // list filled anew (as the panel does on a click) measures its rows only
    // when the toolkit next lays it out, and until then shows no row at any
    // height: the click waits for the entry to be in sight. A single click
    // returns once the list has chosen the entry.
    static void ClickItem(wxListBox* list, const std::string& item, bool twice = false)
    {
        const int index = list->FindString(wxString::FromUTF8(item), true);
        ASSERT_NE(index, wxNOT_FOUND) << item;
        int y = -1;
        auto inSight = [&] {
            for (y = 0; y < list->GetClientSize().y; ++y)
            {
                if (list->HitTest(wxPoint(8, y)) == index)
                    return true;
            }
            y = -1;
            return false;
        };
        Run(10, inSight);
        ASSERT_GE(y, 0) << item << " is not in sight in the list of client height " << list->GetClientSize().y;
        ClickAt(list, wxPoint(8, y + 4), twice);
        if (twice)
            return;
        Run(10, [&] { return list->GetSelection() == index; });
        ASSERT_EQ(list->GetSelection(), index) << "the click did not choose " << item;
    }

    // Types the text into the cell and ends the entry with Enter.
    static void TypeInCell(wxGrid* grid, int row, int col, const char* text)
    {
        ClickCell(grid, row, col);
        wxUIActionSimulator user;
        user.Text(text);
        Run(0.1);
        user.Char(WXK_RETURN);
        Run(0.2);
    }

    // Replaces what the text box holds by typing.
    static void TypeInto(wxWindow* field, const char* text)
    {
        wxTextCtrl* box = dynamic_cast<wxTextCtrl*>(field);
        ASSERT_NE(box, nullptr);
        box->SetFocus();
        box->SelectAll();
        Run(0.05);
        wxUIActionSimulator user;
        user.Text(text);
        Run(3, [&] { return box->GetValue() == wxString::FromUTF8(text); });
        EXPECT_EQ(box->GetValue(), wxString::FromUTF8(text));
    }

    // Clicks the middle of the window (a button, a check box).
    static void Click(wxWindow* window) { ClickAt(window, wxPoint(window->GetSize().x / 2, window->GetSize().y / 2)); }

    // Clicks the button that ends the modal dialog, and returns at once:
    // the dialog's own loop must take the click, or it could not end.
    static void ClickToEnd(wxWindow* button)
    {
        wxUIActionSimulator user;
        user.MouseMove(button->ClientToScreen(wxPoint(button->GetSize().x / 2, button->GetSize().y / 2)));
        Run(0.05);
        user.MouseClick();
    }

    CMainFrame* m_frame = nullptr;
};

// Answers the modal dialogs of the type D in turn as a user would: each
// action gets the next such dialog once it is on screen, and ends it.
template <class D>
class DialogAnswers : public wxModalDialogHook
{
public:
    explicit DialogAnswers(std::initializer_list<std::function<void(D*)>> actions) : m_actions(actions)
    {
        m_stuck.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (!m_open)
                return;
            ADD_FAILURE() << "the dialog was not ended";
            m_open->EndModal(wxID_CANCEL);
        });
        Register();
    }
    ~DialogAnswers() override { Unregister(); }

    int Shown() const { return m_shown; }
    bool AllAnswered() const { return m_actions.empty(); }

protected:
    int Enter(wxDialog* d) override
    {
        D* dialog = dynamic_cast<D*>(d);
        if (!dialog)
            return wxID_NONE;
        ++m_shown;
        if (m_actions.empty())
        {
            ADD_FAILURE() << "one dialog more than answered";
            dialog->CallAfter([dialog] { dialog->EndModal(wxID_CANCEL); });
            return wxID_NONE;
        }
        std::function<void(D*)> action = m_actions.front();
        m_actions.pop_front();
        m_open = dialog;
        dialog->CallAfter([this, dialog, action] {
            MarkAppTest::Run(0.2);
            dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
            action(dialog);
            // A dialog the action failed to end would hold the test forever.
            m_stuck.StartOnce(10000);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* d) override
    {
        if (d == m_open)
        {
            m_open = nullptr;
            m_stuck.Stop();
        }
    }

private:
    std::deque<std::function<void(D*)>> m_actions;
    int m_shown = 0;
    D* m_open = nullptr;
    wxTimer m_stuck;
};
