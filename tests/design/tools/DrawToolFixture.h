#pragma once

#include <cmath>
#include <string>

#include "design/canvas/CatchPoint.h"
#include "garvel/drawing/DataManage.h"
#include "garvel/foundation/MemFile.h"
#include "garvel/garment/Grid.h"
#include "tests/design/canvas/ScreenPixels.h"
#include "tests/design/tools/ToolFixture.h"

// What the drawing tools' cases share: the tool made current by its
// command id, points evaluated in the shown size, tables compared by their
// bytes.
class DrawToolTest : public ToolTest
{
protected:
    // One pixel at the fixture's zoom is about 0.053 cm.
    static constexpr float Pixel = 0.06f;

    template <class T> T* Use()
    {
        T* tool = dynamic_cast<T*>(SelectTool(T::ToolId));
        EXPECT_NE(tool, nullptr);
        return tool;
    }

    // The method's point in the shown size; (NaN, NaN) when it has none.
    wxRealPoint PlaceOf(const CPtGenMethod& method) const
    {
        float x = 0, y = 0;
        if (!CCatchPoint::CalcPoint(&method, &x, &y, m_canvas))
            return wxRealPoint(NAN, NAN);
        return wxRealPoint(x, y);
    }

    void ExpectAt(const CPtGenMethod& method, float x, float y, float tol = Pixel) const
    {
        const wxRealPoint p = PlaceOf(method);
        EXPECT_NEAR(p.x, x, tol);
        EXPECT_NEAR(p.y, y, tol);
    }

    static std::string Bytes(const CGrid& grid)
    {
        CMemFile file;
        grid.Save(&file);
        return std::string(file.GetData(), size_t(file.GetLength()));
    }
    static std::string Bytes(const CGrid* grid) { return grid ? Bytes(*grid) : Bytes(CGrid()); }

    // The id of the point of the shown size at (x, y).
    int PointAt(float x, float y) const
    {
        const CPointF* p = m_canvas->GetDM()->HitPoint(true, x, y, 0.001f);
        EXPECT_NE(p, nullptr) << "no point at " << x << ", " << y;
        return p ? p->GetID() : -1;
    }

    // Pans the view by less than a pixel so that the model origin lies on
    // a pixel's corner: a press on the row of y = 0 is then at y = 0.
    void AlignOrigin()
    {
        double across = 0, up = 0;
        CDesignWnd::GetMMPerPixel(across, up);
        m_canvas->SetPan(float(std::round(PanX / up) * up), float(std::round(PanY / up) * up));
        m_canvas->Render(true);
        Settle();
    }

    // Whether a pixel within radius of the window position shows the
    // colour (0x00BBGGRR) at a third of its brightness or more: smoothed
    // lines share their colour between neighbouring pixels.
    bool ShowsLineNear(wxPoint p, uint32_t colour, int radius = 2) const
    {
        const wxPoint corner = m_canvas->ClientToScreen(p - wxPoint(radius, radius));
        const double want[3] = {double(colour & 0xFF), double((colour >> 8) & 0xFF), double((colour >> 16) & 0xFF)};
        const double norm = want[0] * want[0] + want[1] * want[1] + want[2] * want[2];
        for (const auto& rgb : ScreenPixels(corner.x, corner.y, 2 * radius + 1, 2 * radius + 1))
        {
            const double k = (rgb[0] * want[0] + rgb[1] * want[1] + rgb[2] * want[2]) / norm;
            bool near = k >= 0.33;
            for (int c = 0; c < 3 && near; ++c)
                near = std::fabs(rgb[c] - k * want[c]) <= 12;
            if (near)
                return true;
        }
        return false;
    }

    int Objects() const { return m_canvas->GetDM()->GetObjectCount(); }
};
