#pragma once

// The scene of the marker canvas benchmarks.
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/utils.h>

#include "bench/support/BenchProgram.h"
#include "bench/support/BenchScene.h"
#include "bench/support/BenchWindow.h"
#include "bench/support/NotchedPiece.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/OneMark.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"
#include "mark/canvas/MarkWnd.h"

// Zuro's application object with the marker panel on a frame of its own,
// and one marker for each count of placed pieces in the project's task.
class Scene
{
public:
    static constexpr int Pieces = 10;
    // Pieces laid in a column across the 1.5 m cloth.
    static constexpr int PerColumn = 12;

    Scene()
    {
        if (!StartBenchProgram<CMarkApp>(m_folder, "/tmp/zuro-render-bench-XXXXXX", "ZuroCanvasBench"))
            return;
        const wxString path = wxString::FromUTF8(m_folder + "/render.tmk");
        {
            CMarkDataManage project;
            if (!project.New(path))
                return;
        }
        if (!App().OpenMarkFile(path))
            return;
        m_task = App().GetMarkDataManage().GetMarkData();
        for (int k = 0; k < Pieces; ++k)
        {
            m_pieces[k] = std::make_unique<CPieceData>();
            NotchedPiece(*m_pieces[k], k, 12, 10);
            m_pieces[k]->SetColor(0x3060C0 + 0x101010 * k);
        }
        for (int count : {100, 500, 1000})
            m_marks[count] = MakeMarker(count);

        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxDefaultPosition, wxSize(1280, 900));
        m_panel = new CMarkPanel(m_frame, 10023, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
        m_frame->Show();
        // GTK gives the canvas its window only once it is on the screen.
        CMarkWnd* canvas = m_panel->GetMarkWnd();
        YieldUntil([canvas] { return canvas->IsShownOnScreen() && canvas->GetClientSize().y > 100; });
        canvas->FocusAndRedraw();
        m_ready = canvas->HasContext();
    }

    ~Scene() { std::filesystem::remove_all(m_folder); }

    static CMarkApp& App() { return *static_cast<CMarkApp*>(wxApp::GetInstance()); }

    // The canvas showing the marker of that many pieces; null when the
    // scene could not be made.
    CMarkWnd* Show(int count)
    {
        if (!m_ready || !m_marks.count(count))
            return nullptr;
        m_task->SetCurMark(m_marks[count]);
        m_marks[count]->GetMarkLength();
        return m_panel->GetMarkWnd();
    }

    // Another marker of that many placed pieces, for a benchmark to change.
    COneMark* MakeMarker(int count)
    {
        COneMark* mark = m_task->AddMark(wxString::Format(wxS("cloth %d"), count));
        mark->SetWidth(1.5f);
        CCurMarkPieces hands;
        for (int k = 0; k < Pieces; ++k)
            mark->AddTargetPiece(m_pieces[k].get(), false, count / Pieces);
        for (int n = 0; n < count; ++n)
        {
            CURMARKPIECE h;
            static_cast<ONEPIECE&>(h) = m_pieces[n % Pieces]->GetPiece();
            h.method.x = 8 + 14 * float(n / PerColumn);
            h.method.y = 7 + 12 * float(n % PerColumn);
            hands.Add(h);
        }
        mark->AddMarkInfo(hands);
        return mark;
    }

    CMarkData* GetTask() const { return m_task; }

private:

    std::string m_folder;
    std::unique_ptr<CPieceData> m_pieces[Pieces];
    CMarkData* m_task = nullptr;
    std::map<int, COneMark*> m_marks;
    wxFrame* m_frame = nullptr;
    CMarkPanel* m_panel = nullptr;
    bool m_ready = false;
};

inline Scene& TheScene() { return TheBenchScene<Scene>(); }

