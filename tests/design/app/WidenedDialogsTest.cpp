// The dialogs of Vurovi's tools that are made wider than their contents to
// show their title whole, in one language or another, show every row whole
// once they are on the screen (no control under another or beyond the
// dialog's edge), within the screen's work area, in each language Vurovi
// has texts for. Each is opened as a user opens it: its tool made current
// and worked on a drawing until the dialog comes up.
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>

#include "design/tools/ToolMeasureArea.h"
#include "design/tools/ToolPen.h"
#include "tests/design/piece/DartFixture.h"
#include "tests/support/BuiltPictures.h"
#include "tests/support/DialogTitles.h"
#include "tests/support/LayoutFaults.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScopedEnv.h"

namespace {
enum class Work
{
    TranslateDart,  // the dart's legs, the new line and what turns, then a right click
    TranslateDart2, // a piece's dart legs and the new line
    TypedOffset,    // Enter over a line's end with the pen
    MeasureArea,    // a piece picked, then a right click
    CopyYard,       // the tool made current: its mode panel, which stays
};

struct WidenedDialog
{
    const char* name; // the dialog's class
    Work work;
    bool modal;
};

const WidenedDialog Dialogs[] = {
    {"CTransDartDlg", Work::TranslateDart, true},   {"CTransDart2Dlg", Work::TranslateDart2, true},
    {"CInputOffsetDlg", Work::TypedOffset, true},   {"CMeasureAreaDlg", Work::MeasureArea, true},
    {"CCopyYardDlg", Work::CopyYard, false},
};

// How a failing case names its dialog.
void PrintTo(const WidenedDialog& d, std::ostream* out)
{
    *out << d.name;
}

const char* const Locales[] = {"en_US.UTF-8", "zh_CN.UTF-8", "zh_TW.UTF-8"};

// Vurovi as a user of the locale starts it, with the catalogues beside it.
class WidenedDialogsTest : public DartToolTest,
                           public ::testing::WithParamInterface<std::tuple<const char*, WidenedDialog>>
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory_symlink(BuiltFolder() + "/Language", dir.File("Language"));
        m_env.emplace_back(new ScopedEnv("LC_ALL", nullptr));
        m_env.emplace_back(new ScopedEnv("LC_MESSAGES", nullptr));
        m_env.emplace_back(new ScopedEnv("LANGUAGE", nullptr));
        m_env.emplace_back(new ScopedEnv("LANG", std::get<0>(GetParam())));
        DartToolTest::SetUp();
    }

    // Draws what the tool works on and works it until its dialog comes up.
    void WorkToTheDialog(Work work)
    {
        switch (work)
        {
        case Work::TranslateDart:
            // An outline of free lines with an open dart in its bottom edge;
            // the transfer line runs from its right side to the tip.
            OpenDrawing([](Drawing& d) {
                const int a = d.Point(0, 0), b = d.Point(5, 0), h = d.Point(10, 10), c = d.Point(15, 0),
                          e = d.Point(20, 0), f = d.Point(20, 20), g = d.Point(0, 20);
                for (const auto& [from, to] : {std::pair(b, h), {h, c}, {c, e}, {e, f}, {f, g}, {g, a}, {a, b}})
                    d.Join(from, to);
                d.Line(20, 15, 12, 11);
            });
            SelectTool(50073);
            for (const auto& [x, y] : {std::pair(7.5f, 5.0f), {12.5f, 5.0f}, {16.0f, 13.0f}, {17.5f, 0.0f},
                                       {20.0f, 7.0f}})
                Click(x, y);
            Click(22, -4, Right);
            break;
        case Work::TranslateDart2:
            // The piece "P" with a dart in its top edge and an inner line
            // from the dart's side to the piece's right side.
            OpenDrawing([](Drawing& d) {
                const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 10), e = d.Point(6, 10),
                          h = d.Point(5, 6), f = d.Point(4, 10), g = d.Point(0, 10);
                std::vector<int> frame;
                for (const auto& [from, to] : {std::pair(a, b), {b, c}, {c, e}, {e, h}, {h, f}, {f, g}, {g, a}})
                    frame.push_back(d.Join(from, to));
                d.Piece(wxS("P"), frame, {d.Line(8, 5, 12, 5)});
            });
            SelectTool(50074);
            for (const auto& [x, y] : {std::pair(4.5f, 8.0f), {5.5f, 8.0f}, {9.0f, 5.0f}})
                Click(x, y);
            break;
        case Work::TypedOffset:
            OpenDrawing([](Drawing& d) { d.Line(0, 0, 10, 0); });
            SelectTool(CToolPen::ToolId);
            MoveTo(10, 0);
            Key(XK_Return);
            break;
        case Work::MeasureArea:
            OpenDrawing([](Drawing& d) {
                const int a = d.Point(0, 0), b = d.Point(10, 0), c = d.Point(10, 8), e = d.Point(0, 8);
                d.Piece(wxS("P"), {d.Join(a, b), d.Join(b, c), d.Join(c, e), d.Join(e, a)});
            });
            SelectTool(CToolMeasureArea::ToolId);
            Click(5, 4);
            Click(20, 20, Right);
            break;
        case Work::CopyYard:
            OpenDrawing([](Drawing& d) { d.Line(0, 0, 10, 0); });
            SelectTool(50081);
            break;
        }
    }

    // The shown dialog of the class, or none.
    static wxDialog* ShownDialog(const std::string& name)
    {
        for (wxWindow* w : wxTopLevelWindows)
        {
            wxDialog* d = dynamic_cast<wxDialog*>(w);
            if (d && d->IsShown() && wxString(d->GetClassInfo()->GetClassName()).utf8_string() == name)
                return d;
        }
        return nullptr;
    }
};
} // namespace

TEST_P(WidenedDialogsTest, ShowsEveryRowWholeInTheWorkArea)
{
    const WidenedDialog& c = std::get<1>(GetParam());
    std::string shown;
    wxString title;
    int width = 0;
    std::vector<std::string> faults;
    auto read = [&](wxDialog* d) {
        Run(0.3);
        shown = wxString(d->GetClassInfo()->GetClassName()).utf8_string();
        title = d->GetTitle();
        width = d->GetSize().x;
        faults = LayoutFaults(d);
    };
    if (c.modal)
    {
        ModalDialogDriver user([&](wxDialog* d) {
            read(d);
            d->EndModal(wxID_CANCEL);
        });
        WorkToTheDialog(c.work);
        Run(10, [&shown] { return !shown.empty(); });
    }
    else
    {
        WorkToTheDialog(c.work);
        wxDialog* d = ShownDialog(c.name);
        ASSERT_NE(d, nullptr) << c.name << " is not shown";
        read(d);
    }
    ASSERT_EQ(shown, c.name) << (messages->Shown().empty() ? wxString() : messages->Shown()[0].text);
    EXPECT_EQ(faults, std::vector<std::string>());
    EXPECT_GE(width, DialogTitles::TitleBarNeeds(title));
}

INSTANTIATE_TEST_SUITE_P(Languages, WidenedDialogsTest,
                         ::testing::Combine(::testing::ValuesIn(Locales), ::testing::ValuesIn(Dialogs)),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, WidenedDialog>>& info) {
                             const std::string locale = std::get<0>(info.param);
                             return locale.substr(0, locale.find('.')) + "_" + std::get<1>(info.param).name;
                         });
