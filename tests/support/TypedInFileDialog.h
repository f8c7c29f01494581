#pragma once

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "tests/support/EventLoop.h"

// Answers a file dialog with the path as a user does: the folder opened
// first, then the name typed in it, then OK. The chooser takes each in its
// own time, longer on a busy machine; a name set before its folder is
// loaded may still be changed by the chooser (the toolkit gives a name
// without extension the filter's when the folder changes under it).
inline void TypedInFileDialog(wxFileDialog* dialog, const wxString& path)
{
    const wxFileName file(path);
    dialog->SetDirectory(file.GetPath());
    RunEventLoop(10, [&] { return dialog->GetDirectory() == file.GetPath(); });
    RunEventLoop(0.1);
    dialog->SetFilename(file.GetFullName());
    RunEventLoop(10, [&] { return dialog->GetPath() == path; });
    RunEventLoop(0.1);
    dialog->EndModal(wxID_OK);
}
