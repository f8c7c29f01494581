#pragma once

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "bench/support/BenchWindow.h"
#include "design/canvas/DesignWnd.h"

// A canvas for the design benches: a borderless frame at the top left of
// the screen with this client size, the canvas filling it, shown and its
// view made. The frame is the caller's (wx deletes it with the app).
inline CDesignWnd* ShowBenchCanvas(wxFrame*& frame, const wxString& title, const wxSize& clientSize)
{
    frame = new wxFrame(nullptr, wxID_ANY, title, wxPoint(0, 0), wxDefaultSize, wxBORDER_NONE);
    frame->SetClientSize(clientSize);
    CDesignWnd* canvas = new CDesignWnd(frame);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(canvas, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->Show();
    YieldUntilShown(canvas);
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
