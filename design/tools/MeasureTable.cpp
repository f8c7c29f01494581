#include "design/tools/MeasureTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "design/app/DBM.h"
#include "design/app/DesignApp.h"
#include "design/canvas/DesignWnd.h"
#include "shell/IconResource.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Column.h"
#include "garvel/garment/Garment.h"
#include "garvel/garment/Grid.h"
#include "garvel/history/ActionList.h"
#include "output/FloatArray.h"
#include "platform/MessageBox.h"

CGrid* CMeasureTable::SizeGrid()
{
    CDesignApp* app = CDesignApp::Running();
    return app ? app->GetGarment().GetSizeGrid() : nullptr;
}

int CMeasureTable::SizeCount(const CGrid* grid)
{
    return grid && grid->GetColumnCount() > 1 ? grid->GetColumnCount() - 1 : 0;
}

wxString CMeasureTable::Format(float value)
{
    return CNumberText::Fixed(double(value), 2);
}

wxString CMeasureTable::UnitName()
{
    const CGrid* grid = SizeGrid();
    return CUnit::GetUnitName(grid ? grid->GetUnit() : UNIT(2));
}

wxTextCtrl* CMeasureTable::NewValueField(wxWindow* parent, int id)
{
    // 70 wide; a GTK text field needs its own height to show its text.
    return new wxTextCtrl(parent, id, wxS("0"), wxDefaultPosition, wxSize(70, -1), wxTE_READONLY | wxBORDER_STATIC);
}

wxListCtrl* CMeasureTable::NewTable(wxWindow* parent, int id)
{
    return new wxListCtrl(parent, id, wxDefaultPosition, wxSize(350, 64),
                          wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
}

void CMeasureTable::CreateRecordingControls(wxDialog* dialog, wxWindow* lead, int checkId, int nameId, int tableId,
                                            wxTextCtrl** value, wxStaticText** unit, wxCheckBox** check,
                                            wxComboBox** name, wxListCtrl** table)
{
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    dialog->SetSizer(top);

    wxBoxSizer* first = new wxBoxSizer(wxHORIZONTAL);
    top->Add(first, 0, wxLEFT | wxRIGHT | wxTOP, 5);
    if (!lead)
        lead = new wxStaticText(dialog, wxID_STATIC, _("Length1"));
    first->Add(lead, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    *value = NewValueField(dialog, 10000);
    first->Add(*value, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    *unit = new wxStaticText(dialog, wxID_STATIC, UnitName());
    first->Add(*unit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    first->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    wxButton* ok = new wxButton(dialog, wxID_OK, _("&OK"));
    ok->SetDefault();
    first->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* second = new wxBoxSizer(wxHORIZONTAL);
    top->Add(second, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    *check = new wxCheckBox(dialog, checkId, _("Add to size grid"));
    (*check)->SetValue(false);
    second->Add(*check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    *name = new wxComboBox(dialog, nameId, wxString(), wxDefaultPosition, wxSize(100, -1), 0, nullptr,
                           wxCB_DROPDOWN);
    second->Add(*name, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    second->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    second->Add(new wxButton(dialog, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* third = new wxBoxSizer(wxHORIZONTAL);
    top->Add(third, 1, wxEXPAND | wxALL, 5);
    *table = NewTable(dialog, tableId);
    third->Add(*table, 1, wxEXPAND | wxALL, 5);
}

void CMeasureTable::FinishDialog(wxDialog* dialog, wxListCtrl* table, const std::vector<wxString>& rows,
                                 wxComboBox* names)
{
    FinishDialogLayout(dialog);

    table->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, 65);
    const CGrid* grid = SizeGrid();
    for (int i = 0; i < SizeCount(grid); ++i)
        table->InsertColumn(i + 1, grid->GetColumn(i)->GetName(), wxLIST_FORMAT_LEFT, 60);
    for (size_t row = 0; row < rows.size(); ++row)
        table->InsertItem(long(row), rows[row]);

    CDesignApp* app = CDesignApp::Running();
    if (names && app && app->GetDBM())
        for (const wxString& part : app->GetDBM()->BodyParts)
            names->Append(part);
}

void CMeasureTable::Fill(CDesignWnd* canvas, wxListCtrl* table, const std::vector<wxTextCtrl*>& fields,
                         bool switchSizes, const SizeMeasure& measure, CFloatArray* values)
{
    if (values)
        values->DoEmpty();
    CActionList* history = canvas && table ? canvas->GetActionList() : nullptr;
    CGrid* grid = history && history->GetGarment() ? history->GetGarment()->GetSizeGrid() : nullptr;
    if (!grid)
        return;
    for (long row = 0; row < table->GetItemCount(); ++row)
        for (int column = 1; column < table->GetColumnCount(); ++column)
            table->SetItem(row, column, wxString());
    const wxString current = history->GetCurSize();
    int base = -1;
    const int sizes = SizeCount(grid);
    for (int i = 0; i < sizes; ++i)
    {
        const CColumn* column = grid->GetColumn(i);
        const wxString size = column->GetName();
        if (switchSizes)
            history->ShowSize(size);
        const std::vector<float> cells = measure(switchSizes ? canvas->GetDM() : canvas->GetSizeDM(size));
        if (column->IsPrimary())
            base = i;
        if (values)
            values->Add(cells.empty() ? 0.0f : cells[0]);
        for (size_t row = 0; row < cells.size(); ++row)
        {
            const wxString text = Format(cells[row]);
            if (size == current && row < fields.size() && fields[row])
                fields[row]->SetValue(text);
            table->SetItem(long(row), i + 1, text);
        }
    }
    if (switchSizes)
        history->ShowSize(current);
    if (values)
        FillDispersion(table, *values, base);
}

void CMeasureTable::FillDispersion(wxListCtrl* table, const CFloatArray& values, int base)
{
    if (base < 0 || unsigned(base) >= values.GetCount())
        return;
    for (int i = 0; i < base; ++i)
        table->SetItem(1, i + 1, Format(values[unsigned(i + 1)] - values[unsigned(i)]));
    for (unsigned i = unsigned(base) + 1; i < values.GetCount(); ++i)
        table->SetItem(1, long(i) + 1, Format(values[i] - values[i - 1]));
}

bool CMeasureTable::OkEnabled(const wxCheckBox* check, const wxComboBox* name)
{
    return !check || !check->GetValue() || (name && !name->GetValue().empty());
}

bool CMeasureTable::ConfirmAndRecord(wxWindow* dialog, const wxCheckBox* check, const wxComboBox* name,
                                     CDesignWnd* canvas, int type, const PayloadWriter& writeRest)
{
    if (!check || !check->GetValue() || !name)
        return true;
    const wxString text = name->GetValue();
    if (text.empty())
    {
        ShowMessageBox(_("Variant name can not empty!"), _("Information"), wxOK | wxICON_INFORMATION, dialog);
        return false;
    }
    const CGrid* grid = SizeGrid();
    if (grid && grid->GetRow(text) &&
        ShowMessageBox(_("The variant name is existed! Will you overwrite it?"), _("Information"),
                       wxYES_NO | wxNO_DEFAULT | wxICON_INFORMATION, dialog) != wxYES)
        return false;
    CDesignApp* app = CDesignApp::Running();
    CActionList* history = canvas ? canvas->GetActionList() : app ? app->GetGarment().GetActionList() : nullptr;
    if (history)
    {
        CMemFile payload;
        payload.Write(text);
        writeRest(payload);
        history->AddRecord(type, payload.GetData(), payload.GetLength());
    }
    return true;
}
