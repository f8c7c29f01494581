#include "tests/design/tools/PickerFixture.h"

#include <wx/uiaction.h>

#include "design/tools/PickerPanel.h"
#include "tests/design/canvas/ScreenPixels.h"

void PickerTest::SetUp()
{
    AppTest::SetUp();
    if (!getenv("DISPLAY"))
        GTEST_SKIP() << "the pickers need a display";
    frame = new wxFrame(nullptr, wxID_ANY, wxS("pickers"), wxPoint(0, 0), wxSize(400, 300));
    panel = new wxPanel(frame);
    frame->Show();
    frame->Raise();
    Run(2, [this] { return frame->IsShownOnScreen(); });
    Run(0.2);
}

void PickerTest::TearDown()
{
    if (frame)
        frame->Destroy();
    Run(0.05);
    AppTest::TearDown();
}

void PickerTest::MoveTo(wxWindow* window, const wxPoint& at)
{
    const wxPoint screen = window->ClientToScreen(at);
    wxUIActionSimulator user;
    user.MouseMove(screen);
    Run(0.2);
}

void PickerTest::Click(wxWindow* window, const wxPoint& at)
{
    MoveTo(window, at);
    wxUIActionSimulator user;
    user.MouseClick();
    Run(0.3);
}

void PickerTest::Open(Picker::CPickerButton* picker)
{
    Click(picker, wxPoint(picker->GetSize().x / 2, picker->GetSize().y / 2));
    Run(1, [picker] { return picker->GetPanel()->IsShown(); });
    ASSERT_TRUE(picker->GetPanel()->IsShown());
}

std::vector<std::array<int, 3>> PickerTest::ScreenOf(wxWindow* window)
{
    window->Refresh();
    window->Update();
    Run(0.3);
    const wxPoint origin = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return ScreenPixels(origin.x, origin.y, size.x, size.y);
}

Rgb PixelAt(const wxImage& image, int x, int y)
{
    return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

bool MaskedAt(const wxImage& image, int x, int y)
{
    const Rgb mask{image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue()};
    return image.HasMask() && PixelAt(image, x, y) == mask;
}

std::vector<int> ColumnsIn(const wxImage& image, int y, const Rgb& colour)
{
    std::vector<int> out;
    for (int x = 0; x < image.GetWidth(); ++x)
        if (PixelAt(image, x, y) == colour)
            out.push_back(x);
    return out;
}

std::vector<int> RowsIn(const wxImage& image, int x, const Rgb& colour)
{
    std::vector<int> out;
    for (int y = 0; y < image.GetHeight(); ++y)
        if (PixelAt(image, x, y) == colour)
            out.push_back(y);
    return out;
}
