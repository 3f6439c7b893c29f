/*
 * Judges typed romaji by running the possible readings of the keys side by side. Start turns a
 * question into units, each with its own run of spellings in spellings_, and FindFirstKeys then
 * works out which first keys each unit can take. Accept moves each Thread on by one key into next_
 * and swaps the lists only if a thread survived. Finished, UnitsDone and Remaining read threads_,
 * the last two through Best, the thread with the fewest deviations. Spellings are views into keys_
 * or the kana table, so keys_ must not change while they are in use.
 */
#include "core/spelling_follower.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace romaflux {

namespace {

using romaji::Entries;
using romaji::IsDoublable;
using romaji::ReadUnit;

// An input method types "www" as "w" and waits, so "w" doubled for っ
// cannot be followed by another っ doubled the same way.
constexpr char16_t kDoubledW = u'w';

// The view borrows the text's buffer and takes its end from the size, not from a terminator.
std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

}  // namespace

// Spellings are compared by their keys, wherever Head ends and Tail begins, and the first one
// added keeps its place and its rule. A unit finds its spellings by FirstSpelling and a count, so
// only the unit whose spellings end the vector may be added to. A doubling is skipped in the
// comparison because it has no keys of its own, so a doubled "t" and a "t" before "ch" can both
// stand.
void SpellingFollower::AddSpelling(Unit& unit, std::u16string_view head, std::u16string_view tail,
                                   NextRule next) {
  const Spelling added{head, tail, next, false};
  for (std::size_t a = 0; a < unit.SpellingCount; ++a) {
    const Spelling& s = SpellingOf(unit, a);
    if (s.Doubles || s.Size() != added.Size()) continue;
    bool same = true;
    for (qsizetype k = 0; k < s.Size() && same; ++k) same = s.At(k) == added.At(k);
    if (same) return;
  }
  spellings_.push_back(added);
  ++unit.SpellingCount;
}

namespace {

// The spellings of a kana in the order the line prefers them: the table's,
// except that a small kana (and the small kana a composed kana is typed
// apart with) puts its "l" spellings first for a player who types them so,
// and its "x" spellings first otherwise.
template <class Add>
void InPreferredOrder(const romaji::Entry& entry, bool smallWithL, Add add) {
  if (!entry.SmallKana) {
    for (std::u16string_view s : entry.Spellings) add(s);
    return;
  }
  // Two passes split the spellings into those that begin with "l" and the rest, and keep the
  // table's order within each group.
  for (std::u16string_view s : entry.Spellings) {
    if ((s.front() == u'l') == smallWithL) add(s);
  }
  for (std::u16string_view s : entry.Spellings) {
    if ((s.front() == u'l') != smallWithL) add(s);
  }
}

}  // namespace

// The old question is dropped first, so a failed start leaves nothing being followed. keys_ must
// be set before UnitOf, which takes views of it, and the units must all exist before FindFirstKeys
// looks from one to the next. A single thread at unit 0 then stands for no keys typed.
bool SpellingFollower::Start(const QString& keys, bool smallWithL) {
  Stop();
  if (keys.isEmpty()) return false;
  static thread_local std::vector<ReadUnit> read;
  if (!romaji::ReadUnits(keys, read)) return false;

  keys_ = keys;
  for (std::size_t i = 0; i < read.size(); ++i) {
    units_.push_back(UnitOf(read[i], i + 1 < read.size(), smallWithL));
  }
  FindFirstKeys();
  threads_.push_back(Thread{});
  following_ = true;
  return true;
}

SpellingFollower::Unit SpellingFollower::UnitOf(const ReadUnit& read, bool hasNext,
                                                bool smallWithL) {
  const std::u16string_view written = View(keys_).substr(static_cast<std::size_t>(read.Start),
                                                         static_cast<std::size_t>(read.Length));
  Unit unit;
  unit.FirstSpelling = static_cast<std::uint32_t>(spellings_.size());
  unit.Start = read.Start;
  // Keys outside the kana table have themselves as their one spelling.
  if (read.Entry < 0) {
    AddSpelling(unit, written, {}, NextRule::Any);
  } else if (read.Entry == romaji::SyllabicN()) {
    AddSyllabicNSpellings(unit, written, hasNext);
  } else if (read.Entry == romaji::SmallTsu()) {
    AddSmallTsuSpellings(unit, written, smallWithL);
  } else {
    AddKanaSpellings(unit, written, read.Entry, smallWithL);
  }
  return unit;
}

void SpellingFollower::AddSyllabicNSpellings(Unit& unit, std::u16string_view written,
                                             bool hasNext) {
  // The keys as written always count, a lone "n" at their end included.
  const bool lone = written.size() == 1;
  // With no unit after it a lone "n" has nothing to clash with, so it takes NextRule::Any and ends
  // the question at once. Before another unit it needs NotVowelYN, or its "n" would be read into
  // the next kana.
  AddSpelling(unit, written, {}, lone && hasNext ? NextRule::NotVowelYN : NextRule::Any);
  for (std::u16string_view s : Entries()[static_cast<std::size_t>(romaji::SyllabicN())].Spellings) {
    AddSpelling(unit, s, {}, NextRule::Any);
  }
  // This gives a ん written as "nn" its short form. Where the lone "n" is already in the list, it
  // is dropped as a duplicate and the earlier rule stands.
  AddSpelling(unit, u"n", {}, NextRule::NotVowelYN);
}

void SpellingFollower::AddSmallTsuSpellings(Unit& unit, std::u16string_view written,
                                            bool smallWithL) {
  // Written as "t" before "ch" (matcha), that "t" is the spelling shown.
  const bool beforeCh = written == u"t" && unit.Start + 1 < keys_.size() &&
                        keys_.at(unit.Start + 1) == QLatin1Char('c');
  // A single written key is a doubled consonant unless it is the "t" before a "c". The doubling
  // then goes in at index 0, where choosing it counts as no deviation; otherwise it is added after
  // the table's spellings.
  const bool doubled = written.size() == 1 && !beforeCh;
  const Spelling doubling{{}, {}, NextRule::Same, true};
  if (beforeCh) AddSpelling(unit, u"t", {}, NextRule::Ch);
  if (doubled) {
    spellings_.push_back(doubling);
    ++unit.SpellingCount;
  }
  InPreferredOrder(Entries()[static_cast<std::size_t>(romaji::SmallTsu())], smallWithL,
                   [&](std::u16string_view s) { AddSpelling(unit, s, {}, NextRule::Any); });
  if (!doubled) {
    spellings_.push_back(doubling);
    ++unit.SpellingCount;
  }
  // Input methods take "t" for っ before a "ch" spelling ("matcha").
  AddSpelling(unit, u"t", {}, NextRule::Ch);
}

void SpellingFollower::AddKanaSpellings(Unit& unit, std::u16string_view written, int entryIndex,
                                        bool smallWithL) {
  const std::vector<romaji::Entry>& entries = Entries();
  const romaji::Entry& entry = entries[static_cast<std::size_t>(entryIndex)];
  AddSpelling(unit, written, {}, NextRule::Any);
  InPreferredOrder(entry, smallWithL,
                   [&](std::u16string_view s) { AddSpelling(unit, s, {}, NextRule::Any); });
  // The table marks a kana that cannot be typed apart with a negative Base.
  if (entry.Base < 0) return;
  // A composed kana typed apart: its kana, then its small kana.
  for (std::u16string_view b : entries[static_cast<std::size_t>(entry.Base)].Spellings) {
    // Each base spelling is paired with each small one. With "ki" as Head and "xya" as Tail, Size
    // is 5 and At(2) is the "x".
    InPreferredOrder(entries[static_cast<std::size_t>(entry.Small)], smallWithL,
                     [&](std::u16string_view t) { AddSpelling(unit, b, t, NextRule::Any); });
  }
}

void SpellingFollower::FindFirstKeys() {
  // Which first keys each unit can take, from the last unit back, so that a
  // key is only accepted when the rest of the question can still be typed.
  static const std::bitset<128> loneNFollowers = [] {
    std::bitset<128> followers;
    for (char16_t c = 0; c < 128; ++c) followers.set(c, romaji::FollowsLoneN(c));
    return followers;
  }();
  // CanFollow reads the next unit's First, Plain, TakesLoneN and TakesCh, so those must be filled
  // before this unit is looked at.
  for (std::size_t i = units_.size(); i-- > 0;) {
    Unit& unit = units_[i];
    for (std::size_t a = 0; a < unit.SpellingCount; ++a) {
      const Spelling& s = SpellingOf(unit, a);
      if (s.Doubles) {
        if (i + 1 == units_.size()) continue;
        // The doubled key depends on the next unit, so each letter is tried. What is found goes
        // into First but not Plain, which lets CanFollow tell a real "w" from one that is itself a
        // doubling.
        for (char16_t c = u'a'; c <= u'z'; ++c) {
          if (CanFollow(i, s, c)) unit.First.Ascii.set(c);
        }
      } else if (CanFollow(i, s, s.At(0))) {
        const char16_t c = s.At(0);
        if (c < 128) {
          unit.First.Ascii.set(c);
          unit.Plain.Ascii.set(c);
        } else {
          unit.First.Other = true;
          unit.Plain.Other = true;
        }
      }
    }
    unit.TakesLoneN = unit.First.Other || (unit.First.Ascii & loneNFollowers).any();
    // Only a unit that can begin with "c" can begin with "ch"; most cannot.
    if (unit.First.Ascii.test(u'c')) {
      for (std::size_t a = 0; a < unit.SpellingCount && !unit.TakesCh; ++a) {
        const Spelling& s = SpellingOf(unit, a);
        // Spelling "ch" is not enough: the unit after must also be able to follow that spelling.
        unit.TakesCh = Admits(NextRule::Ch, u'\0', s, u'c') && CanFollow(i, s, u'c');
      }
    }
  }
}

void SpellingFollower::Stop() {
  following_ = false;
  keys_.clear();
  units_.clear();
  spellings_.clear();
  threads_.clear();
}

// Looks at the first key alone, so for NextRule::Ch a "c" passes here and Admits checks the "h"
// for each spelling. need matters only to NextRule::Same.
bool SpellingFollower::Allows(NextRule rule, char16_t need, char16_t first) {
  switch (rule) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN:
      return romaji::FollowsLoneN(first);
    case NextRule::Same:
      return first == need;
    case NextRule::Ch:
      return first == u'c';
  }
  return false;
}

bool SpellingFollower::Admits(NextRule rule, char16_t need, const Spelling& spelling,
                              char16_t first) {
  if (rule != NextRule::Ch) return Allows(rule, need, first);
  return !spelling.Doubles && spelling.Size() >= 2 && spelling.At(0) == u'c' &&
         spelling.At(1) == u'h';
}

// Whether the unit after this one can go on once this spelling is typed. In the last unit only
// NextRule::Any passes, so a doubling or a lone "n" that needs a follower is refused there. first
// matters only for a doubling, where it is the key being doubled.
bool SpellingFollower::CanFollow(std::size_t unitIndex, const Spelling& spelling,
                                 char16_t first) const {
  const bool hasNext = unitIndex + 1 < units_.size();
  switch (spelling.Next) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN:
      return hasNext && units_[unitIndex + 1].TakesLoneN;
    case NextRule::Same:
      return hasNext && IsDoublable(first) &&
             (first == kDoubledW ? units_[unitIndex + 1].Plain : units_[unitIndex + 1].First)
                 .Has(first);
    case NextRule::Ch:
      return hasNext && units_[unitIndex + 1].TakesCh;
  }
  return false;
}

// Threads that agree in all but Deviations accept the same keys from here on, so one is enough,
// and it keeps the lower count. This stops equal readings from piling up key after key.
void SpellingFollower::Push(const Thread& thread) {
  for (Thread& t : next_) {
    if (t.UnitIndex == thread.UnitIndex && t.SpellingIndex == thread.SpellingIndex &&
        t.Offset == thread.Offset && t.Rule == thread.Rule && t.Need == thread.Need) {
      if (thread.Deviations < t.Deviations) t.Deviations = thread.Deviations;
      return;
    }
  }
  next_.push_back(thread);
}

// Moving past the last unit is allowed: UnitIndex equal to the number of units is what Finished
// looks for. After a "k" typed for っ, the thread stands at the next unit with Rule Same and Need
// "k".
void SpellingFollower::AfterSpelling(Thread thread, const Spelling& spelling, char16_t lastKey) {
  thread.UnitIndex = static_cast<std::int16_t>(thread.UnitIndex + 1);
  thread.SpellingIndex = -1;
  thread.Offset = 0;
  thread.Rule = spelling.Next;
  thread.Need = spelling.Doubles ? lastKey : u'\0';
  Push(thread);
}

bool SpellingFollower::Accept(char16_t key) {
  if (!following_) return false;
  next_.clear();
  const std::size_t count = units_.size();
  for (const Thread& t : threads_) {
    const auto index = static_cast<std::size_t>(t.UnitIndex);
    // A thread that has spelled the whole question takes no more keys.
    if (index >= count) continue;
    const Unit& unit = units_[index];
    // Inside a spelling only its next key fits. The rules were checked at its first key and need
    // no second look.
    if (t.SpellingIndex >= 0) {
      const Spelling& s = SpellingOf(unit, static_cast<std::size_t>(t.SpellingIndex));
      if (s.At(t.Offset) != key) continue;
      Thread moved = t;
      moved.Offset = static_cast<std::int16_t>(moved.Offset + 1);
      if (moved.Offset == s.Size()) {
        AfterSpelling(moved, s, key);
      } else {
        Push(moved);
      }
      continue;
    }
    if (!Allows(t.Rule, t.Need, key)) continue;
    for (std::size_t a = 0; a < unit.SpellingCount; ++a) {
      const Spelling& s = SpellingOf(unit, a);
      if (!s.Doubles && s.At(0) != key) continue;
      // The "w" before this was already a doubling, so another doubling here would make the "www"
      // that kDoubledW rules out.
      if (s.Doubles && t.Rule == NextRule::Same && t.Need == kDoubledW) continue;
      if (t.Rule == NextRule::Ch && !Admits(t.Rule, t.Need, s, key)) continue;
      // Without this a key could be accepted that leaves no way to finish. For ん before あ, an "n"
      // is refused as a lone "n" but still taken as the start of "nn".
      if (!CanFollow(index, s, key)) continue;
      Thread chosen = t;
      chosen.SpellingIndex = static_cast<std::int16_t>(a);
      chosen.Offset = 1;
      // This runs at a unit's first key only, so a unit adds at most one deviation.
      if (a != 0) chosen.Deviations = static_cast<std::int16_t>(chosen.Deviations + 1);
      if (s.Size() == 1) {
        AfterSpelling(chosen, s, key);
      } else {
        Push(chosen);
      }
    }
  }
  // threads_ has not been touched yet, so after a wrong key the player goes on from the same
  // place.
  if (next_.empty()) return false;
  std::swap(threads_, next_);
  return true;
}

// One finished thread is enough, even while others are open: a last "n" may end the question while
// "nn" still waits for its second key.
bool SpellingFollower::Finished() const {
  for (const Thread& t : threads_) {
    if (static_cast<std::size_t>(t.UnitIndex) == units_.size()) return true;
  }
  return false;
}

int SpellingFollower::UnitsDone() const {
  if (!following_ || threads_.empty()) return 0;
  return Best().UnitIndex;
}

// threads_ must not be empty. On equal deviations the lower SpellingIndex wins, so a thread at the
// start of a unit (-1) goes before one inside a spelling.
const SpellingFollower::Thread& SpellingFollower::Best() const {
  const Thread* best = &threads_.front();
  for (const Thread& t : threads_) {
    if (t.Deviations < best->Deviations ||
        (t.Deviations == best->Deviations && t.SpellingIndex < best->SpellingIndex)) {
      best = &t;
    }
  }
  return *best;
}

// Where in keys_ the thread can simply read on; -1 means the rest must be built by Built. A
// finished thread gets the size of keys_, which leaves an empty rest.
qsizetype SpellingFollower::WrittenOffset(const Thread& thread) const {
  const auto index = static_cast<std::size_t>(thread.UnitIndex);
  if (index >= units_.size()) return keys_.size();
  const Unit& unit = units_[index];
  if (thread.SpellingIndex == 0) return unit.Start + thread.Offset;
  // The written keys go on to the end once their first key is allowed.
  if (thread.SpellingIndex < 0 &&
      Admits(thread.Rule, thread.Need, SpellingOf(unit, 0), keys_.at(unit.Start).unicode())) {
    return unit.Start;
  }
  return -1;
}

QString SpellingFollower::Built(const Thread& thread) const {
  QString out;
  const auto index = static_cast<std::size_t>(thread.UnitIndex);
  if (thread.SpellingIndex < 0) {
    Complete(out, index, thread.Rule, thread.Need);
  } else {
    const Spelling& s = SpellingOf(units_[index], static_cast<std::size_t>(thread.SpellingIndex));
    for (qsizetype k = thread.Offset; k < s.Size(); ++k) out += QChar(s.At(k));
    // No key to double is passed on, since a doubling is one key long and a thread is never
    // partway through it.
    Complete(out, index + 1, s.Next, u'\0');
  }
  return out;
}

QString SpellingFollower::Remaining() const {
  if (!following_ || threads_.empty()) return {};
  const Thread& best = Best();
  const qsizetype offset = WrittenOffset(best);
  return offset >= 0 ? keys_.mid(offset) : Built(best);
}

// Appends keys from unitIndex on, choosing other spellings only until a unit's first spelling is
// admitted; from there the rest of keys_ is copied as it stands. If "t" was doubled before a unit
// written "chi", the "c" is refused and the first fitting spelling that begins with "t" is used
// instead, such as "ti".
void SpellingFollower::Complete(QString& out, std::size_t unitIndex, NextRule rule,
                                char16_t need) const {
  for (std::size_t j = unitIndex; j < units_.size(); ++j) {
    const Unit& unit = units_[j];
    if (Admits(rule, need, SpellingOf(unit, 0), keys_.at(unit.Start).unicode())) {
      out += QStringView(keys_).mid(unit.Start);
      return;
    }
    const Spelling* chosen = nullptr;
    char16_t first = 0;
    // The written spelling is refused here, unless it is a doubled consonant,
    // which may double another key than the one written.
    for (std::size_t a = 0; a < unit.SpellingCount && chosen == nullptr; ++a) {
      const Spelling& s = SpellingOf(unit, a);
      if (a == 0 && !s.Doubles) continue;
      if (!s.Doubles) {
        first = s.At(0);
        if (Admits(rule, need, s, first) && CanFollow(j, s, first)) chosen = &s;
        continue;
      }
      // A doubled consonant takes the key the next unit is shown with.
      if (rule == NextRule::Same) {
        if (need == kDoubledW) continue;
        first = need;
      } else {
        first = u'\0';
        // In the last unit this falls back to the unit itself to keep the index in range;
        // CanFollow below then refuses the doubling.
        const Unit& next = units_[j + 1 < units_.size() ? j + 1 : j];
        const char16_t written = keys_.at(next.Start).unicode();
        auto takes = [&next](char16_t c) {
          return IsDoublable(c) && (c == kDoubledW ? next.Plain : next.First).Has(c);
        };
        // The next unit's written first key is preferred, so that the line can return to the
        // written keys there. Otherwise the first letter from "a" that can be doubled is taken.
        if (takes(written)) {
          first = written;
        } else {
          for (char16_t c = u'a'; c <= u'z' && first == u'\0'; ++c) {
            if (takes(c)) first = c;
          }
        }
      }
      if (first != u'\0' && Admits(rule, need, s, first) && CanFollow(j, s, first)) chosen = &s;
    }
    if (chosen == nullptr) return;  // cannot happen: the thread was viable
    if (chosen->Doubles) {
      out += QChar(first);
    } else {
      for (qsizetype k = 0; k < chosen->Size(); ++k) out += QChar(chosen->At(k));
    }
    // The spelling just added sets what the next unit's first key must be, as AfterSpelling does
    // for typed keys.
    rule = chosen->Next;
    need = chosen->Doubles ? first : u'\0';
  }
}

}  // namespace romaflux
