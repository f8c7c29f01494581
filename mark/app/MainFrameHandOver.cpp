// The main window's hand-over with Vurovi: Turn Vurovi gives Vurovi the
// garment of the open project's name, through a running Vurovi window or by
// starting Vurovi; project paths that Vurovi hands over are opened here, a
// project that does not exist yet is built from its garment, and one whose
// garment has changed its pieces since is offered their refresh.
#include "mark/app/MainFrame.h"

#include <errno.h>

#include <string>

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/marker/MarkData.h"
#include "garvel/marker/MarkDataManage.h"
#include "garvel/marker/MarkTable.h"
#include "garvel/marker/OneMark.h"
#include "garvel/marker/PieceDataManage.h"
#include "mark/app/MarkApp.h"
#include "mark/app/MarkPanel.h"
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

// The piece-data section of the pieces as it is written.
std::string SectionBytes(const CPieceDataManage& pieces)
{
    CMemFile out;
    pieces.Save(&out);
    return std::string(out.GetData(), size_t(out.GetLength()));
}

// Whether the pieces saved in the garment file, when it can be read and
// holds any, are not those the project keeps of it. A project that keeps
// none of that garment has nothing grown old. The pieces compare as the
// section that holds them is written.
bool SavedPiecesDiffer(CMarkDataManage& project, const wxString& garment)
{
    CPieceDataManage kept;
    if (!project.LoadMarkPiece(garment, kept, false))
        return false;
    CPieceDataManage saved;
    if (!CGarment::LoadPieceData(garment, saved) || saved.GetDataCount() == 0)
        return false;
    return SectionBytes(saved) != SectionBytes(kept);
}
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
    if (path.empty())
        return;
    if (App().IsMarkOpen() && App().GetMarkDataManage().GetFile() == path)
    {
        OfferPieceRefresh();
        return;
    }
    if (!CloseBeforeContinuing(_("Already opened one garment! Will you close current garment and continue?")))
        return;
    if (App().OpenMarkFile(path))
        OfferPieceRefresh();
}

void CMainFrame::OfferPieceRefresh()
{
    if (!App().IsMarkOpen() || !m_markPanel)
        return;
    CMarkDataManage& project = App().GetMarkDataManage();
    const wxString garment = WithExtension(project.GetFile(), wxS("zid"));
    // Any task may lay the garment, the current one or not.
    wxArrayString laid;
    for (int i = 0; CMarkData* task = project.GetMarkData(i); ++i)
        task->GetGarments(&laid);
    if (laid.Index(garment, true) == wxNOT_FOUND || !SavedPiecesDiffer(project, garment))
        return;
    const wxString question =
        wxString::Format(_("The pieces saved in the garment \"%s\" differ from this project's copy of them: what was "
                           "added, changed or removed there is not in the markers. Refresh the project's pieces from "
                           "the garment now?"),
                         garment);
    if (ShowMessageBox(question, _("Information"), wxYES_NO | wxICON_QUESTION, this) != wxYES)
        return;
    m_markPanel->RefreshGarment(garment);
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
    const auto notBuilt = [&](const wxString& reason) {
        ShowMessageBox(wxString::Format(_("The project \"%s\" could not be built from the garment \"%s\": the file "
                                          "could not be written (%s)."),
                                        path, garment, reason),
                       _("Information"), wxOK | wxICON_ERROR, this);
        return false;
    };
    // What was written but is refused when read back is not this garment's
    // project either: it is removed, so that nothing opens it later.
    const auto notReadBack = [&](const wxString& reason) {
        bool removed = false;
        {
            wxLogNull quiet;
            removed = wxRemoveFile(path);
        }
        const wxString text =
            removed ? _("The project \"%s\" could not be built from the garment \"%s\": the file was written, but "
                        "could not be read back (%s); it has been removed.")
                    : _("The project \"%s\" could not be built from the garment \"%s\": the file was written, but "
                        "could not be read back (%s).");
        ShowMessageBox(wxString::Format(text, path, garment, reason), _("Information"), wxOK | wxICON_ERROR, this);
        return false;
    };
    CMarkDataManage project;
    bool written = false;
    wxString why;
    if (!project.New(path, &written, &why))
        return written ? notReadBack(why) : notBuilt(why);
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
    return notBuilt(WhyNotWritten(path, error));
}
