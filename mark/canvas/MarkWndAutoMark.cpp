// The marker canvas: automatic marking by Layrun, the commands that choose
// the pieces to send, and the choice of where Layrun is.
#include <string>
#include <vector>

#include <wx/dirdlg.h>
#include <wx/filefn.h>
#include <wx/intl.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceData.h"
#include "garvel/marker/PieceNum.h"
#include "mark/canvas/MarkWnd.h"
#include "mark/canvas/Nester.h"
#include "platform/MessageBox.h"
#include "platform/SettingsNotSaved.h"
#include "shell/AppDialog.h"

namespace {
const wxString Section = wxS("AutoMark");

// How many instances of the target are still to be placed.
int Remaining(COneMark& mark, const PIECENUM& target)
{
    return target.count - mark.GetMarked(target.piece);
}

// The target sent with the count, its piece counted as marked by that many
// while the run lasts.
void Send(CPieceNumArray& list, const PIECENUM& target, int count)
{
    PIECENUM entry = target;
    entry.count = count;
    list.Add(entry);
    if (target.piece)
        target.piece->SetMarked(target.piece->GetMarked() + count);
}

// What remains of every target, in target order.
void SendRemaining(COneMark& mark, CPieceNumArray& list)
{
    CPieceNumArray& targets = mark.GetTargetPieces();
    for (size_t k = 0; k < targets.GetCount(); ++k)
    {
        const int remaining = Remaining(mark, targets[k]);
        if (remaining > 0)
            Send(list, targets[k], remaining);
    }
}

// The minutes for a run, asked with the last ones given; stored when the
// user confirms, -1 when he cancels.
int AskMinutes(wxWindow* parent, const wxString& message, const wxString& key, int initial)
{
    const long minutes = GetNumberFromUser(message, _("Time (Minute):"), _("Time input dialog"),
                                           CSetting::GetIniInt(Section, key, initial), 1, 1200, parent);
    if (minutes < 1)
        return -1;
    CSetting::SetIniInt(Section, key, int(minutes));
    return int(minutes);
}

// The marker's placements and cuts; empty when they cannot be kept.
std::string LayoutOf(const COneMark& mark)
{
    std::string layout;
    if (!mark.KeepLayout(layout))
        layout.clear();
    return layout;
}
} // namespace

void CMarkWnd::QuickMark()
{
    COneMark* mark = GetCurMark();
    if (!mark)
        return;
    const std::string found = LayoutOf(*mark);
    RemoveParked(false);
    CPieceNumArray list;
    SendRemaining(*mark, list);
    RunNester(&list, 1, 0, found);
}

void CMarkWnd::PackMark()
{
    if (!GetCurMark())
        return;
    const int minutes = AskMinutes(this, _("Please input auto pack time"), wxS("PackTime"), 2);
    if (minutes < 0)
        return;
    const std::string found = LayoutOf(*GetCurMark());
    RemoveParked(false);
    // The pack works on the pieces already placed.
    CPieceNumArray list;
    RunNester(&list, 2, minutes, found);
}

void CMarkWnd::CompleteMark()
{
    if (!GetCurMark())
        return;
    const int minutes = AskMinutes(this, _("Please input complete mark time"), wxS("CompleteTime"), 30);
    if (minutes < 0)
        return;
    COneMark* mark = GetCurMark();
    const std::string found = LayoutOf(*mark);
    RemoveParked(false);
    CPieceNumArray list;
    SendRemaining(*mark, list);
    RunNester(&list, 3, minutes, found);
}

void CMarkWnd::OneSetMark()
{
    COneMark* mark = GetCurMark();
    if (!mark)
        return;
    const std::string found = LayoutOf(*mark);
    RemoveParked(false);
    CPieceNumArray& targets = mark->GetTargetPieces();
    std::vector<const PIECENUM*> rest;
    for (size_t k = 0; k < targets.GetCount(); ++k)
        rest.push_back(&targets[k]);
    CPieceNumArray list;
    while (!rest.empty())
    {
        const PIECENUM& first = *rest.front();
        auto twin = rest.begin() + 1;
        while (twin != rest.end() &&
               !((*twin)->file == first.file && (*twin)->name == first.name && (*twin)->size == first.size))
            ++twin;
        if (Remaining(*mark, first) > 0)
            Send(list, first, 1);
        else if (twin != rest.end() && Remaining(*mark, **twin) > 0)
            Send(list, **twin, 1);
        if (twin != rest.end())
            rest.erase(twin);
        rest.erase(rest.begin());
    }
    RunNester(&list, 1, 0, found);
}

void CMarkWnd::ChooseNesterPath()
{
    const wxString chosen = wxDirSelector(_("Software path"), CSetting::GetIniString(Section, wxS("NesterPath"), wxString()),
                                          0, wxDefaultPosition, this);
    if (!chosen.empty())
        KeepNesterPath(chosen);
}

void CMarkWnd::KeepNesterPath(const wxString& chosen)
{
    if (!wxDirExists(chosen))
    {
        ShowMessageBox(_("This path is not existed !"), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    wxString folder = chosen;
    if (!folder.EndsWith(wxS("/")))
        folder += wxS("/");
    CNester nester;
    if (nester.FindProgram(folder).empty())
    {
        ShowMessageBox(_("Not found Layrun.exe file!"), _("Information"), wxOK | wxICON_INFORMATION, this);
        return;
    }
    if (!CSetting::SetIniString(Section, wxS("NesterPath"), folder))
        ShowSettingsNotSaved(CSetting::GetIniFile(), false, this);
}

void CMarkWnd::RunNester(CPieceNumArray* list, int mode, int minutes)
{
    COneMark* mark = GetCurMark();
    RunNester(list, mode, minutes, mark ? LayoutOf(*mark) : std::string());
}

void CMarkWnd::RunNester(CPieceNumArray* list, int mode, int minutes, const std::string& found)
{
    CMarkData* task = GetMarkData();
    COneMark* mark = task ? task->GetCurMark() : nullptr;
    if (!list || (list->GetCount() == 0 && mode != 2) || !mark || mode < 1 || mode > 3)
        return;
    if (m_nestWatcher)
        m_nestWatcher(*list, mode, minutes);
    const std::string before = LayoutOf(*mark);
    CNester nester;
    int result = 0;
    bool done = false;
    if (mode == 1)
        done = nester.QuickNest(this, mark, list, result);
    else if (mode == 2)
        done = nester.PackNest(this, mark, list, minutes, result);
    else
        done = nester.CompleteNest(this, mark, list, minutes, result);
    // A layout loaded before a cancel or a failure is one step too, so that
    // one Undo goes back to the layout before the command. A run that came
    // to nothing leaves the marker as the command found it: the parked
    // pieces it took away come back, and the undo stack stays as it was.
    if (done || LayoutOf(*mark) != before)
        mark->SaveUndo();
    else if (!found.empty() && found != before)
        mark->PutBackLayout(found);
    RefreshPanel(true, false);
    task->SetCurMark(mark);
    RefreshPanel(false, true);
    Render(false);
    if (result == 4)
        ShowMessageBox(_("Action failed! Check pieces overlapped!"), _("Information"), wxOK | wxICON_INFORMATION,
                       this);
    // A file of the run that could not be written or read back, or a copy
    // of Layrun that could not be started, named with the reason.
    else if (!nester.GetFailure().empty())
        ShowMessageBox(nester.GetFailure(), _("Information"), wxOK | wxICON_ERROR, this);
}
