// The scan orders of the picture search and the glyph search, walked in one
// place. A search describes its candidate positions and hands in a visitor
// that tests a stretch of one row or one column; the walk decides which
// stretches are visited in which order, cuts each to the positions the
// search can test, and keeps the first accepted position.
//
// The visitor has two members, both given inclusive, non-empty ranges of
// testable positions:
//   bool Row(int64_t row, int64_t firstColumn, int64_t lastColumn, int64_t& hitColumn);
//   bool Column(int64_t column, int64_t firstRow, int64_t lastRow, int64_t& hitRow);
// Each returns true at the first accepted position of its stretch (walking
// towards the last one) and reports where it is.
#pragma once

#include <algorithm>
#include <cstdint>

#include "recognition/search.h"

namespace lumo {

// Candidate positions (column, row), inclusive. Candidates past the last
// testable column or row are walked over but never handed to the visitor
// (a picture's box there would leave the buffer).
struct ScanArea {
  int64_t firstColumn = 0;
  int64_t lastColumn = -1;
  int64_t firstRow = 0;
  int64_t lastRow = -1;
  int64_t lastTestableColumn = -1;
  int64_t lastTestableRow = -1;
};

// The two searches walk orders 1-5 a little differently, and each keeps the
// answers it has always given.
enum class InwardRings {
  // Glyph search: rings shrink until they cross; along a ring's rows the
  // top and the bottom position of each column are visited in turn, then
  // along its columns the left and the right position of each row.
  kAlternateSides,
  // Picture search: top row, bottom row, left column, right column of each
  // ring; a pair of sides that has crossed comes to rest at the swapped ends
  // and is walked again until the other pair has crossed too.
  kWholeSidesThenRest,
};

struct ScanRules {
  // Orders 1-5: the last position along each walked row or column is left
  // out (the picture search) or visited (the glyph search).
  bool lastAlongLineLeftOut = false;
  InwardRings inwardRings = InwardRings::kAlternateSides;
};

// The picture search's rules and the glyph search's.
constexpr ScanRules kPictureScanRules{true, InwardRings::kWholeSidesThenRest};
constexpr ScanRules kGlyphScanRules{false, InwardRings::kAlternateSides};

struct ScanHit {
  int64_t column = 0;
  int64_t row = 0;
};

template <typename Visitor>
class ScanWalk {
 public:
  ScanWalk(const ScanArea& area, const ScanRules& rules, Visitor& visitor)
      : area_(area),
        lineEndCut_(rules.lastAlongLineLeftOut ? 1 : 0),
        inwardRings_(rules.inwardRings),
        visitor_(visitor),
        lastRow_(std::min(area.lastRow, area.lastTestableRow)),
        lastColumn_(std::min(area.lastColumn, area.lastTestableColumn)) {}

  // Walks `scanOrder` (orders outside 1-6 walk as 1). True with `hit` at the
  // first accepted position in that order.
  bool Walk(int32_t scanOrder, ScanHit& hit) {
    if (area_.firstColumn > lastColumn_ || area_.firstRow > lastRow_) return false;
    bool found = false;
    switch (scanOrder) {
      case kScanRowsUp:
        found = RowsUp();
        break;
      case kScanColumnsRight:
        found = ColumnsRight();
        break;
      case kScanColumnsLeft:
        found = ColumnsLeft();
        break;
      case kScanRingsInward:
        found = inwardRings_ == InwardRings::kAlternateSides ? RingsInwardAlternating()
                                                             : RingsInwardWithRest();
        break;
      case kScanRingsOutward:
        found = RingsOutward();
        break;
      default:  // kScanRowsDown, and every order outside the known ones
        found = RowsDown();
        break;
    }
    if (found) hit = hit_;
    return found;
  }

 private:
  // Whether the stretch [from, to] of `row` holds a testable position.
  bool RowReachable(int64_t row, int64_t from, int64_t to) const {
    return row >= area_.firstRow && row <= lastRow_ && std::max(from, area_.firstColumn) <=
                                                           std::min(to, lastColumn_);
  }
  bool ColumnReachable(int64_t column, int64_t from, int64_t to) const {
    return column >= area_.firstColumn && column <= lastColumn_ &&
           std::max(from, area_.firstRow) <= std::min(to, lastRow_);
  }

  // The testable part of one stretch, handed to the visitor.
  bool VisitRow(int64_t row, int64_t from, int64_t to) {
    if (!RowReachable(row, from, to)) return false;
    if (!visitor_.Row(row, std::max(from, area_.firstColumn), std::min(to, lastColumn_),
                      hit_.column))
      return false;
    hit_.row = row;
    return true;
  }
  bool VisitColumn(int64_t column, int64_t from, int64_t to) {
    if (!ColumnReachable(column, from, to)) return false;
    if (!visitor_.Column(column, std::max(from, area_.firstRow), std::min(to, lastRow_),
                         hit_.row))
      return false;
    hit_.column = column;
    return true;
  }

  bool RowsDown() {
    for (int64_t row = area_.firstRow; row <= lastRow_; ++row)
      if (VisitRow(row, area_.firstColumn, area_.lastColumn - lineEndCut_)) return true;
    return false;
  }

  bool RowsUp() {
    for (int64_t row = lastRow_; row >= area_.firstRow; --row)
      if (VisitRow(row, area_.firstColumn, area_.lastColumn - lineEndCut_)) return true;
    return false;
  }

  // The column orders give the answer of walking column by column but read
  // the buffer row by row: the winner is the accepted position with the
  // least (ColumnsRight) or greatest (ColumnsLeft) column, and among those
  // the least row. Each row looks only at columns that could still beat the
  // best so far.
  bool ColumnsRight() {
    const int64_t lastRow = std::min(area_.lastRow - lineEndCut_, lastRow_);
    ScanHit best{lastColumn_ + 1, 0};
    bool found = false;
    for (int64_t row = area_.firstRow; row <= lastRow; ++row)
      if (VisitRow(row, area_.firstColumn, best.column - 1)) {
        best = hit_;
        found = true;
      }
    hit_ = best;
    return found;
  }

  bool ColumnsLeft() {
    const int64_t lastRow = std::min(area_.lastRow - lineEndCut_, lastRow_);
    ScanHit best{area_.firstColumn - 1, 0};
    bool found = false;
    for (int64_t row = area_.firstRow; row <= lastRow; ++row)
      // The last accepted position of this row wins.
      for (int64_t from = best.column + 1; from <= lastColumn_ && VisitRow(row, from, lastColumn_);
           from = best.column + 1) {
        best = hit_;
        found = true;
      }
    hit_ = best;
    return found;
  }

  bool RingsInwardAlternating() {
    for (int64_t left = area_.firstColumn, right = area_.lastColumn, top = area_.firstRow,
                 bottom = area_.lastRow;
         left <= right && top <= bottom; ++left, --right, ++top, --bottom) {
      for (int64_t column = left; column <= right; ++column)
        if (VisitRow(top, column, column) || VisitRow(bottom, column, column)) return true;
      for (int64_t row = top; row <= bottom; ++row)
        if (VisitColumn(left, row, row) || VisitColumn(right, row, row)) return true;
    }
    return false;
  }

  // Ring `pass` of the inward walk with rests: each side moves inward by one
  // per pass until it crosses its far limit, then rests at the swapped ends.
  // Passes that reach no testable position are skipped in one jump to the
  // next pass that can (a side entering the testable area, or a side coming
  // to rest); they would test nothing.
  bool RingsInwardWithRest() {
    const int64_t columnsRestFrom = area_.lastColumn - area_.firstColumn + 1;
    const int64_t rowsRestFrom = area_.lastRow - area_.firstRow + 1;
    for (int64_t pass = 0;;) {
      const bool columnsRest = pass >= columnsRestFrom, rowsRest = pass >= rowsRestFrom;
      const int64_t left = columnsRest ? area_.lastColumn : area_.firstColumn + pass;
      const int64_t right = columnsRest ? area_.firstColumn : area_.lastColumn - pass;
      const int64_t top = rowsRest ? area_.lastRow : area_.firstRow + pass;
      const int64_t bottom = rowsRest ? area_.firstRow : area_.lastRow - pass;
      if (left > right && top > bottom) return false;
      const int64_t rowEnd = right - lineEndCut_, columnEnd = bottom - lineEndCut_;
      const bool reaches = RowReachable(top, left, rowEnd) || RowReachable(bottom, left, rowEnd) ||
                           ColumnReachable(left, top, columnEnd) ||
                           ColumnReachable(right, top, columnEnd);
      if (reaches && (VisitRow(top, left, rowEnd) || VisitRow(bottom, left, rowEnd) ||
                      VisitColumn(left, top, columnEnd) || VisitColumn(right, top, columnEnd)))
        return true;
      if (columnsRest && rowsRest) return false;  // every later pass would repeat this one
      pass = reaches ? pass + 1 : NextReachingPass(pass, columnsRestFrom, rowsRestFrom);
    }
  }

  int64_t NextReachingPass(int64_t pass, int64_t columnsRestFrom, int64_t rowsRestFrom) const {
    int64_t next = INT64_MAX;
    for (int64_t event : {area_.lastRow - lastRow_, area_.lastColumn - lastColumn_,
                          columnsRestFrom, rowsRestFrom})
      if (event > pass) next = std::min(next, event);
    return next;
  }

  // Rings around the middle of the candidates, the nearest first (distance
  // = the larger of the column and row distances). Each ring is visited as:
  // its top row, its bottom row, its left column, its right column (corners
  // belong to the rows). Rings that miss the testable area entirely are
  // skipped without a visit.
  bool RingsOutward() {
    const int64_t middleColumn = area_.firstColumn + (area_.lastColumn - area_.firstColumn) / 2;
    const int64_t middleRow = area_.firstRow + (area_.lastRow - area_.firstRow) / 2;
    const int64_t nearest = std::max({int64_t(0), area_.firstColumn - middleColumn,
                                      middleColumn - lastColumn_, area_.firstRow - middleRow,
                                      middleRow - lastRow_});
    const int64_t farthest = std::max({lastColumn_ - middleColumn, middleColumn - area_.firstColumn,
                                       lastRow_ - middleRow, middleRow - area_.firstRow});
    for (int64_t distance = nearest; distance <= farthest; ++distance) {
      const int64_t left = middleColumn - distance, right = middleColumn + distance;
      const int64_t top = middleRow - distance, bottom = middleRow + distance;
      if (VisitRow(top, left, right)) return true;
      if (distance == 0) continue;
      if (VisitRow(bottom, left, right)) return true;
      if (VisitColumn(left, top + 1, bottom - 1) || VisitColumn(right, top + 1, bottom - 1))
        return true;
    }
    return false;
  }

  const ScanArea area_;
  const int64_t lineEndCut_;
  const InwardRings inwardRings_;
  Visitor& visitor_;
  const int64_t lastRow_;     // the last testable row
  const int64_t lastColumn_;  // the last testable column
  ScanHit hit_;
};

// Walks `scanOrder` over `area` with `visitor`; true with `hit` at the first
// accepted position.
template <typename Visitor>
bool WalkScanOrder(int32_t scanOrder, const ScanArea& area, const ScanRules& rules,
                   Visitor& visitor, ScanHit& hit) {
  return ScanWalk<Visitor>(area, rules, visitor).Walk(scanOrder, hit);
}

}  // namespace lumo
