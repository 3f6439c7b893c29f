// Following whichever romaji spelling the player types. A question's keys
// are read back into kana units the way an input method reads typed romaji
// (greedy, "nn" is ん, a doubled consonant is っ); each unit then has every
// spelling that types it, the one written in the keys first. A typed key is
// correct when the keys typed so far, followed by it, begin some spelling of
// the whole sequence of units.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringView>

#include "romaji/kana_reader.h"

namespace romaflux {

class SpellingFollower {
 public:
  // Starts following the keys of a new question. False, and nothing to
  // follow, when the keys are empty or do not read as romaji: such keys are
  // matched exactly by the caller. smallWithL is the player's small-kana
  // setting: where the player leaves the written keys and a small kana is
  // still open, the line shows it with "l" rather than "x".
  bool Start(const QString& keys, bool smallWithL = false);
  void Stop();
  bool Following() const { return following_; }

  // Judges one typed key. A correct key is taken into the keys typed so far;
  // a wrong key changes nothing.
  bool Accept(char16_t key);

  // The keys typed so far spell the whole question.
  bool Finished() const;

  // How many units, from the first, the keys typed so far spell whole, on the
  // reading Remaining() follows; a unit whose spelling is still open (the
  // first "n" of "nn") is not done yet.
  int UnitsDone() const;

  // The keys still to type: the rest of the spelling being followed, and where
  // the keys typed so far leave several open, the one written in the keys.
  QString Remaining() const;

 private:
  // What a unit's spelling asks of the first key of the next unit.
  enum class NextRule : std::uint8_t {
    Any,
    NotVowelYN,  // a lone "n" for ん
    Same,        // a doubled consonant for っ: the next unit begins with it
    Ch,          // "t" for っ: the next unit is spelled with "ch" (matcha)
  };

  // The keys of a spelling are Head then Tail (a kana and its small kana
  // typed apart); both are empty for the doubled consonant, whose one key is
  // the next unit's first. The texts are the kana table's or keys_'s.
  struct Spelling {
    std::u16string_view Head;
    std::u16string_view Tail;
    NextRule Next = NextRule::Any;
    bool Doubles = false;
    qsizetype Size() const {
      return Doubles ? 1 : static_cast<qsizetype>(Head.size() + Tail.size());
    }
    char16_t At(qsizetype i) const {
      const auto n = static_cast<std::size_t>(i);
      return n < Head.size() ? Head[n] : Tail[n - Head.size()];
    }
  };

  // The first keys that the spellings of a unit and what follows can begin with.
  struct FirstKeys {
    std::bitset<128> Ascii;
    bool Other = false;
    bool Has(char16_t key) const { return key < 128 ? Ascii.test(key) : Other; }
  };

  struct Unit {
    std::uint32_t FirstSpelling = 0;  // in spellings_, the written one first
    std::uint32_t SpellingCount = 0;
    qsizetype Start = 0;  // of its written keys, in keys_
    FirstKeys First;
    FirstKeys Plain;  // those of First that need no doubled consonant
    bool TakesLoneN = false;  // can begin with a key that may follow a lone "n"
    bool TakesCh = false;     // can be spelled beginning with "ch"
  };

  // One way of reading the keys typed so far.
  struct Thread {
    std::int16_t UnitIndex = 0;
    std::int16_t SpellingIndex = -1;  // within the unit; -1: at its start
    std::int16_t Offset = 0;          // keys of the spelling typed
    NextRule Rule = NextRule::Any;    // asked of this unit's first key
    char16_t Need = 0;                // the key NextRule::Same asks for
    std::int16_t Deviations = 0;      // units spelled otherwise than written
  };

  const Spelling& SpellingOf(const Unit& unit, std::size_t index) const {
    return spellings_[unit.FirstSpelling + index];
  }
  // A read unit with every spelling that types it, the written one first.
  Unit UnitOf(const romaji::ReadUnit& read, bool hasNext, bool smallWithL);
  void AddSyllabicNSpellings(Unit& unit, std::u16string_view written, bool hasNext);
  void AddSmallTsuSpellings(Unit& unit, std::u16string_view written, bool smallWithL);
  void AddKanaSpellings(Unit& unit, std::u16string_view written, int entry, bool smallWithL);
  void AddSpelling(Unit& unit, std::u16string_view head, std::u16string_view tail, NextRule next);
  // Fills each unit's First, Plain, TakesLoneN and TakesCh.
  void FindFirstKeys();
  static bool Allows(NextRule rule, char16_t need, char16_t first);
  // Allows, for a whole spelling whose first key is first: NextRule::Ch asks
  // for more than the first key.
  static bool Admits(NextRule rule, char16_t need, const Spelling& spelling, char16_t first);
  bool CanFollow(std::size_t unitIndex, const Spelling& spelling, char16_t first) const;
  void Push(const Thread& thread);
  void AfterSpelling(Thread thread, const Spelling& spelling, char16_t lastKey);
  const Thread& Best() const;
  qsizetype WrittenOffset(const Thread& thread) const;
  QString Built(const Thread& thread) const;
  void Complete(QString& out, std::size_t unitIndex, NextRule rule, char16_t need) const;

  bool following_ = false;
  QString keys_;
  std::vector<Unit> units_;
  std::vector<Spelling> spellings_;
  std::vector<Thread> threads_;
  std::vector<Thread> next_;
};

}  // namespace romaflux
