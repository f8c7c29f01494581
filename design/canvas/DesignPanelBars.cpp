// The option bars of the tools: the buttons of each tool group, the value
// inputs with their labels, and the few controls of single bars (the count
// of the parallel bar, the unit of the template split bar, the tail and the
// cut-count pair of the simple-flag bar).
#include "design/canvas/DesignPanel.h"

#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "design/app/DesignApp.h"
#include "design/canvas/AccComboBox.h"
#include "design/canvas/SingleRadioButton.h"
#include "design/tools/InchInputHook.h"
#include "garvel/foundation/Unit.h"
#include "garvel/garment/Garment.h"

namespace {
// One button of a tool group's option bar. Its command id is also a key of the canvas's
// command-to-tool table.
struct GroupButton
{
    // Toolbar item id, sent as the click's command id.
    int id;
    // Picture file path; ToolPicture loads it and sizes it to 16 x 16.
    const char* bitmap;
    // Label and help are only marked with wxTRANSLATE here. AddButtons translates them with
    // wxGetTranslation when the bar is built.
    const char* label;
    const char* help;
};

// The array's order is the order of the bar's buttons. Both GetPiece buttons share a label and
// differ in picture and id.
const GroupButton PieceSet[] = {
    {50000, "XPM/GetPiece.xpm", wxTRANSLATE("GetPiece"), wxTRANSLATE("Generate piece")},
    {50009, "XPM/GetPiece2.xpm", wxTRANSLATE("GetPiece"), wxTRANSLATE("Generate piece")},
    {50001, "XPM/SewEdge.xpm", wxTRANSLATE("Edge"), wxTRANSLATE("Deal with edge")},
    {50002, "XPM/Corner.xpm", wxTRANSLATE("Corner"), wxTRANSLATE("Deal with edge corner")},
    {50003, "XPM/MulEdge.xpm", wxTRANSLATE("MulEdge"), wxTRANSLATE("Deal with free edge")},
    {50004, "XPM/FillPiece.xpm", wxTRANSLATE("FillPiece"), wxTRANSLATE("Fill piece")},
    {50005, "XPM/cut.xpm", wxTRANSLATE("CutPiece"), wxTRANSLATE("Cut piece")},
    {50006, "XPM/CombinePiece.xpm", wxTRANSLATE("JoinPiece"), wxTRANSLATE("Join piece")},
    {50007, "XPM/AdjustPiece.xpm", wxTRANSLATE("AdjustPiece"), wxTRANSLATE("Adjust piece")},
    {50008, "XPM/PieceInner.xpm", wxTRANSLATE("InnerLine"), wxTRANSLATE("Add/Remove inner lines")},
    {50010, "XPM/EdgeSwap.xpm", wxTRANSLATE("SwapEdge"), wxTRANSLATE("Swap piece edge")},
};

// The hole tool has no button of its own.
const GroupButton TemplateSet[] = {
    {50015, "XPM/ZidParallel.xpm", wxTRANSLATE("ZidParallel"), wxTRANSLATE("Template parallel")},
    {50016, "XPM/ZidSplit.xpm", wxTRANSLATE("ZidSplit"), wxTRANSLATE("Template split")},
    {50018, "XPM/ZidGenerate.xpm", wxTRANSLATE("ZidGenerate"), wxTRANSLATE("Template generate")},
};

// Shown by ShowOtherBar and, with inputs after the buttons, by the double-divider, cirque and
// circle bars.
const GroupButton OtherSet[] = {
    {50026, "XPM/DoubleDiv.xpm", wxTRANSLATE("Dividers"), wxTRANSLATE("Double dividers")},
    {50025, "XPM/AlikeLine.xpm", wxTRANSLATE("Alike"), wxTRANSLATE("Alike object")},
    {50027, "XPM/Circle.xpm", wxTRANSLATE("Circle"), wxTRANSLATE("Draw circle")},
    {50028, "XPM/Cirque.xpm", wxTRANSLATE("Cirque"), wxTRANSLATE("Draw cirque")},
};

// Shown by both the label bar and the simple-flag bar.
const GroupButton LabelSet[] = {
    {50035, "XPM/SimpleFlag.xpm", wxTRANSLATE("CutTool"), wxTRANSLATE("Cut tool")},
    {50036, "XPM/Flag1.xpm", wxTRANSLATE("Flag"), wxTRANSLATE("Draw flag")},
    {50037, "XPM/Flag2.xpm", wxTRANSLATE("ObjFlag"), wxTRANSLATE("Draw object flag")},
    {50038, "XPM/LabelText.xpm", wxTRANSLATE("Text"), wxTRANSLATE("Draw label text")},
    {50039, "XPM/AdjustGrain.xpm", wxTRANSLATE("Grain"), wxTRANSLATE("Adjust grain")},
    {50040, "XPM/delete.xpm", wxTRANSLATE("Delflag"), wxTRANSLATE("Delete flag")},
};

const GroupButton MeasureSet[] = {
    {50050, "XPM/MSLength.xpm", wxTRANSLATE("Length"), wxTRANSLATE("Measure length")},
    {50051, "XPM/MS2PtDist.xpm", wxTRANSLATE("2PTDist"), wxTRANSLATE("Measure two point distance")},
    {50052, "XPM/MSApeak.xpm", wxTRANSLATE("Apeak"), wxTRANSLATE("Measure point to object distance")},
    {50053, "XPM/MSAngle.xpm", wxTRANSLATE("Angle"), wxTRANSLATE("Measure two object angle")},
    {50054, "XPM/MSArea.xpm", wxTRANSLATE("Area"), wxTRANSLATE("Measure the object area and perimeter")},
};

const GroupButton AlignSet[] = {
    {50060, "XPM/AlignPoint.xpm", wxTRANSLATE("AlignPoint"), wxTRANSLATE("Align with point")},
    {50061, "XPM/AlignLine.xpm", wxTRANSLATE("AlignLine"), wxTRANSLATE("Align with line")},
    {50062, "XPM/SeeYard.xpm", wxTRANSLATE("SeeYard"), wxTRANSLATE("See yard data")},
};

const GroupButton ExpandSet[] = {
    {50065, "XPM/Plait.xpm", wxTRANSLATE("Plait"), wxTRANSLATE("Plait")},
    {50066, "XPM/ExpandAvg.xpm", wxTRANSLATE("ExpandAvg"), wxTRANSLATE("Average expand")},
    {50067, "XPM/ExpandExt.xpm", wxTRANSLATE("ExpandExt"), wxTRANSLATE("Extend expand")},
};

// The two translate-dart buttons show each other's picture files.
const GroupButton DartSet[] = {
    {50070, "XPM/FrameDart.xpm", wxTRANSLATE("FrameDart"), wxTRANSLATE("Frame dart")},
    {50071, "XPM/InnerDart.xpm", wxTRANSLATE("InnerDart"), wxTRANSLATE("Inner dart")},
    {50072, "XPM/DartHill.xpm", wxTRANSLATE("DartHill"), wxTRANSLATE("Dart hill")},
    {50073, "XPM/TransDart2.xpm", wxTRANSLATE("TransDart"), wxTRANSLATE("Translate dart")},
    {50074, "XPM/TransDart.xpm", wxTRANSLATE("TransDart2"), wxTRANSLATE("Translate dart 2")},
};

// One button only, added as a push button by ShowParamBar.
const GroupButton ParamSet[] = {
    {50090, "XPM/Record.xpm", wxTRANSLATE("Action"), wxTRANSLATE("Show action list")},
};

const GroupButton YardSet[] = {
    {50080, "XPM/PointYard.xpm", wxTRANSLATE("PointYard"), wxTRANSLATE("Point yard")},
    {50081, "XPM/CopyYard.xpm", wxTRANSLATE("CopyYard"), wxTRANSLATE("Copy yard")},
};

// Listed with the larger id first, because the bar follows array order and not id order.
const GroupButton ConnectSet[] = {
    {60121, "XPM/MirrorConnect.xpm", wxTRANSLATE("MirrorConnect"), wxTRANSLATE("Mirror connect")},
    {60120, "XPM/CopyConnect.xpm", wxTRANSLATE("CopyConnect"), wxTRANSLATE("Copy connect")},
};

// Shared by the move bar and the select bar. The HorzVert button reuses the adjust-piece picture.
const GroupButton SelectSet[] = {
    {60131, "XPM/Offset.xpm", wxTRANSLATE("MoveObject"), wxTRANSLATE("Move objects")},
    {60132, "XPM/Mirror.xpm", wxTRANSLATE("Mirror objects"), wxTRANSLATE("Mirror objects")},
    {60133, "XPM/Rotate.xpm", wxTRANSLATE("RotateObject"), wxTRANSLATE("Rotate objects")},
    {60134, "XPM/Stretch.xpm", wxTRANSLATE("StretchObject"), wxTRANSLATE("Stretch objects")},
    {60135, "XPM/AdjustPiece.xpm", wxTRANSLATE("HorzVert"), wxTRANSLATE("Make object to horz or vert")},
};

// A 16 x 16 tool picture: the file's, scaled when it differs, or a blank.
wxBitmap ToolPicture(const wxString& path)
{
    // A missing or unreadable file still yields a button, so each entry keeps its place on the
    // bar.
    const wxBitmap bitmap = CDesignPanel::LoadBitmap(path);
    if (!bitmap.IsOk())
    {
        wxImage blank(16, 16);
        // The whole 16 x 16 square is filled with light grey.
        blank.SetRGB(wxRect(0, 0, 16, 16), 192, 192, 192);
        return wxBitmap(blank);
    }
    if (bitmap.GetWidth() == 16 && bitmap.GetHeight() == 16)
        return bitmap;
    // Scaled to exactly 16 x 16 whatever the aspect ratio, so a 32 x 24 picture is squashed.
    return wxBitmap(bitmap.ConvertToImage().Scale(16, 16));
}

// N is deduced from the array, so the loop covers every entry of any set. Radio kind makes
// consecutive buttons on the bar exclude each other.
template <size_t N>
void AddButtons(wxToolBar* bar, const GroupButton (&set)[N], wxItemKind kind = wxITEM_RADIO)
{
    for (const GroupButton& button : set)
    {
        // One string serves as both short help (tooltip) and long help.
        const wxString help = wxGetTranslation(wxString::FromAscii(button.help));
        // Passing wxNullBitmap as the disabled picture leaves wx to derive one.
        bar->AddTool(button.id, wxGetTranslation(wxString::FromAscii(button.label)),
                     ToolPicture(wxString::FromAscii(button.bitmap)), wxNullBitmap, kind, help, help);
    }
}

// The label is a child of the bar, so the bar owns and deletes it.
wxStaticText* AddLabel(wxToolBar* bar, int id, const wxString& text)
{
    wxStaticText* label = new wxStaticText(bar, id, text, wxDefaultPosition, wxDefaultSize, 0);
    bar->AddControl(label);
    return label;
}

// An input of a label and a value combo only: no step, no Yard button.
void AddValueOnly(CDesignPanel* panel, int which, const wxString& label)
{
    wxToolBar* bar = panel->GetOptionBar();
    // Any value other than 1 fills the second slot: ID_LABEL2, ID_VALUE2 and m_value2.
    const bool first = which == 1;
    AddLabel(bar, first ? CDesignPanel::ID_LABEL1 : CDesignPanel::ID_LABEL2, label);
    // 80 pixels wide, editable, and Enter raises an event instead of being swallowed.
    CAccComboBox* value =
        new CAccComboBox(bar, first ? CDesignPanel::ID_VALUE1 : CDesignPanel::ID_VALUE2, wxString(),
                         wxDefaultPosition, wxSize(80, -1), 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    (first ? panel->m_value1 : panel->m_value2) = value;
    bar->AddControl(value);
    InstallInchInputHook(value);
}

// A text field in the place of step field 2, always enabled: its changes
// and Enter run the handlers of that id as the step field's do.
wxTextCtrl* AddSecondField(CDesignPanel* panel, const wxString& text, const wxString& help)
{
    wxToolBar* bar = panel->GetOptionBar();
    // The id is ID_STEP2, so the handlers bound to the step field's id serve this field too.
    wxTextCtrl* field =
        new wxTextCtrl(bar, CDesignPanel::ID_STEP2, text, wxDefaultPosition, wxSize(40, -1), wxTE_PROCESS_ENTER);
    field->SetHelpText(help);
    field->SetToolTip(help);
    // m_step2 now points at this field.
    panel->m_step2 = field;
    bar->AddControl(field);
    return field;
}

// The bar realised and shown in the space of its panel.
void Finish(CDesignPanel* panel)
{
    wxToolBar* bar = panel->GetOptionBar();
    // Realize must run after the last tool or control is added, which is why every bar calls
    // Finish last.
    bar->Realize();
    bar->Show();
    // Laying out the parent's sizer lets the bar claim its new size.
    if (wxWindow* parent = bar->GetParent())
    {
        if (wxSizer* sizer = parent->GetSizer())
            sizer->Layout();
    }
}
} // namespace

// ---------------------------------------------------------------- drawing

void CDesignPanel::ShowPenBar()
{
    AddInputBlock(1, _(" Width "));
    AddInputBlock(2, _(" Height "));
    // In every bar here, true goes with a bar that fills the second input slot (block 2, value 2
    // or step field 2), and false with one that does not.
    SetupInputGrids(true);
    Finish(this);
}

void CDesignPanel::ShowPenAdjustBar(bool single)
{
    if (single)
    {
        AddInputBlock(1, _(" Width "));
        SetupInputGrids(false);
    }
    else
    {
        // In the two-input form the first slot is a plain value combo with no step.
        AddValueOnly(this, 1, _(" Adjust "));
        AddInputBlock(2, _(" Width "));
        SetupInputGrids(true);
    }
    Finish(this);
}

void CDesignPanel::ShowParallelBar()
{
    AddInputBlock(1, _(" Parallel distance "));
    // The count field takes the second slot, so its label takes the second label id.
    AddLabel(m_optionBar, ID_LABEL2, _(" Count "));
    // Not tied to the steps: a count is the same in every size.
    AddSecondField(this, wxS("1"), _("Parallel count"));
    SetupInputGrids(true);
    Finish(this);
}

void CDesignPanel::ShowWeltBar()
{
    AddInputBlock(1, _(" Parallel distance "));
    SetupInputGrids(false);
    Finish(this);
}

// ---------------------------------------------------------------- pieces and templates

void CDesignPanel::ShowPieceBar()
{
    AddButtons(m_optionBar, PieceSet);
    Finish(this);
}

void CDesignPanel::ShowTemplateBar()
{
    AddButtons(m_optionBar, TemplateSet);
    Finish(this);
}

void CDesignPanel::ShowTemplateSplitBar()
{
    AddButtons(m_optionBar, TemplateSet);
    // The leading spaces leave a gap between the button group and the input.
    AddValueOnly(this, 1, _("          Space width "));
    // Running() may return null. The unit then falls back to centimetres and the width to 1.
    CDesignApp* app = CDesignApp::Running();
    // The size table is there also while no garment is open.
    const UNIT unit = app ? app->GetGarment().GetSizeGrid()->GetUnit() : UNIT_CM;
    // The second slot holds only the unit's name, for example " cm", not an input.
    AddLabel(m_optionBar, ID_LABEL2, wxS(" ") + CUnit::GetUnitName(unit));
    SetupInputGrids(false);
    // The stored width is in centimetres. CMTo converts it to the garment's unit before
    // GetAsString formats it.
    const float width = app ? app->ZidSpaceWidth : 1.0f;
    // m_value1 is the combo AddValueOnly made above for this bar.
    m_value1->SetValue(CUnit::GetAsString(unit, CUnit::CMTo(width, unit)));
    Finish(this);
}

// ---------------------------------------------------------------- other groups

void CDesignPanel::ShowOtherBar()
{
    AddButtons(m_optionBar, OtherSet);
    Finish(this);
}

void CDesignPanel::ShowDoubleDivBar()
{
    AddButtons(m_optionBar, OtherSet);
    AddInputBlock(1, _("          LenA "));
    AddInputBlock(2, _(" LenB "));
    SetupInputGrids(true);
    Finish(this);
}

void CDesignPanel::ShowCirqueBar()
{
    // The cirque bar is the double-divider bar itself: the same buttons plus LenA and LenB.
    ShowDoubleDivBar();
}

void CDesignPanel::ShowCircleBar()
{
    AddButtons(m_optionBar, OtherSet);
    AddInputBlock(1, _("          Radius "));
    SetupInputGrids(false);
    Finish(this);
}

void CDesignPanel::ShowSimpleFlagBar()
{
    AddButtons(m_optionBar, LabelSet);
    AddInputBlock(1, _("        Width "));
    // The second slot is a plain value combo, and the tail field below takes the step-2 place.
    AddValueOnly(this, 2, _(" Scale "));
    wxTextCtrl* tail = AddSecondField(this, wxS("0"), _("Tail"));
    // The tail field gets the same inch input hook as the value combos.
    InstallInchInputHook(tail);
    // A one-space label that separates the inputs from the cut buttons.
    AddLabel(m_optionBar, 30043, wxS(" "));
    // Two single buttons, not a group: the panel keeps them exclusive.
    m_optionBar->AddControl(new CSingleRadioButton(m_optionBar, ID_ONE_CUT, _("OneCut"), true));
    // One Cut starts checked and Two Cut unchecked.
    m_optionBar->AddControl(new CSingleRadioButton(m_optionBar, ID_TWO_CUT, _("TwoCut"), false));
    SetupInputGrids(true);
    Finish(this);
}

void CDesignPanel::ShowLabelBar()
{
    AddButtons(m_optionBar, LabelSet);
    Finish(this);
}

void CDesignPanel::ShowMeasureBar()
{
    AddButtons(m_optionBar, MeasureSet);
    Finish(this);
}

void CDesignPanel::ShowAlignBar()
{
    AddButtons(m_optionBar, AlignSet);
    Finish(this);
}

void CDesignPanel::ShowExpandBar()
{
    AddButtons(m_optionBar, ExpandSet);
    Finish(this);
}

void CDesignPanel::ShowDartBar()
{
    AddButtons(m_optionBar, DartSet);
    Finish(this);
}

void CDesignPanel::ShowParamBar()
{
    // A push button: the step list opens and no tool stays pressed.
    AddButtons(m_optionBar, ParamSet, wxITEM_NORMAL);
    Finish(this);
}

void CDesignPanel::ShowYardBar()
{
    AddButtons(m_optionBar, YardSet);
    Finish(this);
}

void CDesignPanel::ShowConnectBar()
{
    AddButtons(m_optionBar, ConnectSet);
    Finish(this);
}

void CDesignPanel::ShowMoveBar()
{
    AddButtons(m_optionBar, SelectSet);
    // The select bar's buttons plus one move-length input; ShowSelectBar shows the same buttons
    // without it.
    AddInputBlock(1, _("          MoveLength "));
    SetupInputGrids(false);
    Finish(this);
}

void CDesignPanel::ShowSelectBar()
{
    AddButtons(m_optionBar, SelectSet);
    Finish(this);
}
