// The rows of a search as a list window shows them: the ids of every match in order, and
// the rows themselves read a page at a time when they are first looked at, so that a list
// of 100,000 designs costs one id query and the rows on screen.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "library/library.h"

namespace ei::library {

class DesignList {
 public:
  explicit DesignList(const Library& library) : library_(library) {}

  // Runs the search; the rows are read again as they are looked at.
  void Load(const Query& query);
  // Reads the rows again (after a change), keeping the ids.
  void Refresh() { pages_.clear(); }

  std::size_t Size() const { return ids_.size(); }
  DesignId IdAt(std::size_t row) const { return ids_[row]; }
  const std::vector<DesignId>& Ids() const { return ids_; }
  // The row at `row` (< Size()); a design removed since the search reads as one with only
  // its id.
  const Design& At(std::size_t row);

  static constexpr std::size_t kPageRows = 128;

 private:
  // Pages kept before the cache starts again: enough for scrolling to and fro.
  static constexpr std::size_t kKeptPages = 64;

  const Library& library_;
  std::vector<DesignId> ids_;
  std::unordered_map<std::size_t, std::vector<Design>> pages_;
};

}  // namespace ei::library
