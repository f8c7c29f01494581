/*
 * Lets the user adjust a cut line drawn across a garment piece. SetCutLine receives the piece and
 * the drawn line, and keeps the line twice: m_drawn as drawn, for Reset, and m_line as the working
 * copy that distance edits shift and GetCutLine returns. Typing or picking a distance from the
 * line's middle to one edge of the piece's bounding box moves m_line along that axis. The radio
 * box says whether the line is the frame line or the sew-edge line of side A or B; for a sew-edge
 * line, OK pushes m_line the sew-edge width to that side. m_filling is raised while code writes
 * the boxes so those writes are not taken as edits, and the preview panel repaints from the same
 * state.
 */
#include "mark/canvas/CutPieceDlg.h"

#include <algorithm>
#include <cmath>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "shell/AppDialog.h"
#include "shell/AppFont.h"
#include "garvel/foundation/MathOp.h"
#include "garvel/foundation/NumberText.h"
#include "garvel/foundation/Unit.h"
#include "garvel/marker/PieceData.h"
#include "output/PolylineFArray.h"
#include "output/PolylineFBase.h"

wxIMPLEMENT_DYNAMIC_CLASS(CCutPieceDlg, wxDialog);

// Text events from the four distance boxes and the sew width drive the working line. ID_OK is the
// class's own id, which CreateControls registers as the affirmative id.
wxBEGIN_EVENT_TABLE(CCutPieceDlg, wxDialog)
    EVT_TEXT(CCutPieceDlg::ID_SEW_WIDTH, CCutPieceDlg::OnSewWidthChanged)
    EVT_BUTTON(CCutPieceDlg::ID_RESET, CCutPieceDlg::OnResetClick)
    EVT_TEXT(CCutPieceDlg::ID_TOP, CCutPieceDlg::OnDistanceChanged)
    EVT_TEXT(CCutPieceDlg::ID_BOTTOM, CCutPieceDlg::OnDistanceChanged)
    EVT_TEXT(CCutPieceDlg::ID_LEFT, CCutPieceDlg::OnDistanceChanged)
    EVT_TEXT(CCutPieceDlg::ID_RIGHT, CCutPieceDlg::OnDistanceChanged)
    // A choice from a list is an edit too, whether or not the toolkit also
    // tells of the text it puts into the box (moving there again is no
    // change).
    EVT_COMBOBOX(CCutPieceDlg::ID_TOP, CCutPieceDlg::OnDistanceChanged)
    EVT_COMBOBOX(CCutPieceDlg::ID_BOTTOM, CCutPieceDlg::OnDistanceChanged)
    EVT_COMBOBOX(CCutPieceDlg::ID_LEFT, CCutPieceDlg::OnDistanceChanged)
    EVT_COMBOBOX(CCutPieceDlg::ID_RIGHT, CCutPieceDlg::OnDistanceChanged)
    EVT_RADIOBOX(CCutPieceDlg::ID_LINE_KIND, CCutPieceDlg::OnLineKindSelected)
    EVT_BUTTON(CCutPieceDlg::ID_OK, CCutPieceDlg::OnOkClick)
wxEND_EVENT_TABLE()

namespace {
// The fractions of the drop-down lists and what they stand for.
struct Fraction
{
    // A picked fraction is taken of the piece box's height for top and bottom, and of its width
    // for left and right; any other text is read as centimetres.
    const char* text;
    float part;
};
const Fraction kFractions[] = {
    {"1/2", 0.5f}, {"1/3", 0.33333334f}, {"1/4", 0.25f}, {"1/5", 0.2f}, {"1/6", 0.16666667f},
};

// The picture works in hundredths of a centimetre.
constexpr float PictureUnits = 100;

// Rounds half away from zero, for device coordinates.
int Round(double v)
{
    return int(std::lround(v));
}

wxString Cm(float v)
{
    // Produces two-decimal text for the size label and the distance boxes.
    return CNumberText::Fixed(double(v), 2);
}

// The side a kind moves the cut to: -1 towards A, +1 towards B, 0 none.
float SideOf(int kind)
{
    return kind == 1 ? -1.0f : kind == 2 ? 1.0f : 0.0f;
}

// The line moved parallel to itself by d (positive: the upper side, right
// of a vertical line).
void MoveAcross(float line[4], float d)
{
    // Both calls need the original ends, so the line is read out before the outputs overwrite it
    // in place.
    const float x1 = line[0], y1 = line[1], x2 = line[2], y2 = line[3];
    CMathOp::CalcuPtWithSegmentApeak(x1, y1, x2, y2, x1, y1, d, line[0], line[1]);
    CMathOp::CalcuPtWithSegmentApeak(x1, y1, x2, y2, x2, y2, d, line[2], line[3]);
}

void DrawPolylines(wxDC& dc, const CPolylineFArray& polylines)
{
    // Draws each polyline as segments between neighbouring points. A pair whose point cannot be
    // read is skipped, and a polyline with fewer than two points draws nothing.
    for (unsigned i = 0; i < polylines.GetCount(); ++i)
    {
        const CPolylineFBase& p = polylines[i];
        float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        for (int k = 1; k < p.GetCount(); ++k)
            if (p.GetPoint(k - 1, x1, y1) && p.GetPoint(k, x2, y2))
                dc.DrawLine(Round(x1), Round(y1), Round(x2), Round(y2));
    }
}
} // namespace

CCutPieceDlg::CCutPieceDlg() = default;

CCutPieceDlg::CCutPieceDlg(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style)
{
    Create(parent, id, caption, pos, size, style);
}

bool CCutPieceDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style)
{
    return CreateToolDialog(*this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
}

void CCutPieceDlg::CreateControls()
{
    // The boxes are made before their texts count as edits.
    m_filling = true;
    wxBoxSizer* top = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(top);

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    top->Add(left, 1, wxEXPAND | wxALL, 5);
    left->Add(new wxStaticText(this, ID_NOTE,
                               _("In figure: The red line is user drawed line, and the purple line is cutted line.")),
              0, wxALL, 5);
    // The preview is a bare child window painted by OnPreviewPaint. The paint background style and
    // the empty erase handler below leave all clearing to the paint code, which avoids flicker.
    m_preview = new wxWindow(this, ID_PREVIEW, wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE);
    m_preview->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_preview->SetBackgroundColour(*wxBLACK);
    m_preview->SetForegroundColour(*wxWHITE);
    left->Add(m_preview, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* widthRow = new wxBoxSizer(wxHORIZONTAL);
    left->Add(widthRow, 0, wxEXPAND | wxALL, 5);
    widthRow->Add(new wxStaticText(this, wxID_STATIC, _("Sewedge width:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_widthBox = new wxTextCtrl(this, ID_SEW_WIDTH, wxS("1.00"), wxDefaultPosition, wxSize(40, -1));
    widthRow->Add(m_widthBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    widthRow->Add(new wxStaticText(this, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    widthRow->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    widthRow->Add(new wxButton(this, ID_RESET, _("Reset red line position")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    top->Add(right, 0, wxEXPAND | wxALL, 5);
    wxBoxSizer* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    right->Add(sizeRow, 0, wxALL, 5);
    sizeRow->Add(new wxStaticText(this, wxID_STATIC, _("Piece Size:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_size = new wxStaticText(this, ID_SIZE, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE);
    m_size->SetForegroundColour(wxColour(0, 128, 255));
    sizeRow->Add(m_size, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    sizeRow->Add(new wxStaticText(this, wxID_STATIC, _("CM")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* distances =
        new wxStaticBoxSizer(new wxStaticBox(this, ID_DISTANCES, _("Distance from red line center to piece:")),
                             wxVERTICAL);
    right->Add(distances, 0, wxEXPAND | wxALL, 5);
    // Each distance box offers the fractions as a list but still accepts typed numbers.
    wxArrayString fractions;
    for (const Fraction& f : kFractions)
        fractions.Add(wxString::FromAscii(f.text));
    const auto row = [&](const wxString& label, int id, int width) {
        wxBoxSizer* line = new wxBoxSizer(wxHORIZONTAL);
        distances->Add(line, 0, wxALL, 2);
        line->Add(new wxStaticText(distances->GetStaticBox(), wxID_STATIC, label), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
        wxComboBox* box = new wxComboBox(distances->GetStaticBox(), id, wxEmptyString, wxDefaultPosition,
                                         wxSize(width, 20), fractions, wxCB_DROPDOWN);
        line->Add(box, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        line->Add(new wxStaticText(distances->GetStaticBox(), wxID_STATIC, _("CM")), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 3);
        return box;
    };
    m_top = row(_("Top    distance:"), ID_TOP, 60);
    m_bottom = row(_("Bottom distance:"), ID_BOTTOM, 50);
    m_left = row(_("Left   distance:"), ID_LEFT, 60);
    m_right = row(_("Right  distance:"), ID_RIGHT, 60);

    // The radio index is the kind that SideOf reads: 0 frame line, 1 side A, 2 side B.
    const wxString kinds[] = {_("Piece frame line"), _("Piece A frame line sewedge"), _("Piece B frame line sewedge")};
    m_kindBox = new wxRadioBox(this, ID_LINE_KIND, _("The red line is:"), wxDefaultPosition, wxDefaultSize, 3, kinds,
                               1, wxRA_SPECIFY_COLS);
    m_kindBox->SetSelection(0);
    right->Add(m_kindBox, 0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    right->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, ID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALL, 5);
    buttons->Add(new wxButton(this, ID_CANCEL, _("&Cancel")), 0, wxALL, 5);
    // With ID_OK as the affirmative id, the dialog's default handling ends it with that id once
    // OnOkClick passes the click on; ID_CANCEL does the same for Escape.
    SetAffirmativeId(ID_OK);
    SetEscapeId(ID_CANCEL);

    m_preview->Bind(wxEVT_PAINT, &CCutPieceDlg::OnPreviewPaint, this);
    m_preview->Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
    // Only from this point do text events from the boxes count as edits.
    m_filling = false;
}

void CCutPieceDlg::EmptyBox(wxComboBox* box)
{
    // The flag is saved and restored rather than cleared, so a call made while filling leaves it
    // raised.
    const bool filling = m_filling;
    m_filling = true;
    // Clears both the list selection and the text; ChangeValue sends no text event.
    box->SetSelection(wxNOT_FOUND);
    box->ChangeValue(wxEmptyString);
    m_filling = filling;
}

void CCutPieceDlg::SetCutLine(wxWindow* canvas, CPieceData* piece, float x1, float y1, float x2, float y2)
{
    m_canvas = canvas;
    m_piece = piece;
    // The working line and the drawn line both start as the given line, so Reset returns to it.
    const float line[4] = {x1, y1, x2, y2};
    std::copy(line, line + 4, m_line);
    std::copy(line, line + 4, m_drawn);
    // With no piece there is no box to measure: the size label and the distances are left
    // untouched, and OnDistanceChanged ignores edits.
    if (!piece)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    piece->GetBoundBox(minX, minY, maxX, maxY);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // GTK tells of programmatic changes too: they must not move the line.
    const bool filling = m_filling;
    m_filling = true;
    // The controls may not exist yet if the dialog is made in two steps, hence the null checks.
    if (m_size)
        m_size->SetLabel(Cm(maxX - minX) + wxS(" x ") + Cm(maxY - minY));
    if (m_top)
    {
        // Each box gets the distance from the line's middle to that edge of the box. For a box
        // from y 0 to 40 with the middle at y 10, top shows 30.00 and bottom shows 10.00.
        m_top->ChangeValue(Cm(std::fabs(maxY - cy)));
        m_bottom->ChangeValue(Cm(std::fabs(cy - minY)));
        m_left->ChangeValue(Cm(std::fabs(cx - minX)));
        m_right->ChangeValue(Cm(std::fabs(maxX - cx)));
    }
    m_filling = filling;
    // The size label's width may change with its new text.
    Layout();
}

// Returns the working line, which after OK includes any sew-edge shift.
void CCutPieceDlg::GetCutLine(float& x1, float& y1, float& x2, float& y2) const
{
    x1 = m_line[0];
    y1 = m_line[1];
    x2 = m_line[2];
    y2 = m_line[3];
}

void CCutPieceDlg::OnSewWidthChanged(wxCommandEvent&)
{
    if (!m_widthBox)
        return;
    // A negative width is stored as 0, which turns off both the sew-edge shift on OK and the
    // purple line in the preview.
    m_width = std::max(CUnit::StringToFloat(m_widthBox->GetValue()), 0.0f);
    if (m_preview)
        m_preview->Refresh(false);
}

void CCutPieceDlg::OnDistanceChanged(wxCommandEvent& event)
{
    // Ignores writes made by code, edits made before a piece is set, and events that arrive before
    // the boxes exist.
    if (m_filling || !m_piece || !m_top)
        return;
    wxComboBox* box = wxDynamicCast(FindWindow(event.GetId()), wxComboBox);
    if (!box)
        return;
    const int id = event.GetId();
    const bool vertical = id == ID_TOP || id == ID_BOTTOM;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    m_piece->GetBoundBox(minX, minY, maxX, maxY);
    // For a list pick, the event carries the chosen text, which the box itself may not show yet.
    const wxString text = event.GetEventType() == wxEVT_COMBOBOX ? event.GetString() : box->GetValue();
    // -1 marks that no fraction matched; the text is then read as a number and its absolute value
    // taken.
    float c = -1;
    for (const Fraction& f : kFractions)
        if (text == wxString::FromAscii(f.text))
            c = f.part * (vertical ? maxY - minY : maxX - minX);
    if (c < 0)
        c = std::fabs(CUnit::StringToFloat(text));
    const float cx = (m_line[0] + m_line[2]) / 2, cy = (m_line[1] + m_line[3]) / 2;
    float dx = 0, dy = 0;
    // The line moves along one axis only, so that its middle lies c from the edited edge. With a
    // box from y 0 to 40, picking 1/4 at top gives c = 10 and a target middle at y 30, so a line
    // centred at y 10 moves up by 20. The opposite box on that axis is emptied because its figure
    // no longer holds; the boxes of the other axis stay correct.
    switch (id)
    {
    case ID_TOP:
        dy = (maxY - c) - cy;
        EmptyBox(m_bottom);
        break;
    case ID_BOTTOM:
        dy = (minY + c) - cy;
        EmptyBox(m_top);
        break;
    case ID_LEFT:
        dx = (minX + c) - cx;
        EmptyBox(m_right);
        break;
    // Handles ID_RIGHT, the only remaining id routed here.
    default:
        dx = (maxX - c) - cx;
        EmptyBox(m_left);
        break;
    }
    // Both ends move by the same amount, so the line keeps its length and angle.
    m_line[0] += dx;
    m_line[2] += dx;
    m_line[1] += dy;
    m_line[3] += dy;
    if (m_preview)
        m_preview->Refresh(false);
}

void CCutPieceDlg::OnLineKindSelected(wxCommandEvent&)
{
    // The selection index is the kind that SideOf and the OK shift read.
    m_kind = m_kindBox ? m_kindBox->GetSelection() : 0;
    if (m_preview)
        m_preview->Refresh(false);
}

void CCutPieceDlg::OnResetClick(wxCommandEvent&)
{
    // With no piece the boxes stay empty; with one, SetCutLine refills them from the drawn line.
    if (m_top)
        for (wxComboBox* box : {m_top, m_bottom, m_left, m_right})
            EmptyBox(box);
    const float drawn[4] = {m_drawn[0], m_drawn[1], m_drawn[2], m_drawn[3]};
    // Makes the drawn line the working line again; the canvas and piece are passed back unchanged.
    SetCutLine(m_canvas, m_piece, drawn[0], drawn[1], drawn[2], drawn[3]);
    if (m_preview)
        m_preview->Refresh(false);
}

void CCutPieceDlg::OnOkClick(wxCommandEvent& event)
{
    // The cut lies the sew-edge width beyond the frame line the red line
    // stands for.
    if (m_kind != 0)
        MoveAcross(m_line, SideOf(m_kind) * m_width);
    // Skip lets the dialog's affirmative handling close it, and the caller then reads the shifted
    // line through GetCutLine.
    event.Skip();
}

void CCutPieceDlg::OnPreviewPaint(wxPaintEvent&)
{
    wxPaintDC dc(m_preview);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    // With no piece, the panel stays a plain black square.
    if (!m_canvas || !m_piece)
        return;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    m_piece->GetBoundBox(minX, minY, maxX, maxY);
    // The centre of the unscaled box, which ScaleTrans uses below to bring the red line into the
    // scaled picture's coordinates.
    const float bcx = (minX + maxX) / 2, bcy = (minY + maxY) / 2;
    // All outline drawing works on this local piece, scaled by PictureUnits.
    CPieceData copy;
    copy = *m_piece;
    copy.Scale(PictureUnits, PictureUnits);
    copy.GetBoundBox(minX, minY, maxX, maxY);
    const wxSize client = m_preview->GetClientSize();
    const float w = maxX - minX, h = maxY - minY;
    // A box with no width or height, or a panel with no area, would make the scale infinite or
    // zero.
    if (!(w > 0) || !(h > 0) || client.x <= 0 || client.y <= 0)
        return;
    // Fits the whole box in the panel. A 200 by 100 panel and a 4000 by 1000 box give min(0.05,
    // 0.1) = 0.05.
    const double scale = std::min(double(client.x) / w, double(client.y) / h);

    // y grows upward, so the box's maxY draws at the top, matching the top distance measured from
    // maxY. The two origins put the box's centre at the panel's centre.
    dc.SetAxisOrientation(true, true);
    dc.SetDeviceOrigin(Round(client.x / 2.0), Round(client.y / 2.0));
    dc.SetLogicalOrigin(Round((double(minX) + maxX) / 2), Round((double(minY) + maxY) / 2));
    dc.SetUserScale(scale, scale);
    // The lines stay one pixel wide at any scale: a pen of one logical
    // unit would thin out with the picture.
    const int thin = std::max(Round(1 / scale), 1);
    dc.SetPen(wxPen(*wxWHITE, thin));

    // Every outline and text group of the piece is drawn with the same thin white pen.
    for (const CPolylineFArray* group :
         {copy.GetSew(), copy.GetFrame(), copy.GetInner(), copy.GetFlag(), copy.GetDirect(), copy.GetCharGarment(),
          copy.GetCharName(), copy.GetCharMaterial(), copy.GetCharSize()})
        DrawPolylines(dc, *group);

    // The red line with a dot at its middle.
    float red[4] = {m_line[0], m_line[1], m_line[2], m_line[3]};
    CMathOp::ScaleTrans(red[0], red[1], PictureUnits, bcx, bcy);
    CMathOp::ScaleTrans(red[2], red[3], PictureUnits, bcx, bcy);
    dc.SetPen(wxPen(*wxRED, thin));
    dc.SetBrush(*wxRED_BRUSH);
    dc.DrawLine(Round(red[0]), Round(red[1]), Round(red[2]), Round(red[3]));
    const float midX = (red[0] + red[2]) / 2, midY = (red[1] + red[3]) / 2;
    // The radius is divided by the scale so the dot stays about 5 pixels in radius at any zoom.
    dc.DrawCircle(Round(midX), Round(midY), Round(5 / scale));

    // A and B on either side of the part of the line over the piece's box;
    // a line wholly off the box puts them beside its own middle.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetTextForeground(*wxGREEN);
    wxFont font = CAppFont::Make();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    // The font size, like the A and B reach below, is divided by the scale so it keeps about the
    // same size on screen.
    font.SetPointSize(std::max(Round(20 / scale), 1));
    dc.SetFont(font);
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    float labelX = midX, labelY = midY;
    // The bounds here are the scaled box taken from the local piece, which matches the red line's
    // coordinates after ScaleTrans.
    if (CMathOp::ClipLineByRect(red[0], red[1], red[2], red[3], minX, maxX, minY, maxY, cx1, cy1, cx2, cy2))
    {
        labelX = (cx1 + cx2) / 2;
        labelY = (cy1 + cy2) / 2;
    }
    const float reach = float(30 / scale);
    // A takes the negative offset and B the positive one, the same signs SideOf gives kinds 1 and
    // 2, so the letters mark the sides the cut can move to.
    for (const auto& side : {std::make_pair(-reach, wxS("A")), std::make_pair(reach, wxS("B"))})
    {
        float x = 0, y = 0;
        CMathOp::CalcuPtWithSegmentApeak(red[0], red[1], red[2], red[3], labelX, labelY, side.first, x, y);
        const wxSize extent = dc.GetTextExtent(side.second);
        // Each letter is offset by half its text extent so it sits roughly centred on its point.
        dc.DrawText(side.second, Round(x - extent.x / 2.0), Round(y + extent.y / 2.0));
    }
    // Releases the font from the DC before the DC is destroyed; the pen is released the same way
    // at the end.
    dc.SetFont(wxNullFont);

    // The cut itself, where it is not the red line.
    if (m_kind != 0 && m_width > 0)
    {
        // Applies the same shift as OnOkClick, multiplied by PictureUnits because red is in
        // picture units, so the purple line shows where OK will put the cut.
        MoveAcross(red, SideOf(m_kind) * m_width * PictureUnits);
        dc.SetPen(wxPen(wxColour(128, 0, 255), thin, wxPENSTYLE_SOLID));
        dc.DrawLine(Round(red[0]), Round(red[1]), Round(red[2]), Round(red[3]));
    }
    dc.SetPen(wxNullPen);
}
