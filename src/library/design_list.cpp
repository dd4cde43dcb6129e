/*
 * Keeps the ids of a search and a cache of row pages, which At fills through Library::Rows and
 * Load empties.
 */
#include "library/design_list.h"

#include <algorithm>

namespace ei::library {

void DesignList::Load(const Query& query) {
  ids_ = library_.Find(query);
  pages_.clear();
}

const Design& DesignList::At(std::size_t row) {
  const std::size_t page = row / kPageRows;
  auto it = pages_.find(page);
  if (it == pages_.end()) {
    // This destroys the rows handed out so far, so a reference from At may not outlast the next
    // call.
    if (pages_.size() >= kKeptPages) pages_.clear();
    // Row 300 lies on page 2, ids 256 to 383, at place 44.
    const std::size_t first = page * kPageRows, last = std::min(ids_.size(), first + kPageRows);
    const std::vector<DesignId> wanted(ids_.begin() + static_cast<std::ptrdiff_t>(first),
                                       ids_.begin() + static_cast<std::ptrdiff_t>(last));
    std::vector<Design> found = library_.Rows(wanted);
    // Rows() leaves out designs removed since the search: keep one row per id.
    std::vector<Design> rows(wanted.size());
    std::size_t f = 0;
    // One forward pass suffices because Rows() answers in the order asked.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      if (f < found.size() && found[f].id == wanted[i])
        rows[i] = std::move(found[f++]);
      else
        rows[i].id = wanted[i];
    }
    it = pages_.emplace(page, std::move(rows)).first;
  }
  return it->second[row % kPageRows];
}

}  // namespace ei::library
