/*
 * Keeps a path as a list of operations beside a flat list of points, where a move or line owns one
 * point, a curve three and a close none, so both lists must grow in step.
 */
#include "components/metafile/metafile_backend.h"

// The result applies first, then this: a scale by 2 after a shift by 3 takes x = 1 to 8, its own
// shift being 2 * 3 = 6.
CAffine CAffine::After(const CAffine& first) const
{
    return {xx * first.xx + xy * first.yx, yx * first.xx + yy * first.yx,      xx * first.xy + xy * first.yy,
            yx * first.xy + yy * first.yy, xx * first.dx + xy * first.dy + dx, yx * first.dx + yy * first.dy + dy};
}

void CMetaPath::MoveTo(CPointF point)
{
    m_ops.push_back(Op::Move);
    m_points.push_back(point);
}

void CMetaPath::LineTo(CPointF point)
{
    if (m_ops.empty())
        return MoveTo(point);
    m_ops.push_back(Op::Line);
    m_points.push_back(point);
}

void CMetaPath::CurveTo(CPointF control1, CPointF control2, CPointF end)
{
    // A curve needs a point to start from; on an empty path its first control point serves.
    if (m_ops.empty())
        MoveTo(control1);
    m_ops.push_back(Op::Curve);
    m_points.insert(m_points.end(), {control1, control2, end});
}

void CMetaPath::Close()
{
    if (!m_ops.empty() && m_ops.back() != Op::Close)
        m_ops.push_back(Op::Close);
}

void CMetaPath::AddRectangle(CPointF topLeft, CPointF bottomRight)
{
    MoveTo(topLeft);
    LineTo({bottomRight.x, topLeft.y});
    LineTo(bottomRight);
    LineTo({topLeft.x, bottomRight.y});
    Close();
}

void CMetaPath::Append(const CMetaPath& other)
{
    m_ops.insert(m_ops.end(), other.m_ops.begin(), other.m_ops.end());
    m_points.insert(m_points.end(), other.m_points.begin(), other.m_points.end());
}

void CMetaPath::Transform(const CAffine& transform)
{
    for (CPointF& point : m_points)
        point = transform.Apply(point);
}
