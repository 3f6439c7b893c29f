#include "stats/stats_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>


namespace romaflux {

namespace {

bool ReadProgress(const HistoryReader& history, const SessionFilter& filter,
                  SessionFigures& figures) {
  const HistoryAnswer<std::vector<SessionPoint>> sessions = history.Sessions(filter.Choice());
  if (!sessions.Readable()) {
    figures.Failure = sessions.Failure;
    return false;
  }
  figures.LeftOut += sessions.LeftOut;
  for (const SessionPoint& session : *sessions.Value) {
    if (session.Typed <= 0 || session.Seconds <= 0) continue;
    const double keysPerMinute = static_cast<double>(session.Correct) * 60.0 / session.Seconds;
    // A time too short for any session (1e-320 s) makes a speed past any
    // number: such a record is not sound.
    if (!std::isfinite(keysPerMinute)) {
      ++figures.LeftOut;
      continue;
    }
    ProgressPoint point;
    point.SessionId = session.Id;
    point.Started = session.Started;
    point.KeysPerMinute = keysPerMinute;
    point.Accuracy = static_cast<double>(session.Correct) * 100.0 / static_cast<double>(session.Typed);
    figures.Progress.push_back(point);
  }
  return true;
}

bool ReadTotals(const HistoryReader& history, const SessionFilter& filter, int utcOffsetSeconds,
                SessionFigures& figures) {
  HistoryAnswer<SessionSums> sums = history.Sums(filter.Choice(), utcOffsetSeconds);
  if (!sums.Readable()) {
    figures.Failure = sums.Failure;
    return false;
  }
  // The same sessions are left out of the plot and of the totals: counted once.
  figures.LeftOut = std::max(figures.LeftOut, sums.LeftOut);
  StatsTotals& out = figures.Totals;
  out.Sessions = sums.Value->Sessions;
  out.Seconds = sums.Value->Seconds;
  out.KeysTyped = sums.Value->Typed;
  out.Days = sums.Value->Days;
  for (const SetScore& best : sums.Value->BestScores) out.BestScores.push_back({best.Title, best.Score});
  return true;
}

// Sums that a player's own rows could push past 64 bits make the history
// unreadable rather than wrong.
bool Add(std::int64_t& sum, std::int64_t value) {
  // Tested against the limit before adding, since signed overflow is undefined. With sum 5 below
  // the maximum, a value of 5 is added and 6 is refused, leaving sum as it was.
  if ((value > 0 && sum > std::numeric_limits<std::int64_t>::max() - value) ||
      (value < 0 && sum < std::numeric_limits<std::int64_t>::min() - value)) {
    return false;
  }
  sum += value;
  return true;
}

}  // namespace

SessionFigures ReadSessionFigures(const HistoryReader& history, const SessionFilter& filter,
                                  int utcOffsetSeconds) {
  SessionFigures figures;
  if (ReadProgress(history, filter, figures) &&
      ReadTotals(history, filter, utcOffsetSeconds, figures)) {
    figures.Readable = true;
    return figures;
  }
  SessionFigures failed;
  failed.Failure = figures.Failure;
  return failed;
}

RowFigureReader::RowFigureReader(HistoryReader history, SessionFilter filter, int sessionsPerStep)
    : history_(std::move(history)), filter_(std::move(filter)), perStep_(std::max(sessionsPerStep, 1)) {}

// Returns false so that Step can note the failure and stop in one statement; Done holds from then
// on, and further steps do nothing.
bool RowFigureReader::Fail(const QString& why) {
  failed_ = true;
  failure_ = why;
  return false;
}

bool RowFigureReader::Step() {
  if (Done()) return false;
  if (!listed_) {
    listed_ = true;
    HistoryAnswer<std::vector<std::int64_t>> ids = history_.SessionIds(filter_.Choice());
    if (!ids.Readable()) return Fail(ids.Failure);
    ids_ = std::move(*ids.Value);
    // With no session in view no slice asks for the key rows: a file without
    // them is found out here all the same.
    SessionChoice none = filter_.Choice();
    none.FirstId = 1;
    none.LastId = 0;
    const HistoryAnswer<std::vector<KeySum>> keys = history_.KeySums(none);
    if (!keys.Readable()) return Fail(keys.Failure);
    // The kana lists count the newest sessions only: one question.
    const HistoryAnswer<std::vector<KanaSum>> kana =
        history_.KanaSums(WeaknessSessions(filter_.SetTitle));
    if (!kana.Readable()) return Fail(kana.Failure);
    leftOut_ += kana.LeftOut;
    kana_ = RankKana(*kana.Value);
    return !Done();
  }
  // The sessions of one slice of ids in view, found by the rows' session index.
  const std::size_t last = std::min(next_ + static_cast<std::size_t>(perStep_), ids_.size()) - 1;
  SessionChoice slice = filter_.Choice();
  slice.FirstId = ids_[next_];
  slice.LastId = ids_[last];
  next_ = last + 1;
  const HistoryAnswer<std::vector<KeySum>> keys = history_.KeySums(slice);
  if (!keys.Readable()) return Fail(keys.Failure);
  leftOut_ += keys.LeftOut;
  for (const KeySum& sum : *keys.Value) {
    MissCount& count = keys_[sum.Key];
    MissCount added = count;
    if (!Add(added.Presses, sum.Presses) || !Add(added.Misses, sum.Misses)) {
      // Too many to count: this slice's rows of the key are left out.
      ++leftOut_;
      continue;
    }
    count = added;
  }
  return !Done();
}

bool RowFigureReader::Done() const {
  // Without listed_, a new reader would pass for done, as next_ and the size of ids_ are both 0.
  return failed_ || (listed_ && next_ >= ids_.size());
}

RowFigures RowFigureReader::Figures() const {
  RowFigures figures;
  if (failed_ || !Done()) {
    figures.Failure = failure_;
    return figures;
  }
  figures.Readable = true;
  figures.LeftOut = leftOut_;
  for (const auto& [key, count] : keys_) figures.Keys.push_back({key, count});

  const auto firstOf = [](const std::vector<KanaFigure>& kana) {
    return std::vector<KanaFigure>(
        kana.begin(), kana.begin() + std::min<std::ptrdiff_t>(kKanaListLength, kana.size()));
  };
  figures.Weakest = firstOf(kana_.Weak);
  figures.Slowest = firstOf(kana_.Slow);
  figures.AnyKanaCounted = kana_.AnyCounted;
  return figures;
}

RowFigures ReadRowFigures(const HistoryReader& history, const SessionFilter& filter) {
  RowFigureReader reader(history, filter);
  while (reader.Step()) {
  }
  return reader.Figures();
}

std::optional<QStringList> ReadSetTitles(const HistoryReader& history) {
  return history.SetTitles().Value;
}

}  // namespace romaflux
