// The main frame's commands that make a new garment document from a file of
// another kind: an older garment file (.gmt), the outlines of a plot file
// and a DXF file.
//
// The new document is built beside its target and takes the target's place
// only once it is whole and saved: a file already at the target (the user
// agreed to replace it) stays as it was when the import fails, throws or is
// refused.
#include "design/app/MainFrame.h"

#include <unistd.h>

#include <wx/busyinfo.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "design/app/DesignApp.h"
#include "design/app/PlotImport.h"
#include "design/canvas/DesignWnd.h"
#include "design/exchange/ConvertDXF.h"
#include "design/exchange/HpglOptionDlg.h"
#include "design/exchange/ImportDxfDlg.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/Setting.h"
#include "garvel/garment/Garment.h"
#include "garvel/history/ActionList.h"
#include "garvel/marker/PieceDataManage.h"
#include "platform/MessageBox.h"
#include "shell/AnyCaseWildcard.h"
#include "shell/GarmentFileSelector.h"

namespace {
const wxChar* const RecentKey = wxS("DesignFiles");
const wxString DxfSection = wxS("ImportDXF");

void Inform(const wxString& text, wxWindow* parent)
{
    ShowMessageBox(text, _("Information"), wxOK | wxICON_INFORMATION, parent);
}

// The garment being built for a target path: at a free path beside the
// target until Finish renames it over the target. Gone with the document
// unless finished.
class CNewDocument
{
public:
    CNewDocument(CGarment& garment, const wxString& target) : m_garment(garment), m_target(target)
    {
        const wxFileName name(target);
        for (unsigned i = 0;; ++i)
        {
            wxFileName work(name.GetPath(), wxString::Format(wxS(".%s.%ld-%u.new"), name.GetFullName(),
                                                            long(getpid()), i));
            if (!work.Exists(wxFILE_EXISTS_ANY))
            {
                m_work = work.GetFullPath();
                break;
            }
        }
    }
    ~CNewDocument()
    {
        if (m_done)
            return;
        m_garment.Destroy();
        if (wxFileName::FileExists(m_work))
            wxRemoveFile(m_work);
    }
    CNewDocument(const CNewDocument&) = delete;
    CNewDocument& operator=(const CNewDocument&) = delete;

    // Where the document is built.
    const wxString& Work() const { return m_work; }

    // A new document of the one size "S" (the base) in the unit; false
    // after "Fail to create garment file !".
    bool New(UNIT unit, wxWindow* parent)
    {
        if (!m_garment.New(m_work))
        {
            m_garment.Destroy();
            Inform(_("Fail to create garment file !"), parent);
            return false;
        }
        CGrid* grid = m_garment.GetSizeGrid();
        grid->SetPrimary(false, wxS("S"));
        grid->RemoveColumn(wxS("M"));
        grid->RemoveColumn(wxS("L"));
        grid->SetUnit(unit);
        return true;
    }

    // Saves the document beside the target, without marker-side piece
    // data, and puts it in the target's place; false, and no document, when
    // either fails. With pieces the piece data is then made under the
    // target's name (its plots show the file's name) and saved in place; a
    // failure of that save has been shown and leaves the document open.
    bool Finish(CDesignApp& app, bool pieces, wxWindow* parent)
    {
        if (!app.SaveGarment(false))
            return false;
        if (!wxRenameFile(m_work, m_target, true))
        {
            Inform(_("Fail to create garment file !"), parent);
            return false;
        }
        m_garment.SetFile(m_target);
        m_done = true;
        if (pieces)
            app.SaveGarment(true);
        return true;
    }

private:
    CGarment& m_garment;
    wxString m_target;
    wxString m_work;
    bool m_done = false;
};

// The source file the user picked, when it exists. Files from other
// systems come in any letter case ("COAT.GMT", "cut.PLT").
wxString AskSource(const wxString& title, const wxString& filter, wxWindow* parent)
{
    const wxString path =
        GarmentFileSelector(true, title, wxString(), wxString(), wxString(), AnyCaseWildcard(filter), parent);
    return !path.empty() && wxFileName::FileExists(path) ? path : wxString();
}

// The path of the new document, beside the source under its name; empty
// when the user cancels.
wxString AskTarget(const wxString& source, wxWindow* parent)
{
    const wxFileName name(source);
    return GarmentFileSelector(false, _("Create new garment file"), name.GetPath(), name.GetName(), wxS("zid"),
                               _("Garment file (*.zid)|*.zid"), parent);
}
} // namespace

void CMainFrame::OnImportGmt(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !AskToCloseGarment())
        return;
    const wxString source = AskSource(_("Select gmt file"), _("gmt file (*.gmt)|*.gmt"), this);
    if (source.empty())
        return;
    const wxString target = AskTarget(source, this);
    if (target.empty())
        return;
    CGarment& garment = app->GetGarment();
    CNewDocument document(garment, target);
    // The reader tells the user why a file cannot be read.
    if (!garment.LoadCad1(source, document.Work()) || !document.Finish(*app, false, this))
        return;
    OnGarmentLoaded();
    app->StartAutoSave();
    m_canvas->SelectZoomTool();
}

void CMainFrame::OnImportPlt(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !AskToCloseGarment())
        return;
    const wxString source =
        AskSource(_("Select hpgl file"),
                  _("hpgl file (*.plt;*.plo;*.prn;*.hpg;*.hp2)|*.plt;*.plo;*.prn;*.hpg;*.hp2"), this);
    if (source.empty())
        return;
    const wxString target = AskTarget(source, this);
    if (target.empty())
        return;

    CPieceDataManage pieces;
    bool structure = false;
    {
        CHpglOptionDlg dialog(this, CHpglOptionDlg::ID, _("Import hpgl file"), wxDefaultPosition, wxSize(400, 300),
                              wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX);
        dialog.LoadFile(source, &pieces);
        dialog.ShowModal();
        structure = dialog.IsStructure();
    }
    if (!structure && pieces.GetDataCount() == 0)
        return;
    // A plot larger than any garment would be saved as a document that
    // does not open again.
    for (CPieceData* data = pieces.GetFirstData(); data; data = pieces.GetNextData())
        if (!CPlotImport::Holds(*data, structure))
        {
            Inform(_("The plot is too large to be imported !"), this);
            return;
        }

    CGarment& garment = app->GetGarment();
    CNewDocument document(garment, target);
    if (!document.New(UNIT_CM, this))
        return;
    // Plain data of the one size, not recorded steps.
    garment.UseActList(false);
    {
        // Nothing else runs on the half-made document until it is saved: no
        // command, no automatic save.
        wxWindowDisabler disabled;
        {
            wxBusyInfo busy(_("Now is generating grid data ..."), this);
            CActionList* history = garment.GetActionList();
            history->GenNewData();
            CPlotImport plot(history->GetDM());
            for (CPieceData* data = pieces.GetFirstData(); data; data = pieces.GetNextData())
            {
                plot.AddPieceData(*data, structure);
                wxYieldIfNeeded();
            }
        }
        if (!document.Finish(*app, true, this))
            return;
    }
    OnGarmentLoaded();
    app->StartAutoSave();
    m_canvas->SelectZoomTool();
}

void CMainFrame::OnImportDxf(wxCommandEvent&)
{
    CDesignApp* app = CDesignApp::Running();
    if (!app || !AskToCloseGarment())
        return;
    int unit = CSetting::GetIniInt(DxfSection, wxS("Unit"), 0);
    if (unit < 0 || unit > 2)
        unit = 0;
    bool autoSort = CSetting::GetIniBool(DxfSection, wxS("AutoSort"), false);
    bool smooth = CSetting::GetIniBool(DxfSection, wxS("Smooth"), false);
    bool autoJoin = CSetting::GetIniBool(DxfSection, wxS("AutoJoint"), false);
    bool autoDecrease = CSetting::GetIniBool(DxfSection, wxS("AutoDecreamentPoints"), false);

    CImportDxfDlg dialog(this, CImportDxfDlg::ID, _("Import dxf file"), wxDefaultPosition, wxSize(400, 300),
                         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    dialog.m_unit->SetSelection(unit);
    dialog.m_autoSort->SetValue(autoSort);
    dialog.m_smooth->SetValue(smooth);
    dialog.m_autoJoin->SetValue(autoJoin);
    dialog.m_autoDecrease->SetValue(autoDecrease);
    if (dialog.ShowModal() == wxID_OK)
    {
        unit = dialog.m_unit->GetSelection();
        if (unit < 0 || unit > 2)
            unit = 0;
        autoSort = dialog.m_autoSort->GetValue();
        smooth = dialog.m_smooth->GetValue();
        autoJoin = dialog.m_autoJoin->GetValue();
        autoDecrease = dialog.m_autoDecrease->GetValue();

        CConvertDXF converter;
        bool loaded = false;
        try
        {
            loaded = converter.LoadFile(dialog.m_dxfPath->GetValue());
        }
        catch (...)
        {
            loaded = false;
        }
        if (!loaded)
            Inform(_("Fail to import dxf file !"), this);
        else
        {
            const wxString target = dialog.m_garmentPath->GetValue();
            CGarment& garment = app->GetGarment();
            CNewDocument document(garment, target);
            if (document.New(UNIT(unit + UNIT_CM), this))
            {
                bool imported = true;
                try
                {
                    converter.ImportToGarment(&garment, autoSort, smooth, autoJoin, autoDecrease);
                }
                catch (...)
                {
                    imported = false;
                    garment.Destroy();
                    Inform(_("Fail to import dxf file !"), this);
                }
                // A garment holding what its file cannot would be saved as a
                // document that does not open again.
                float beyond = 0;
                if (imported && CConvertDXF::FindValueBeyond(&garment, beyond))
                {
                    imported = false;
                    Inform(wxString::Format(_("The dxf file holds the value %s, beyond what a garment file can "
                                              "hold (%s either side of 0); nothing is imported !"),
                                            wxString::Format(wxS("%g"), double(beyond)),
                                            wxString::Format(wxS("%g"), double(CMathOp::MaxCoordinate))),
                           this);
                }
                if (imported && document.Finish(*app, true, this))
                {
                    CSetting::AddRecentFile(RecentKey, target);
                    app->UpdateRecentFilesMenu();
                    OnGarmentLoaded();
                    m_canvas->SelectZoomTool();
                }
            }
        }
    }
    CSetting::SetIniInt(DxfSection, wxS("Unit"), unit);
    CSetting::SetIniBool(DxfSection, wxS("AutoSort"), autoSort);
    CSetting::SetIniBool(DxfSection, wxS("Smooth"), smooth);
    CSetting::SetIniBool(DxfSection, wxS("AutoJoint"), autoJoin);
    CSetting::SetIniBool(DxfSection, wxS("AutoDecreamentPoints"), autoDecrease);
}
