// The adviser in the case format: the case's optional "advise" object (free variables,
// flux grid, hard checks, objective, number of best candidates, threads, prices) and the
// answer of `ei-calc --advise` as JSON.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "advise/advise.h"
#include "model/sheet_model.h"

namespace ei::run {

// The settings a case asks for: its "advise" object over the defaults, the limits from its
// "limits". A price it does not name (or names as "") stays empty: the search takes the
// cost sheet's. Throws CaseError.
advise::Settings AdviseSettingsOf(std::string_view caseText, const DesignLimits& limits);

// The "advise" object of a set of settings, as the case format writes it.
std::string AdviseObjectJson(const advise::Settings& settings);

// Runs the adviser on a case and returns its answer as one line of JSON. Throws CaseError.
std::string AdviseJson(std::string_view caseText);
// The same appended to `out`, written there once (an answer is some 70 KB), with room for a
// line end after it.
void AdviseJson(std::string_view caseText, std::string& out);

// The same search shared out to workers that share no memory (the page's Web Workers): the
// number of candidates of the case's space, the judged candidates [begin, end) of it, and the
// answer from every candidate of the space, which is AdviseJson's. Throw CaseError.
std::uint32_t AdviseCount(std::string_view caseText);
std::vector<advise::Candidate> AdviseShare(std::string_view caseText, std::uint32_t begin, std::uint32_t end);
std::string AdviseFromSharesJson(std::string_view caseText, std::vector<advise::Candidate> all);

// A complete case (design, options, answers, cost, limits) that reproduces one candidate
// when ei-calc runs it, as JSON text.
std::string CandidateCaseJson(const Workbook& book, const advise::Result& r, const advise::Settings& settings,
                              std::uint32_t index);

}  // namespace ei::run
