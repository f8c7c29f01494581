/*
 * Fits a plane cubic B-spline through, or near, a list of points with SISL and answers geometric
 * questions about it. The list (m_x, m_y) is the input, and Generate turns it into m_curve with
 * its knots remapped to [0, 1]. AddPoint, SetPointCount and the reshaping steps change the list,
 * so Generate must run again before queries reflect the change. Points, tangents, nearest
 * parameters, lengths, boxes and hit tests read m_curve. Parts, splits, offsets and Hermite curves
 * are resampled from SISL curves into new point lists and regenerated, and the caller owns the
 * returned objects. GetSplinePts keeps its samples in a cache keyed on the whole point list.
 */
#include "bspline/BSpline.h"

#include <math.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include <GL/gl.h>
#include <GL/glu.h>

#include "bspline/PlaneGeometry.h"
#include "bspline/SislSupport.h"

namespace {
// The SISL order passed to both fitting calls: order 4 means cubic pieces.
constexpr int Order = 4;
// Upper bound on the sample spans GetSplinePts evaluates along a curve that is not points-only.
constexpr int MaxSamples = 500;
// How many rescaling rounds MovePoint and ResetLength try before giving up and returning false.
constexpr int MaxReshapeTries = 100;
// Absolute gap between the wanted and the measured length at which reshaping stops.
constexpr float LengthTolerance = 0.001f;
// Chord sums of longer curves than a quarter of this many units would only
// cost time: the chords are then far below the curve's own tolerance.
constexpr double MaxLengthChords = 100000;

// The handle is kept untyped outside this file; every SISL call goes through this cast.
SISLCurve* AsCurve(void* handle)
{
    return static_cast<SISLCurve*>(handle);
}

// Reshaping scales points by the ratio of the wanted to the measured
// length; a curve without length (or too short for the ratio to be a
// number) would turn every point into NaN.
bool HasScalableLength(float length, float wanted)
{
    return length > 0 && isfinite(wanted / length);
}
} // namespace

// Construction, copying and destruction all pass through Destroy and operator=, so a copy never
// shares the source's SISL curve.
CBSpline::CBSpline() = default;

CBSpline::CBSpline(const CBSpline& other)
{
    *this = other;
}

CBSpline::~CBSpline()
{
    Destroy();
}

// Copies the flag, the list and a deep copy of the curve. The sample cache is not copied: Destroy
// has emptied it, so the copy resamples on its first GetSplinePts.
CBSpline& CBSpline::operator=(const CBSpline& other)
{
    if (this == &other)
        return *this;
    Destroy();
    m_onlyPoints = other.m_onlyPoints;
    if (other.GetPointCount() > 0)
    {
        m_x = other.m_x;
        m_y = other.m_y;
        if (other.m_curve)
            m_curve = copyCurve(other.m_curve);
    }
    return *this;
}

// Resets the pointer after freeing, so repeated calls, or Destroy after Generate failed, never
// free twice.
void CBSpline::FreeCurve()
{
    if (m_curve)
        freeCurve(m_curve);
    m_curve = nullptr;
}

// After this the cache test in GetSplinePts fails, because m_cacheSampleCount is 0, and the next
// call resamples.
void CBSpline::EmptyCache()
{
    m_cachePointCount = 0;
    m_cacheOnlyPoints = 0;
    m_cacheX.clear();
    m_cacheY.clear();
    m_cacheSamples.clear();
    m_cacheSampleCount = 0;
}

// Besides freeing the curve, this also gives back the vectors' memory and resets the points-only
// flag.
void CBSpline::Destroy()
{
    FreeCurve();
    m_x.clear();
    m_x.shrink_to_fit();
    m_y.clear();
    m_y.shrink_to_fit();
    m_onlyPoints = false;
    EmptyCache();
}

// Only counts list points: a valid spline may still have no curve, so most queries also test
// m_curve.
bool CBSpline::IsValid() const
{
    return GetPointCount() > 1;
}

void CBSpline::OnlyUsePts(bool onlyPoints)
{
    m_onlyPoints = onlyPoints;
}

bool CBSpline::OnlyUsePts() const
{
    return m_onlyPoints;
}

// The curve is not touched here; it keeps describing the old list until Generate runs.
void CBSpline::AddPoint(float x, float y)
{
    m_x.push_back(x);
    m_y.push_back(y);
}

int CBSpline::GetPointCount() const
{
    return int(m_x.size());
}

bool CBSpline::GetPoint(int i, float& x, float& y) const
{
    if (i < 0 || i >= GetPointCount())
        return false;
    x = m_x[size_t(i)];
    y = m_y[size_t(i)];
    return true;
}

// Replaces the list with n points at even parameter steps along the current curve. For example, n
// = 5 over [0, 1] gives parameters 0, 0.25, 0.5, 0.75 and 1. The list is swapped only after every
// point was evaluated, so a failure leaves it as it was. m_curve is not regenerated here.
bool CBSpline::SetPointCount(int n)
{
    if (n <= 1 || !IsValid() || !m_curve)
        return false;
    if (n == GetPointCount())
        return true;
    const float t0 = MinKnot();
    const float t1 = MaxKnot();
    const float step = (t1 - t0) / float(n - 1);
    std::vector<float> xs(static_cast<size_t>(n));
    std::vector<float> ys(xs.size());
    for (int i = 0; i < n; i++)
    {
        // Float steps may overshoot the end by a rounding; past it the curve
        // would be extrapolated.
        const float t = std::min(t0 + float(i) * step, t1);
        double x, y;
        if (!SislPoint(m_curve, t, x, y))
            return false;
        xs[size_t(i)] = float(x);
        ys[size_t(i)] = float(y);
    }
    m_x.swap(xs);
    m_y.swap(ys);
    return true;
}

// Any earlier curve is freed first, so when this returns false the spline has no curve, and every
// query that needs m_curve answers with its failure value.
bool CBSpline::Generate()
{
    FreeCurve();
    if (!IsValid())
        return false;

    // SISL parametrises by the summed chord lengths. Knots closer than its
    // resolution of that range make it fail (leaking what it allocated) or
    // read through a null pointer later, so a point whose chord is that
    // short counts as equal to the one kept before it.
    double chords = 0;
    // The first pass refuses the whole list if any coordinate is not finite or exceeds
    // MaxCoordinate, and sums the chords for the resolution test below.
    for (size_t i = 0; i < m_x.size(); i++)
    {
        if (!AllFinite({m_x[i], m_y[i]}) || fabs(m_x[i]) > MaxCoordinate || fabs(m_y[i]) > MaxCoordinate)
            return false;
        if (i > 0)
            chords += hypot(double(m_x[i]) - m_x[i - 1], double(m_y[i]) - m_y[i - 1]);
    }
    std::vector<double> points;
    points.reserve(2 * m_x.size());
    // Each point is compared with the last point kept, not with its neighbour in the input, so a
    // run of near-equal points collapses into its first member.
    for (size_t i = 0; i < m_x.size(); i++)
    {
        const size_t kept = points.size();
        if (kept > 0 && hypot(m_x[i] - points[kept - 2], m_y[i] - points[kept - 1]) <= ChordResolution * chords)
            continue;
        points.push_back(m_x[i]);
        points.push_back(m_y[i]);
    }
    // Two distinct points at the least are needed after collapsing; a list of one repeated point
    // fails here.
    const int count = int(points.size() / 2);
    if (count < 2)
        return false;

    SISLCurve* curve = nullptr;
    int status = 0;
    // The flag chooses between two fits. Points-only curves are approximated with s1961 within the
    // tolerance. Other curves go through s1356.
    if (!m_onlyPoints)
    {
        // Ordinary points only, zero curvature at both ends, open curve.
        std::vector<int> kinds(size_t(count), 1);
        double endParameter = 0;
        double* parameters = nullptr;
        int parameterCount = 0;
        s1356(points.data(), count, 2, kinds.data(), 1, 1, 1, Order, 0.0,
              &endParameter, &curve, &parameters, &parameterCount, &status);
        // SISL hands back its parameter array for the caller to free; only the curve is used.
        free(parameters);
    }
    else
    {
        // Uniform parametrisation, no fixed end derivatives, open curve,
        // the whole tolerance for the final reduction, at most 5 iterations.
        double tolerance[2] = {0.0001, 0.0001};
        double maxError[2] = {0, 0};
        s1961(points.data(), count, 2, 2, nullptr, tolerance, 0, 0, 1, 0.0, 5, Order,
              &curve, maxError, &status);
    }
    // After a failure SISL may leave a pointer to a curve it has already
    // freed, so a failed result is dropped, not freed.
    if (status < 0 || !curve)
        return false;

    // The knots are remapped to [0, 1] so that parameters are fractions of
    // the curve whatever parametrisation SISL chose.
    double t0, t1;
    // A curve whose range is empty or reversed cannot be remapped and is freed here.
    if (!SislRange(curve, t0, t1) || !(t1 > t0))
    {
        freeCurve(curve);
        return false;
    }
    // With ik = 4 and in = 6 the knot vector has 10 entries. Indices 0 to 2 become 0, indices 3 to
    // 6 are scaled by (k - t0) / (t1 - t0), and indices 7 to 9 become 1.
    const int ik = curve->ik;
    const int n = curve->in;
    double* knots = curve->et;
    for (int k = 0; k <= ik - 2; k++)
        knots[k] = 0;
    for (int k = ik - 1; k <= n; k++)
        knots[k] = (knots[k] - t0) / (t1 - t0);
    for (int k = n + 1; k <= n + ik - 1; k++)
        knots[k] = 1;
    // The curve is stored only once every step has succeeded, so m_curve is either null or fully
    // remapped.
    m_curve = curve;
    return true;
}

void* CBSpline::GetHandle() const
{
    return m_curve;
}

// Gives 0 when there is no range, which equals the true start after Generate, so callers cannot
// tell the two cases apart by the value.
float CBSpline::MinKnot() const
{
    double t0, t1;
    if (!IsValid() || !SislRange(m_curve, t0, t1))
        return 0;
    return float(t0);
}

float CBSpline::MaxKnot() const
{
    double t0, t1;
    if (!IsValid() || !SislRange(m_curve, t0, t1))
        return 0;
    return float(t1);
}

bool CBSpline::GetSplinePt(float t, float& x, float& y) const
{
    double px, py;
    if (!IsValid() || !SislPoint(m_curve, t, px, py))
        return false;
    x = float(px);
    y = float(py);
    return true;
}

// The derivative is normalised to unit length unless it is shorter than GeoTolerance; then the
// raw, near-zero vector is returned.
bool CBSpline::GetTangent(float t, float& dx, float& dy) const
{
    double vx, vy;
    if (!IsValid() || !SislDerivative(m_curve, t, vx, vy))
        return false;
    const double len = sqrt(vx * vx + vy * vy);
    if (len >= GeoTolerance)
    {
        vx /= len;
        vy /= len;
    }
    dx = float(vx);
    dy = float(vy);
    return true;
}

// The tangent turned a quarter turn counterclockwise: (dx, dy) becomes (-dy, dx).
bool CBSpline::GetNormal(float t, float& nx, float& ny) const
{
    float dx, dy;
    if (!GetTangent(t, dx, dy))
        return false;
    nx = -dy;
    ny = dx;
    return true;
}

// Asks s1953 for the parameters of the curve points closest to (x, y). No hit gives the parameter
// of the nearer end of the list, one hit is returned as it is, and several are ranked by the
// evaluated distance. The result is -1 on error.
float CBSpline::FindKnot(float x, float y) const
{
    if (!IsValid() || !m_curve || !AllFinite({x, y}))
        return -1;
    double point[2] = {x, y};
    int found = 0;
    double* parameters = nullptr;
    SislIntcurves curves;
    int status = 0;
    s1953(m_curve, point, 2, 0.0, 0.001, &found, &parameters, &curves.count, &curves.list, &status);
    // Frees the parameter array on every return path below.
    const SislDoubles owner(parameters);
    if (status < 0)
        return -1;
    if (found <= 0)
    {
        const size_t last = m_x.size() - 1;
        const float toFirst = GeoDist(x, y, m_x[0], m_y[0]);
        const float toLast = GeoDist(x, y, m_x[last], m_y[last]);
        return toFirst <= toLast ? MinKnot() : MaxKnot();
    }
    if (found == 1)
        return float(parameters[0]);
    int best = -1;
    double bestDist = std::numeric_limits<double>::infinity();
    for (int i = 0; i < found; i++)
    {
        double px, py;
        if (!SislPoint(m_curve, parameters[i], px, py))
            continue;
        const double d = hypot(px - x, py - y);
        if (d < bestDist)
        {
            bestDist = d;
            best = i;
        }
    }
    return best < 0 ? -1 : float(parameters[best]);
}

float CBSpline::FindKnot(int i) const
{
    if (i < 0 || i >= GetPointCount())
        return -1;
    return FindKnot(m_x[size_t(i)], m_y[size_t(i)]);
}

// Overwrites (x, y) with the nearest curve point and returns its parameter, or -1 with x and y
// unchanged.
float CBSpline::GetNearestPt(float& x, float& y) const
{
    if (!IsValid() || !m_curve || !AllFinite({x, y}))
        return -1;
    float t = FindKnot(x, y);
    if (t < 0)
        t = 0;
    // A point on the curve is wanted, and outside the range SISL would
    // extrapolate.
    t = std::clamp(t, MinKnot(), MaxKnot());
    float px, py;
    if (!GetSplinePt(t, px, py))
        return -1;
    x = px;
    y = py;
    return t;
}

// A binary search for the span with knots[mid] <= t < knots[mid + 1], with values beyond the ends
// clamped to the first or last span. Example with knots 0,0,0,0,0.3,0.6,1,1,1,1 (ik 4, in 6) and t
// = 0.5: mid 3 moves low to 3, mid 5 moves high to 5, and mid 4 holds because 0.3 <= 0.5 < 0.6, so
// the result is 4.
int CBSpline::FindSpan(float t) const
{
    if (!IsValid() || !m_curve || !isfinite(t))
        return -1;
    const int n = m_curve->in;
    const int ik = m_curve->ik;
    const double* knots = m_curve->et;
    if (t >= knots[n])
        return n - 1;
    if (t <= knots[ik - 1])
        return ik - 1;
    int low = 0;
    int high = n + 1;
    int mid = (low + high) / 2;
    while (t < knots[mid] || t >= knots[mid + 1])
    {
        if (t < knots[mid])
            high = mid;
        else
            low = mid;
        mid = (low + high) / 2;
    }
    return mid;
}

// Returns the index of the first list point whose parameter exceeds t while the previous one does
// not; 0 before the start, the count otherwise. Each step runs a SISL closest-point search per
// list point.
int CBSpline::InsertPosition(float t, bool appendAtEnd) const
{
    if (t < MinKnot())
        return 0;
    if (appendAtEnd && t >= MaxKnot())
        return GetPointCount();
    float previous = FindKnot(0);
    for (int i = 1; i < GetPointCount(); i++)
    {
        const float knot = FindKnot(i);
        if (previous <= t && t < knot)
            return i;
        previous = knot;
    }
    return GetPointCount();
}

// The insert index for a position: its parameter on the curve, or 0 when none is found.
int CBSpline::CalcuInsertPos(float x, float y) const
{
    if (!IsValid() || !m_curve || !AllFinite({x, y}))
        return -1;
    const float t = FindKnot(x, y);
    if (t < 0)
        return 0;
    return InsertPosition(t, false);
}

// When taken by parameter, t at or past the end appends after the last point.
int CBSpline::CalcuInsertPos(float t) const
{
    if (!IsValid() || !m_curve || !isfinite(t))
        return -1;
    return InsertPosition(t, true);
}

// Sums chords between even samples. The chord count is four per unit of the estimated length, at
// least the list's point count, at least 10 and at most MaxLengthChords. For example, an estimate
// of 2.3 gives 9 chords, then 10 because of the minimum.
double CBSpline::CalcuLength(void* handle) const
{
    SISLCurve* curve = AsCurve(handle);
    double estimate;
    if (!curve || !SislLengthEstimate(curve, estimate))
        return 0;
    double chords = trunc(4 * estimate);
    if (chords < GetPointCount())
        chords = GetPointCount();
    if (chords < 10)
        chords = 10;
    chords = std::min(chords, MaxLengthChords);
    std::vector<double> xy;
    if (!SislSampleEvenly(curve, int(chords), xy))
        return 0;
    double length = 0;
    // xy holds interleaved x, y pairs, so each step of 2 adds one chord from the previous pair.
    for (size_t i = 2; i < xy.size(); i += 2)
        length += hypot(xy[i] - xy[i - 2], xy[i + 1] - xy[i - 1]);
    return length;
}

float CBSpline::Length() const
{
    if (!IsValid() || !m_curve)
        return 0;
    return float(CalcuLength(m_curve));
}

// s1364 first classifies the curve with tolerance 0.1. Status 0 cuts the part with s1712, a
// positive status uses s1713, and a negative status leaves no part and gives 0.
float CBSpline::Length(float t1, float t2) const
{
    if (!IsValid() || !m_curve || !AllFinite({t1, t2}))
        return 0;
    // SISL refuses parameters outside the range; the part that lies on the
    // curve is what can be measured.
    const float t0 = MinKnot();
    const float tn = MaxKnot();
    t1 = std::clamp(t1, t0, tn);
    t2 = std::clamp(t2, t0, tn);
    if (fabs(t1 - t2) < GeoTolerance)
        return 0;
    int status = 0;
    s1364(m_curve, 0.1, &status);
    SISLCurve* part = nullptr;
    int partStatus = -1;
    if (status == 0)
        s1712(m_curve, t1, t2, &part, &partStatus);
    else if (status > 0)
        s1713(m_curve, t1, t2, &part, &partStatus);
    if (partStatus < 0 || !part)
        return 0;
    // The cut part is freed when the function returns, after it has been measured.
    const SislCurvePtr owner(part);
    return float(CalcuLength(part));
}

// On success *pts is a new[] array of 2 × the returned count doubles, x and y interleaved, which
// the caller must delete[]. The cached samples are reused only when the flag and every coordinate
// of the list match the list they were made from.
int CBSpline::GetSplinePts(double** pts)
{
    if (!pts)
        return 0;
    *pts = nullptr;
    if (!IsValid() || !m_curve)
        return 0;

    const size_t count = m_x.size();
    if (m_cachePointCount == GetPointCount() && m_cacheOnlyPoints == int(m_onlyPoints) &&
        m_cacheSampleCount > 0 && m_cacheX.size() == count && m_cacheY.size() == count &&
        memcmp(m_cacheX.data(), m_x.data(), count * sizeof(float)) == 0 &&
        memcmp(m_cacheY.data(), m_y.data(), count * sizeof(float)) == 0)
    {
        *pts = new double[m_cacheSamples.size()];
        std::copy(m_cacheSamples.begin(), m_cacheSamples.end(), *pts);
        return m_cacheSampleCount;
    }

    EmptyCache();
    std::vector<double> samples;
    // Points-only curves are drawn through their list points, so the list itself serves as the
    // samples.
    if (m_onlyPoints)
    {
        samples.resize(2 * count);
        for (size_t i = 0; i < count; i++)
        {
            samples[2 * i] = m_x[i];
            samples[2 * i + 1] = m_y[i];
        }
    }
    else
    {
        double length;
        if (!SislLengthEstimate(m_curve, length))
            return 0;
        // Ten samples a unit, but never fewer than two per list point, and
        // at most 501 evaluations.
        double spans = trunc(10 * length);
        if (spans < GetPointCount())
            spans = 2.0 * GetPointCount();
        spans = std::min(spans, double(MaxSamples));
        if (spans < 2)
            return 0;
        if (!SislSampleEvenly(m_curve, int(spans), samples))
            return 0;
    }
    DropStraightSamples(samples);

    const int sampleCount = int(samples.size() / 2);
    if (sampleCount <= 0)
        return 0;
    *pts = new double[samples.size()];
    std::copy(samples.begin(), samples.end(), *pts);
    // The cache is filled only after a successful sampling, so a failure leaves it empty.
    m_cachePointCount = GetPointCount();
    m_cacheOnlyPoints = int(m_onlyPoints);
    m_cacheX = m_x;
    m_cacheY = m_y;
    m_cacheSamples.swap(samples);
    m_cacheSampleCount = sampleCount;
    return sampleCount;
}

// For fitted curves the box is taken over 51 samples at parameter steps of 2%, so an extreme
// between two samples is not included.
bool CBSpline::GetBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    minX = minY = maxX = maxY = 0;
    if (!IsValid() || !m_curve)
        return false;
    std::vector<float> xs, ys;
    if (m_onlyPoints)
    {
        xs = m_x;
        ys = m_y;
    }
    else
    {
        const float t0 = MinKnot();
        const float t1 = MaxKnot();
        for (int i = 0; i <= 50; i++)
        {
            float x, y;
            if (!GetSplinePt(t0 + float(i) * (t1 - t0) * 0.02f, x, y))
                return false;
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    const auto [loX, hiX] = std::minmax_element(xs.begin(), xs.end());
    const auto [loY, hiY] = std::minmax_element(ys.begin(), ys.end());
    minX = *loX;
    maxX = *hiX;
    minY = *loY;
    maxY = *hiY;
    return true;
}

bool CBSpline::HitTest(float x, float y, float tol) const
{
    if (!IsValid())
        return false;
    float nx = x;
    float ny = y;
    if (GetNearestPt(nx, ny) < 0)
        return false;
    return GeoDist(x, y, nx, ny) <= tol;
}

// Returns the first list point within tol in list order, not the nearest one.
int CBSpline::HitTestPoint(float x, float y, float tol) const
{
    for (int i = 0; i < GetPointCount(); i++)
        if (GeoDist(x, y, m_x[size_t(i)], m_y[size_t(i)]) <= tol)
            return i;
    return -1;
}

// The colour holds red in the low byte, then green, then blue; each byte is scaled to 0..1.
// Points-only curves are drawn as a line strip, others as a GLU NURBS from the knots and control
// points scaled by scale.
void CBSpline::Draw(unsigned long colour, float scale) const
{
    if (!IsValid() || !m_curve)
        return;
    const float red = float(colour & 0xFF) * 0.003921569f;
    const float green = float((colour >> 8) & 0xFF) * 0.003921569f;
    const float blue = float((colour >> 16) & 0xFF) * 0.003921569f;

    if (m_onlyPoints)
    {
        glBegin(GL_LINE_STRIP);
        glColor3f(red, green, blue);
        for (size_t i = 0; i < m_x.size(); i++)
            glVertex2f(m_x[i] * scale, m_y[i] * scale);
        glEnd();
        return;
    }

    const int n = m_curve->in;
    const int ik = m_curve->ik;
    std::vector<GLfloat> knots(size_t(n + ik));
    for (size_t k = 0; k < knots.size(); k++)
        knots[k] = GLfloat(m_curve->et[k]);
    std::vector<GLfloat> control(3 * size_t(n));
    for (size_t i = 0; i < size_t(n); i++)
    {
        control[3 * i] = GLfloat(m_curve->ecoef[2 * i] * scale);
        control[3 * i + 1] = GLfloat(m_curve->ecoef[2 * i + 1] * scale);
        control[3 * i + 2] = 0;
    }
    // A GLU NURBS renderer is made and deleted on every call.
    GLUnurbs* nurbs = gluNewNurbsRenderer();
    if (!nurbs)
        return;
    gluNurbsProperty(nurbs, GLU_SAMPLING_TOLERANCE, 3.0f);
    gluBeginCurve(nurbs);
    glColor3f(red, green, blue);
    gluNurbsCurve(nurbs, GLint(knots.size()), knots.data(), 3, control.data(), ik, GL_MAP1_VERTEX_3);
    gluEndCurve(nurbs);
    gluDeleteNurbsRenderer(nurbs);
}

// ---------------------------------------------------------------- new curves

CBSpline* CBSpline::DoGetBestBSpline(void* sislCurve, int n)
{
    // Evaluates n parameters spread evenly over the curve, 20 when n < 2, with the last set
    // exactly to t1 against rounding. It fits a new spline through them and returns it for the
    // caller to own, or null on failure.
    SISLCurve* curve = AsCurve(sislCurve);
    double t0, t1;
    if (!curve || !SislRange(curve, t0, t1))
        return nullptr;
    if (n < 2)
        n = 20;
    CBSpline* result = new CBSpline;
    for (int i = 0; i < n; i++)
    {
        const double t = i == n - 1 ? t1 : t0 + i * (t1 - t0) / (n - 1);
        double x, y;
        if (!SislPoint(curve, t, x, y))
        {
            delete result;
            return nullptr;
        }
        result->AddPoint(float(x), float(y));
    }
    if (!result->Generate())
    {
        delete result;
        return nullptr;
    }
    return result;
}

CBSpline* CBSpline::PickCurve(float t1, float t2, int n) const
{
    if (!IsValid() || !m_curve || !AllFinite({t1, t2}) || fabs(t1 - t2) < GeoTolerance)
        return nullptr;
    // The ends must lie on the curve: SISL refuses parameters outside the
    // range, and the points-only branch would extrapolate.
    const float t0 = MinKnot();
    const float tn = MaxKnot();
    t1 = std::clamp(t1, t0, tn);
    t2 = std::clamp(t2, t0, tn);
    if (fabs(t1 - t2) < GeoTolerance)
        return nullptr;

    // A points-only part runs from the point at t1 through the list points whose parameters lie
    // strictly between the ends to the point at t2. It is reversed when t2 < t1.
    if (m_onlyPoints)
    {
        CBSpline* part = new CBSpline;
        float x, y;
        if (GetSplinePt(t1, x, y))
            part->AddPoint(x, y);
        const float low = std::min(t1, t2);
        const float high = std::max(t1, t2);
        // The inner list points in the order in which the part runs.
        std::vector<int> inner;
        for (int i = 0; i < GetPointCount(); i++)
        {
            const float knot = FindKnot(i);
            if (knot > low && knot < high)
                inner.push_back(i);
        }
        if (t2 < t1)
            std::reverse(inner.begin(), inner.end());
        for (const int i : inner)
            part->AddPoint(m_x[size_t(i)], m_y[size_t(i)]);
        if (GetSplinePt(t2, x, y))
            part->AddPoint(x, y);
        part->OnlyUsePts(true);
        if (!part->Generate())
        {
            delete part;
            return nullptr;
        }
        return part;
    }

    // As in Length, s1364's status selects s1712 or s1713, and a negative status gives no part.
    int closed = 0;
    s1364(m_curve, 0.001, &closed);
    SISLCurve* piece = nullptr;
    int status = -1;
    if (closed == 0)
        s1712(m_curve, t1, t2, &piece, &status);
    else if (closed > 0)
        s1713(m_curve, t1, t2, &piece, &status);
    if (status < 0 || !piece)
        return nullptr;
    const SislCurvePtr owner(piece);
    // The cut SISL piece is resampled into a new spline and freed when the function returns.
    return DoGetBestBSpline(piece, n);
}

// Both outputs are nulled first. t must lie strictly inside the range, and the result is true only
// when both parts were made; each part belongs to the caller.
bool CBSpline::Split(float t, CBSpline** first, CBSpline** second, int nFirst, int nSecond) const
{
    if (first)
        *first = nullptr;
    if (second)
        *second = nullptr;
    if (!first || !second || !IsValid() || !m_curve || !isfinite(t))
        return false;
    const float t0 = MinKnot();
    const float t1 = MaxKnot();
    if (!(t > t0 && t < t1))
        return false;
    *first = PickCurve(t0, t, nFirst);
    *second = PickCurve(t, t1, nSecond);
    return *first && *second;
}

// Only inner list points can split: the first and last would leave an empty part.
bool CBSpline::Split(int i, CBSpline** first, CBSpline** second, int nFirst, int nSecond) const
{
    if (!IsValid() || i <= 0 || i >= GetPointCount() - 1)
        return false;
    return Split(FindKnot(i), first, second, nFirst, nSecond);
}

// Adds two points beyond each end along the end tangent, at 0.1 × len and len. For example, a
// start at (0, 0) with tangent (1, 0) and len 10 gains (-10, 0) and (-1, 0) in front.
CBSpline* CBSpline::Extend(float len) const
{
    if (!IsValid() || !m_curve || !isfinite(len) || len < 0)
        return nullptr;
    float sx, sy, ex, ey;
    if (!GetTangent(MinKnot(), sx, sy) || !GetTangent(MaxKnot(), ex, ey))
        return nullptr;
    const size_t last = m_x.size() - 1;
    CBSpline* longer = new CBSpline;
    longer->AddPoint(m_x[0] - len * sx, m_y[0] - len * sy);
    longer->AddPoint(m_x[0] - 0.1f * len * sx, m_y[0] - 0.1f * len * sy);
    for (size_t i = 0; i < m_x.size(); i++)
        longer->AddPoint(m_x[i], m_y[i]);
    longer->AddPoint(m_x[last] + 0.1f * len * ex, m_y[last] + 0.1f * len * ey);
    longer->AddPoint(m_x[last] + len * ex, m_y[last] + len * ey);
    longer->OnlyUsePts(m_onlyPoints);
    if (!longer->Generate())
    {
        delete longer;
        return nullptr;
    }
    return longer;
}

// s1360 offsets the curve by dist with tolerance 0.01, and the offset is resampled into a new
// spline as PickCurve's pieces are.
CBSpline* CBSpline::Parallel(float dist, int n) const
{
    if (!m_curve || !isfinite(dist) || fabs(dist) > MaxCoordinate)
        return nullptr;
    SISLCurve* offset = nullptr;
    int status = 0;
    s1360(m_curve, dist, 0.01, nullptr, 0.0, 2, &offset, &status);
    if (status < 0 || !offset)
        return nullptr;
    const SislCurvePtr owner(offset);
    return DoGetBestBSpline(offset, n);
}

// s1955 finds pairs of closest parameters on the two curves; the smallest evaluated distance is
// returned, or -1 on error or when no pair evaluates.
float CBSpline::GetNearDist(const CBSpline* other) const
{
    if (!other || !m_curve || !other->m_curve)
        return -1;
    int found = 0;
    double* mine = nullptr;
    double* theirs = nullptr;
    SislIntcurves curves;
    int status = 0;
    s1955(m_curve, other->m_curve, 0.0, 0.01, &found, &mine, &theirs, &curves.count, &curves.list, &status);
    const SislDoubles ownMine(mine);
    const SislDoubles ownTheirs(theirs);
    if (status < 0)
        return -1;
    float best = -1;
    for (int i = 0; i < found; i++)
    {
        float x1, y1, x2, y2;
        if (!GetSplinePt(float(mine[i]), x1, y1) || !other->GetSplinePt(float(theirs[i]), x2, y2))
            continue;
        const float d = GeoDist(x1, y1, x2, y2);
        if (best < 0 || d < best)
            best = d;
    }
    return best;
}

// ---------------------------------------------------------------- reshaping

bool CBSpline::MovePoint(int index, float dx, float dy, int* pts, int nPts, float len)
{
    // Reshapes the curve so that its length approaches len. Before anything moves, each list point
    // gets a foot from GeoPtToLineApeak against the chord between the two end points, and
    // GeoScaleTrans later scales points about these feet. Indices, the move and len are all
    // checked up front.
    if (!IsValid() || !m_curve || !isfinite(len))
        return false;
    const int count = GetPointCount();
    if (index < 0 || index >= count || nPts < 0 || (nPts > 0 && !pts))
        return false;
    if (nPts > 0 && !AllFinite({dx, dy}))
        return false;
    for (int j = 0; j < nPts; j++)
        if (pts[j] < 0 || pts[j] >= count)
            return false;
    if (!HasScalableLength(Length(), len))
        return false;

    const size_t last = size_t(count) - 1;
    const size_t at = size_t(index);
    std::vector<float> footX(m_x.size());
    std::vector<float> footY(m_y.size());
    for (size_t i = 0; i < size_t(count); i++)
        GeoPtToLineApeak(m_x[i], m_y[i], m_x[0], m_y[0], m_x[last], m_y[last], footX[i], footY[i]);

    // A curve whose points all fall together has no length to scale by:
    // everything goes back as it was.
    const std::vector<float> savedX = m_x;
    const std::vector<float> savedY = m_y;
    auto restore = [&] {
        m_x = savedX;
        m_y = savedY;
        Generate();
        return false;
    };
    auto generateAndMeasure = [&](float& length) {
        length = Generate() ? Length() : 0;
        return HasScalableLength(length, len);
    };

    float current;
    // With listed points, the point at index moves by (dx, dy) first. If len is no longer than a
    // reference curve through the ends and the moved point, the move alone is kept; otherwise the
    // listed points are rescaled by wanted / measured each round. For example, 12 wanted against
    // 10 measured scales by 1.2.
    if (nPts != 0)
    {
        m_x[at] += dx;
        m_y[at] += dy;
        if (!generateAndMeasure(current))
            return restore();
        CBSpline reference;
        if (at != 0)
            reference.AddPoint(m_x[0], m_y[0]);
        if (at != 0 && at != last)
            reference.AddPoint(m_x[at], m_y[at]);
        if (at != last)
            reference.AddPoint(m_x[last], m_y[last]);
        reference.Generate();
        if (len <= reference.Length())
            return true;
        float m = len / current;
        for (int iteration = 0; iteration < MaxReshapeTries; iteration++)
        {
            for (int j = 0; j < nPts; j++)
            {
                const size_t p = size_t(pts[j]);
                GeoScaleTrans(m_x[p], m_y[p], m, footX[p], footY[p]);
            }
            float measured;
            if (!generateAndMeasure(measured))
                return restore();
            if (fabs(len - measured) < LengthTolerance)
                return true;
            m = len / measured;
        }
        return false;
    }

    // Without listed points, the point at index is first tried at its foot. If that curve is
    // already long enough it stays; otherwise the point returns and is scaled about its foot until
    // the length matches.
    const float oldX = m_x[at];
    const float oldY = m_y[at];
    m_x[at] = footX[at];
    m_y[at] = footY[at];
    if (!generateAndMeasure(current))
        return restore();
    if (current >= len)
        return true;
    m_x[at] = oldX;
    m_y[at] = oldY;
    if (!generateAndMeasure(current))
        return restore();
    float w = len / current;
    for (int iteration = 0; iteration < MaxReshapeTries; iteration++)
    {
        GeoScaleTrans(m_x[at], m_y[at], w, footX[at], footY[at]);
        float measured;
        if (!generateAndMeasure(measured))
            return restore();
        if (fabs(len - measured) < LengthTolerance)
        {
            Generate();
            return true;
        }
        w = len / measured;
    }
    return false;
}

// Sets the length by moving the inner points: the two end points never change.
bool CBSpline::ResetLength(float len)
{
    if (!IsValid() || !m_curve || !isfinite(len))
        return false;
    const size_t count = m_x.size();
    const size_t last = count - 1;
    std::vector<float> footX(count);
    std::vector<float> footY(count);
    for (size_t i = 0; i < count; i++)
        GeoPtToLineApeak(m_x[i], m_y[i], m_x[0], m_y[0], m_x[last], m_y[last], footX[i], footY[i]);

    // When the end chord alone reaches len, the inner points are laid onto their feet and the
    // function returns. Only the list has changed: m_curve still holds the old shape until
    // Generate runs.
    if (GeoDist(m_x[0], m_y[0], m_x[last], m_y[last]) >= len)
    {
        for (size_t i = 1; i < last; i++)
        {
            m_x[i] = footX[i];
            m_y[i] = footY[i];
        }
        return true;
    }

    const float current = Length();
    if (!HasScalableLength(current, len))
        return false;
    const std::vector<float> savedX = m_x;
    const std::vector<float> savedY = m_y;
    // Each round scales the inner points about their feet by wanted / measured, regenerates and
    // measures again, and restores the saved list if the curve loses its length.
    float e = len / current;
    for (int iteration = 0; iteration < MaxReshapeTries; iteration++)
    {
        for (size_t i = 1; i < last; i++)
            GeoScaleTrans(m_x[i], m_y[i], e, footX[i], footY[i]);
        const float measured = Generate() ? Length() : 0;
        if (!HasScalableLength(measured, len))
        {
            m_x = savedX;
            m_y = savedY;
            Generate();
            return false;
        }
        if (fabs(len - measured) < LengthTolerance)
            return true;
        e = len / measured;
    }
    return false;
}

// Maps the curve onto a new chord. The ends become (x1, y1) and (x2, y2). The inner points are
// shifted by the start's offset, turned about the new start by the angle between the chords, and
// scaled by the ratio of chord lengths. When mirror is set they are also reflected across the new
// chord, and the curve is then regenerated.
void CBSpline::Morph(float x1, float y1, float x2, float y2, bool mirror)
{
    if (GetPointCount() < 2 || !AllFinite({x1, y1, x2, y2}))
        return;
    const size_t last = m_x.size() - 1;
    const float p0x = m_x[0];
    const float p0y = m_y[0];
    const float pnx = m_x[last];
    const float pny = m_y[last];
    const float dx = x1 - p0x;
    const float dy = y1 - p0y;
    const float oldChord = GeoDist(p0x, p0y, pnx, pny);
    // For example, an old chord of 10 and a new one of 20 give s = 2. A degenerate old chord
    // leaves the scale at 1.
    const float s = oldChord >= GeoTolerance ? GeoDist(x1, y1, x2, y2) / oldChord : 1.0f;
    const float a = GeoSegSegAngle(x1, y1, x2, y2, p0x, p0y, pnx, pny, false);
    for (size_t i = 1; i < last; i++)
    {
        float x = m_x[i] + dx;
        float y = m_y[i] + dy;
        if (fabs(a) >= GeoTolerance)
            GeoRotate(x, y, a, x1, y1);
        if (fabs(s - 1) >= GeoTolerance)
            GeoScaleTrans(x, y, s, x1, y1);
        if (mirror)
            GeoSymmetryPt(x, y, x1, y1, x2, y2);
        m_x[i] = x;
        m_y[i] = y;
    }
    m_x[0] = x1;
    m_y[0] = y1;
    m_x[last] = x2;
    m_y[last] = y2;
    Generate();
}

// s1380 builds a Hermite curve from the two points and their derivatives. It is resampled at 20
// points by DoGetBestBSpline and copied into this spline, which replaces the list, the flag and
// the curve.
bool CBSpline::FromTanget(float x1, float y1, float x2, float y2,
                          float dx1, float dy1, float dx2, float dy2)
{
    // Chord-length parameters need two distinct points.
    if (!AllFinite({x1, y1, x2, y2, dx1, dy1, dx2, dy2}) || GeoDist(x1, y1, x2, y2) < GeoTolerance)
        return false;
    double points[4] = {x1, y1, x2, y2};
    double derivatives[4] = {dx1, dy1, dx2, dy2};
    SISLCurve* hermite = nullptr;
    int status = 0;
    s1380(points, derivatives, 2, 2, 1, &hermite, &status);
    if (status < 0 || !hermite)
        return false;
    const SislCurvePtr owner(hermite);
    CBSpline* resampled = DoGetBestBSpline(hermite, 0);
    if (!resampled)
        return false;
    *this = *resampled;
    delete resampled;
    return true;
}
