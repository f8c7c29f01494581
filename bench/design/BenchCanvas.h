#pragma once

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "design/canvas/DesignWnd.h"

// What the design benchmarks that draw share. Header-only: each benchmark
// program is built from its own folder.

// A borderless frame at the screen's corner whose client area of that size
// is all canvas, shown and waited for (two seconds at most), the view made.
// The frame is the caller's to keep; the canvas goes with it.
inline CDesignWnd* ShowCanvasFrame(wxFrame*& frame, int width, int height, const wxString& title = wxS("bench"))
{
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
    frame->SetClientSize(width, height);
    CDesignWnd* canvas = new CDesignWnd(frame);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    for (int i = 0; i < 400 && !canvas->IsShownOnScreen(); ++i)
    {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    wxTheApp->Yield(true);
    canvas->InitView();
    return canvas;
}

// The 95th percentile of the repetitions, for ComputeStatistics.
inline double Percentile95(const std::vector<double>& v)
{
    std::vector<double> sorted(v);
    std::sort(sorted.begin(), sorted.end());
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, size_t(0.95 * double(sorted.size())))];
}
