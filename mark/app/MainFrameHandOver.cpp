// The main window's hand-over with Vurovi: Turn Vurovi gives Vurovi the
// garment of the open project's name, through a running Vurovi window or by
// starting Vurovi; project paths that Vurovi hands over are opened here, and
// a project that does not exist yet is built from its garment.
#include "mark/app/MainFrame.h"

#include <errno.h>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/Setting.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "mark/app/MarkApp.h"
#include "output/CutConfig.h"
#include "output/Devices.h"
#include "platform/MessageBox.h"

namespace {
CMarkApp& App()
{
    return *static_cast<CMarkApp*>(wxApp::GetInstance());
}

// The path with its extension replaced (or appended when it has none).
wxString WithExtension(const wxString& path, const wxString& extension)
{
    wxFileName name(path);
    name.SetExt(extension);
    return name.GetFullPath();
}

// Sets laid with the grain: the size text ends with this mark.
const wxUniChar WithGrain(0x987A);
} // namespace

void CMainFrame::CutTableSize(const wxString& model, double& width, double& length)
{
    if (!LeadingNumber(model, width))
        width = 0;
    const size_t x = model.find_first_of(wxS("xX"));
    if (x == wxString::npos || !LeadingNumber(model.Mid(x + 1), length))
        length = 0;
}

void CMainFrame::OnTurnDesign(wxCommandEvent&)
{
    FocusCanvas();
    const wxString project = App().IsMarkOpen() ? App().GetMarkDataManage().GetFile() : wxString();
    const wxString vurovi = CSetting::GetIniString(wxS("Execute"), wxS("Vurovi"), wxString());
    if (vurovi.empty())
        return;
    const wxString garment = project.empty() ? wxString() : WithExtension(project, wxS("zid"));
    HandOver(vurovi, _("Pattara Vurovi System"), garment);
}

void CMainFrame::OnHandOverPath(const wxString& path)
{
    if (path.empty() || (App().IsMarkOpen() && App().GetMarkDataManage().GetFile() == path))
        return;
    if (!CloseBeforeContinuing(_("Already opened one garment! Will you close current garment and continue?")))
        return;
    App().OpenMarkFile(path);
}

bool CMainFrame::OpenFromDesign(const wxString& path)
{
    const wxString garment = WithExtension(path, wxS("zid"));
    if (!wxFileName::FileExists(garment))
        return false;
    if (!App().CloseMarkFile())
        return false;

    double tableWidth = 0, tableLength = 0;
    const CUTCONFIG* cut = GetCutConfig();
    if (cut)
        CutTableSize(cut->GetModelString(cut->m_nModel), tableWidth, tableLength);

    // What could not be written is told; nothing is opened then.
    const auto notBuilt = [&](int error) {
        ShowMessageBox(wxString::Format(_("The project \"%s\" could not be built from the garment \"%s\": the file "
                                          "could not be written (%s)."),
                                        path, garment, WhyNotWritten(path, error)),
                       _("Information"), wxOK | wxICON_ERROR, this);
        return false;
    };
    CMarkDataManage project;
    errno = 0;
    if (!project.New(path))
        return notBuilt(errno);
    wxArrayString sizes;
    {
        CPieceDataManage pieces;
        project.LoadMarkPiece(garment, pieces, true);
        pieces.GetSizes(&sizes);
    }

    CMarkData* task = project.GetMarkData();
    task->EnableAutoPage(true);
    task->SetPageLength(float(tableLength / 100));
    task->SetMaterialGroup(true);
    task->EnableShowSew(true);
    task->EnableShowFrame(false);
    task->EnableShowInner(true);
    task->EnableShowGarment(false);
    task->EnableShowMaterial(false);
    task->EnableShowName(true);
    task->EnableShowSize(true);
    task->EnableShowGrain(false);
    task->EnableShowShrink(false);
    task->EnableShowSizeSN(false);
    task->EnableShowSetIndex(false);
    for (const wxString& size : sizes)
    {
        if (size.empty() || size.Last() != WithGrain)
            continue;
        MARKTABLE row;
        row.file = garment;
        row.size = size;
        row.sets = 1;
        task->AddTable(row);
    }
    task->RefleshPieceData(&project, false);

    wxArrayString materials;
    task->GetAllMaterial(materials);
    for (const wxString& material : materials)
    {
        COneMark* marker = task->AddMark(material);
        if (!marker)
            continue;
        task->DistributeMark(marker);
        marker->SetWidth(float(tableWidth / 100));
        marker->SetPieceSpace(0.5f);
    }
    errno = 0;
    if (project.Save(path))
        return true;
    const int error = errno;
    // The empty project written first is not this garment's: it must not
    // be opened as if it were.
    project.Destroy();
    {
        wxLogNull quiet;
        wxRemoveFile(path);
    }
    return notBuilt(error);
}
