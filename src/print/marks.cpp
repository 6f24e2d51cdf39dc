/*
 * Builds the cut-mark segments of a laid-out sheet from the card slots' edges, all in sheet twips.
 * Slots are read in row-major order, slot k being row k / Cols, column k mod Cols. A small helper
 * reads a slot's four edges, and gridFits guards BisectorLines and BaseLineTicks so that every
 * index they compute is below the slot count.
 */
#include "print/marks.h"

namespace print {
namespace {

QLineF seg(float x1, float y1, float x2, float y2) { return QLineF(double(x1), double(y1), double(x2), double(y2)); }

// Slot k's edges; the layout guarantees the index is in range.
struct Edges {
    float L, T, R, B;
};
Edges edges(const std::vector<CardSlot>& s, qint64 k)
{
    const CardSlot& c = s[size_t(k)];
    return {c.Left, c.Top, c.Left + c.Width, c.Top + c.Height};
}

bool gridFits(const std::vector<CardSlot>& s, int Rows, int Cols)
{
    // The product is taken in 64 bits so large Rows x Cols cannot overflow; zero or negative
    // counts fail.
    return Rows >= 1 && Cols >= 1 && qint64(Rows) * qint64(Cols) <= qint64(s.size());
}

} // namespace

std::vector<QLineF> CornerMarks(const CardSlot& slot)
{
    const float d = CornerMarkOffset, a = CornerMarkArm;
    const float L = slot.Left, T = slot.Top, W = slot.Width, H = slot.Height;
    // Pairs per corner: top-left, top-right, bottom-left, bottom-right; each pair starts at the
    // point d outside the corner, a horizontal arm then a vertical one, each running a back toward
    // the card.
    return {
        seg(L - d, T - d, L - d + a, T - d),                 seg(L - d, T - d, L - d, T - d + a),
        seg(L + W + d, T - d, L + W + d - a, T - d),         seg(L + W + d, T - d, L + W + d, T - d + a),
        seg(L - d, T + H + d, L - d + a, T + H + d),         seg(L - d, T + H + d, L - d, T + H + d - a),
        seg(L + W + d, T + H + d, L + W + d - a, T + H + d), seg(L + W + d, T + H + d, L + W + d, T + H + d - a),
    };
}

std::vector<QLineF> CornerMarks(const std::vector<CardSlot>& Image1, bool singleCard)
{
    std::vector<QLineF> lines;
    // Single-card printing looks at slot 0 only, and at none for an empty list.
    const size_t last = singleCard ? std::min<size_t>(1, Image1.size()) : Image1.size();
    for (size_t k = 0; k < last; ++k)
        if (Image1[k].Visible)
            for (const QLineF& l : CornerMarks(Image1[k]))
                lines.push_back(l);
    return lines;
}

std::vector<QLineF> BisectorLines(const std::vector<CardSlot>& s, int Rows, int Cols)
{
    std::vector<QLineF> lines;
    if (!gridFits(s, Rows, Cols))
        return lines;
    const qint64 C = Cols;
    for (qint64 i = 1; i < Rows; ++i) {
        // F is the row's first slot, P the first of the row above, Q the last of the row above.
        // The line runs from F's left to Q's right, midway through the gap less BisectorShift: P.B
        // = 1000, F.T = 1200 gives y = 1098.
        const Edges F = edges(s, C * i), P = edges(s, C * (i - 1)), Q = edges(s, C * i - 1);
        lines.push_back(seg(F.L, F.T - (F.T - P.B) / 2 - BisectorShift, Q.R, F.T - (F.T - Q.B) / 2 - BisectorShift));
    }
    // The last slot's bottom closes the block, so each column line runs from row 0's top to there.
    const Edges Z = edges(s, C * Rows - 1);
    for (qint64 j = 1; j < Cols; ++j) {
        const Edges Cj = edges(s, j), D = edges(s, j - 1);
        const float x = Cj.L - (Cj.L - D.R) / 2 - BisectorShift;
        lines.push_back(seg(x, Cj.T, x, Z.B));
    }
    return lines;
}

std::vector<QLineF> BaseLineTicks(const std::vector<CardSlot>& s, int Rows, int Cols)
{
    std::vector<QLineF> t;
    // A one-card sheet has no gaps, so it gets no ticks at all.
    if (!gridFits(s, Rows, Cols) || (Rows == 1 && Cols == 1))
        return t;
    const qint64 C = Cols, R = Rows;
    const float n = TickNear, f = TickFar;
    // Each row gap gives four ticks, two on each side of the block, one at the upper row's bottom
    // edge and one at the lower row's top edge.
    for (qint64 i = 1; i < R; ++i) {
        const Edges first = edges(s, C * i), above = edges(s, C * (i - 1)), lastAbove = edges(s, C * i - 1);
        t.push_back(seg(first.L - n, above.B, first.L - f, above.B));
        t.push_back(seg(first.L - n, first.T, first.L - f, first.T));
        t.push_back(seg(lastAbove.R + n, lastAbove.B, lastAbove.R + f, lastAbove.B));
        t.push_back(seg(lastAbove.R + n, first.T, lastAbove.R + f, first.T));
    }
    const Edges last = edges(s, C * R - 1);
    for (qint64 j = 1; j < C; ++j) {
        const Edges left = edges(s, j - 1), right = edges(s, j);
        t.push_back(seg(left.R, left.T - n, left.R, left.T - f));
        t.push_back(seg(right.L, left.T - n, right.L, left.T - f));
        t.push_back(seg(left.R, last.B + n, left.R, last.B + f));
        t.push_back(seg(right.L, last.B + n, right.L, last.B + f));
    }
    // The eight outer ticks, two at each corner of the block: one horizontal, one vertical.
    const Edges first = edges(s, 0), lastRow = edges(s, C * (R - 1)), topRight = edges(s, C - 1);
    t.push_back(seg(first.L - n, first.T, first.L - f, first.T));
    t.push_back(seg(first.L, first.T - n, first.L, first.T - f));
    t.push_back(seg(lastRow.L - n, lastRow.B, lastRow.L - f, lastRow.B));
    t.push_back(seg(lastRow.L, lastRow.B + n, lastRow.L, lastRow.B + f));
    t.push_back(seg(topRight.R + n, topRight.T, topRight.R + f, topRight.T));
    t.push_back(seg(topRight.R, topRight.T - n, topRight.R, topRight.T - f));
    t.push_back(seg(last.R + n, last.B, last.R + f, last.B));
    // Only this tick runs out to LastTickFar rather than TickFar.
    t.push_back(seg(last.R, last.B + n, last.R, last.B + LastTickFar));
    return t;
}

} // namespace print
