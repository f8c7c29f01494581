// The engine itself: its construction and copy, the index it keeps of its
// contours and the record of what changed where. The contours, the test,
// the depths, the pose and the hulls have files of their own
// (Collision<Concern>.cpp).
#include "garvel/marker/Collision.h"

#include <atomic>
#include <cmath>
#include <cstdint>

#include "garvel/marker/CollisionShared.h"

namespace CollisionShared
{
namespace {
// The stamps of changes, unique over all engines.
std::atomic<uint64_t> lastStamp{0};

uint64_t NextStamp()
{
    return lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Changes of single contours kept before they count as one of everything.
constexpr size_t MostChanges = 512;
} // namespace
} // namespace CollisionShared

void CCollision::CIndexFree::operator()(CIndex* index) const
{
    delete index;
}

const CCollision::CIndex& CCollision::Index() const
{
    if (!m_index)
        m_index.reset(new CIndex);
    CIndex& index = *m_index;
    // Every change of the contours through the engine either keeps the
    // index exact or marks it stale, and so does asking for GetContours; a
    // caller that kept that pointer and added or removed contours since is
    // caught by the count.
    if (!m_indexFresh || index.contours.size() != m_contours.size())
    {
        index.contours.assign(m_contours.size(), CollisionShared::ContourExtent());
        index.runs.clear();
        size_t k = 0;
        index.all = CollisionShared::Box();
        index.allRegular = true;
        index.grid.built = false;
        for (const CContour& c : m_contours)
        {
            CollisionShared::Measure(c, index.contours[k], index.runs);
            index.Include(index.contours[k++]);
        }
        m_indexFresh = true;
        // Measured anew: the contours may have been edited through a kept
        // pointer since GetContours.
        NoteChange();
    }
    return index;
}

void CCollision::NoteChange() const
{
    m_stamp = CollisionShared::NextStamp();
    m_wholeChange = m_stamp;
    m_changes.clear();
}

void CCollision::NoteChange(const CContour& contour)
{
    const CollisionShared::Box box = CollisionShared::BoxOf(contour.vertices);
    const bool finite = std::isfinite(box.minX) && std::isfinite(box.minY) && std::isfinite(box.maxX) &&
                        std::isfinite(box.maxY);
    if (!finite || box.Empty())
    {
        // No box stands for the contour (nor for none at all): everything.
        NoteChange();
        return;
    }
    if (m_changes.size() >= CollisionShared::MostChanges)
    {
        const size_t drop = CollisionShared::MostChanges / 2;
        m_wholeChange = m_changes[drop - 1].stamp;
        m_changes.erase(m_changes.begin(), m_changes.begin() + std::ptrdiff_t(drop));
    }
    m_stamp = CollisionShared::NextStamp();
    m_changes.push_back({m_stamp, box.minX, box.minY, box.maxX, box.maxY});
}

bool CCollision::UnchangedWithin(uint64_t since, float minX, float minY, float maxX, float maxY) const
{
    if (m_wholeChange > since || !(minX <= maxX) || !(minY <= maxY))
        return false;
    for (auto it = m_changes.rbegin(); it != m_changes.rend() && it->stamp > since; ++it)
    {
        if (it->maxX >= minX && it->minX <= maxX && it->maxY >= minY && it->minY <= maxY)
            return false;
    }
    return true;
}

bool CCollision::GetVertexBox(float& minX, float& minY, float& maxX, float& maxY) const
{
    const CIndex& index = Index();
    const CollisionShared::Box& all = index.all;
    if (all.Empty() || !std::isfinite(all.minX) || !std::isfinite(all.minY) || !std::isfinite(all.maxX) ||
        !std::isfinite(all.maxY))
        return false;
    minX = all.minX;
    minY = all.minY;
    maxX = all.maxX;
    maxY = all.maxY;
    return true;
}

CCollision::CCollision()
{
    NoteChange();
}

CCollision::CCollision(const CCollision& other) : m_collisionInfo(other.m_collisionInfo)
{
    CopyFrom(other);
    // A record of the source that points at one of its own contours now
    // points at the copy's contour in the same place.
    for (CCollidingContours& record : m_collisionInfo)
    {
        size_t k = 0;
        for (const CContour& c : other.m_contours)
        {
            if (record.contourA == &c)
                record.contourA = &m_contours[k];
            if (record.contourB == &c)
                record.contourB = &m_contours[k];
            ++k;
        }
    }
}

CCollision::~CCollision() = default;

CCollision& CCollision::operator=(const CCollision& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CCollision::CopyFrom(const CCollision& other)
{
    NoteChange();
    m_indexFresh = false;
    m_contours = other.m_contours;
    // The copy's contours lie where the source's do: its index holds, once
    // it points at the copy's contours.
    const CIndex* source = other.m_indexFresh ? other.m_index.get() : nullptr;
    if (source && source->contours.size() == m_contours.size())
    {
        if (!m_index)
            m_index.reset(new CIndex);
        m_index->contours = source->contours;
        m_index->runs = source->runs;
        m_index->all = source->all;
        m_index->allRegular = source->allRegular;
        m_index->grid = source->grid;
        size_t k = 0;
        for (const CContour& c : m_contours)
            m_index->contours[k++].contour = &c;
        m_indexFresh = true;
    }
    m_bound = other.m_bound;
    m_pos = other.m_pos;
    m_angle = other.m_angle;
    m_scale = other.m_scale;
    m_hotspot = other.m_hotspot;
    m_insideTest = other.m_insideTest;
    m_calcuCross = other.m_calcuCross;
    m_calcuCrossNormal = other.m_calcuCrossNormal;
    m_calcuMeta = other.m_calcuMeta;
    m_calcuDepth = other.m_calcuDepth;
    m_fastCollision = other.m_fastCollision;
}

void CCollision::EnableCalcuDepth(bool on)
{
    m_calcuDepth = on;
    if (on)
    {
        m_calcuCross = true;
        m_calcuMeta = true;
    }
}
