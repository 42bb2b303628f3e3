#pragma once
// Whether a cell's text, as the grid shows it, matches what the operator
// looks for: the whole cell or a part of it, the letter case ignored unless
// asked for (as Access's and Excel's Find do).

#include <string>
#include <string_view>

namespace text {

class CellMatch {
  public:
    CellMatch(std::string_view wanted, bool wholeCell, bool matchCase);

    bool operator()(std::string_view cell) const;

  private:
    std::string wanted_;       // case folded unless the case is matched
    std::u16string wanted16_;  // the same for a text beyond ASCII
    bool wholeCell_;
    bool matchCase_;
    bool ascii_;  // wanted_ holds ASCII only: bytes compare, folded by byte
};

}  // namespace text
