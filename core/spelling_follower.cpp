#include "core/spelling_follower.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace romaflux {

namespace {

// The direct spellings of each kana, as the common input methods take them.
// Composed kana are listed with their own spellings only; a kana followed by
// its small kana (し + ゃ: "silya", "shixya") is added when a unit is built.
struct KanaRow {
  const char16_t* kana;
  const char* spellings;  // separated by '|'
};

constexpr KanaRow kKanaRows[] = {
    {u"あ", "a"},
    {u"い", "i|yi"},
    {u"う", "u|wu|whu"},
    {u"え", "e"},
    {u"お", "o"},
    {u"か", "ka|ca"},
    {u"き", "ki"},
    {u"く", "ku|cu|qu"},
    {u"け", "ke"},
    {u"こ", "ko|co"},
    {u"が", "ga"},
    {u"ぎ", "gi"},
    {u"ぐ", "gu"},
    {u"げ", "ge"},
    {u"ご", "go"},
    {u"さ", "sa"},
    {u"し", "si|shi|ci"},
    {u"す", "su"},
    {u"せ", "se|ce"},
    {u"そ", "so"},
    {u"ざ", "za"},
    {u"じ", "zi|ji"},
    {u"ず", "zu"},
    {u"ぜ", "ze"},
    {u"ぞ", "zo"},
    {u"た", "ta"},
    {u"ち", "ti|chi"},
    {u"つ", "tu|tsu"},
    {u"て", "te"},
    {u"と", "to"},
    {u"だ", "da"},
    {u"ぢ", "di"},
    {u"づ", "du"},
    {u"で", "de"},
    {u"ど", "do"},
    {u"な", "na"},
    {u"に", "ni"},
    {u"ぬ", "nu"},
    {u"ね", "ne"},
    {u"の", "no"},
    {u"は", "ha"},
    {u"ひ", "hi"},
    {u"ふ", "hu|fu"},
    {u"へ", "he"},
    {u"ほ", "ho"},
    {u"ば", "ba"},
    {u"び", "bi"},
    {u"ぶ", "bu"},
    {u"べ", "be"},
    {u"ぼ", "bo"},
    {u"ぱ", "pa"},
    {u"ぴ", "pi"},
    {u"ぷ", "pu"},
    {u"ぺ", "pe"},
    {u"ぽ", "po"},
    {u"ま", "ma"},
    {u"み", "mi"},
    {u"む", "mu"},
    {u"め", "me"},
    {u"も", "mo"},
    {u"や", "ya"},
    {u"ゆ", "yu"},
    {u"よ", "yo"},
    {u"ら", "ra"},
    {u"り", "ri"},
    {u"る", "ru"},
    {u"れ", "re"},
    {u"ろ", "ro"},
    {u"わ", "wa"},
    {u"ゐ", "wyi"},
    {u"ゑ", "wye"},
    {u"を", "wo"},
    {u"ゔ", "vu"},
    {u"ん", "nn|xn|n'"},
    {u"っ", "xtu|ltu|xtsu|ltsu"},
    // Small kana.
    {u"ぁ", "xa|la"},
    {u"ぃ", "xi|li|xyi|lyi"},
    {u"ぅ", "xu|lu"},
    {u"ぇ", "xe|le|xye|lye"},
    {u"ぉ", "xo|lo"},
    {u"ゃ", "xya|lya"},
    {u"ゅ", "xyu|lyu"},
    {u"ょ", "xyo|lyo"},
    {u"ゎ", "xwa|lwa"},
    {u"ゕ", "xka|lka"},
    {u"ゖ", "xke|lke"},
    // Composed with ゃぃゅぇょ.
    {u"きゃ", "kya"},
    {u"きぃ", "kyi"},
    {u"きゅ", "kyu"},
    {u"きぇ", "kye"},
    {u"きょ", "kyo"},
    {u"ぎゃ", "gya"},
    {u"ぎぃ", "gyi"},
    {u"ぎゅ", "gyu"},
    {u"ぎぇ", "gye"},
    {u"ぎょ", "gyo"},
    {u"しゃ", "sya|sha"},
    {u"しぃ", "syi"},
    {u"しゅ", "syu|shu"},
    {u"しぇ", "sye|she"},
    {u"しょ", "syo|sho"},
    {u"じゃ", "zya|ja|jya"},
    {u"じぃ", "zyi|jyi"},
    {u"じゅ", "zyu|ju|jyu"},
    {u"じぇ", "zye|je|jye"},
    {u"じょ", "zyo|jo|jyo"},
    {u"ちゃ", "tya|cha|cya"},
    {u"ちぃ", "tyi|cyi"},
    {u"ちゅ", "tyu|chu|cyu"},
    {u"ちぇ", "tye|che|cye"},
    {u"ちょ", "tyo|cho|cyo"},
    {u"ぢゃ", "dya"},
    {u"ぢぃ", "dyi"},
    {u"ぢゅ", "dyu"},
    {u"ぢぇ", "dye"},
    {u"ぢょ", "dyo"},
    {u"にゃ", "nya"},
    {u"にぃ", "nyi"},
    {u"にゅ", "nyu"},
    {u"にぇ", "nye"},
    {u"にょ", "nyo"},
    {u"ひゃ", "hya"},
    {u"ひぃ", "hyi"},
    {u"ひゅ", "hyu"},
    {u"ひぇ", "hye"},
    {u"ひょ", "hyo"},
    {u"びゃ", "bya"},
    {u"びぃ", "byi"},
    {u"びゅ", "byu"},
    {u"びぇ", "bye"},
    {u"びょ", "byo"},
    {u"ぴゃ", "pya"},
    {u"ぴぃ", "pyi"},
    {u"ぴゅ", "pyu"},
    {u"ぴぇ", "pye"},
    {u"ぴょ", "pyo"},
    {u"みゃ", "mya"},
    {u"みぃ", "myi"},
    {u"みゅ", "myu"},
    {u"みぇ", "mye"},
    {u"みょ", "myo"},
    {u"りゃ", "rya"},
    {u"りぃ", "ryi"},
    {u"りゅ", "ryu"},
    {u"りぇ", "rye"},
    {u"りょ", "ryo"},
    {u"ふゃ", "fya"},
    {u"ふゅ", "fyu"},
    {u"ふょ", "fyo"},
    {u"ゔゃ", "vya"},
    {u"ゔゅ", "vyu"},
    {u"ゔょ", "vyo"},
    {u"てゃ", "tha"},
    {u"てゅ", "thu"},
    {u"てょ", "tho"},
    {u"でゃ", "dha"},
    {u"でゅ", "dhu"},
    {u"でょ", "dho"},
    {u"いぇ", "ye"},
    // Composed with ぁぃぅぇぉ.
    {u"ふぁ", "fa|hwa"},
    {u"ふぃ", "fyi|fi|hwi"},
    {u"ふぇ", "fye|fe|hwe"},
    {u"ふぉ", "fo|hwo"},
    {u"ゔぁ", "va"},
    {u"ゔぃ", "vi|vyi"},
    {u"ゔぇ", "ve|vye"},
    {u"ゔぉ", "vo"},
    {u"うぁ", "wha"},
    {u"うぃ", "wi|whi"},
    {u"うぇ", "we|whe"},
    {u"うぉ", "who"},
    {u"くぁ", "qa|kwa"},
    {u"くぃ", "qi|kwi"},
    {u"くぇ", "qe|kwe"},
    {u"くぉ", "qo|kwo"},
    {u"ぐぁ", "gwa"},
    {u"ぐぃ", "gwi"},
    {u"ぐぇ", "gwe"},
    {u"ぐぉ", "gwo"},
    {u"すぁ", "swa"},
    {u"すぃ", "swi"},
    {u"すぇ", "swe"},
    {u"すぉ", "swo"},
    {u"とぁ", "twa"},
    {u"とぃ", "twi"},
    {u"とぇ", "twe"},
    {u"とぉ", "two"},
    {u"どぁ", "dwa"},
    {u"どぃ", "dwi"},
    {u"どぇ", "dwe"},
    {u"どぉ", "dwo"},
    {u"つぁ", "tsa"},
    {u"つぃ", "tsi"},
    {u"つぇ", "tse"},
    {u"つぉ", "tso"},
    {u"てぃ", "thi"},
    {u"てぇ", "the"},
    {u"でぃ", "dhi"},
    {u"でぇ", "dhe"},
    {u"とぅ", "twu"},
    {u"どぅ", "dwu"},
};

constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kSyllabicN = u'ん';
constexpr std::u16string_view kCombiningSmall = u"ぁぃぅぇぉゃゅょゎ";

// Spellings are at most four ASCII letters: one number each, so a lookup
// while reading keys needs no text of its own.
std::uint32_t SpellingKey(std::u16string_view spelling) {
  std::uint32_t key = static_cast<std::uint32_t>(spelling.size());
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    key |= static_cast<std::uint32_t>(spelling[i] & 0x7F) << (3 + 7 * i);
  }
  return key;
}
constexpr std::size_t kLongestSpelling = 4;

constexpr bool EverySpellingFitsAKey() {
  for (const KanaRow& row : kKanaRows) {
    std::size_t length = 0;
    for (const char* c = row.spellings; *c != '\0'; ++c) {
      length = *c == '|' ? 0 : length + 1;
      if (length > kLongestSpelling) return false;
    }
  }
  return true;
}
static_assert(EverySpellingFitsAKey());

struct KanaEntry {
  std::u16string kana;
  std::vector<std::u16string> spellings;
  int base = -1;  // for a composed kana: the kana and its small kana
  int small = -1;
};

struct KanaTable {
  std::vector<KanaEntry> entries;
  std::unordered_map<std::u16string, int> byKana;
  // (SpellingKey, entry) of every spelling, by its first letter, longest first.
  std::array<std::vector<std::pair<std::uint32_t, int>>, 26> byFirstLetter;
  int syllabicN = -1;
  int smallTsu = -1;
};

const KanaTable& Table() {
  static const KanaTable table = [] {
    KanaTable t;
    for (const KanaRow& row : kKanaRows) {
      const int index = static_cast<int>(t.entries.size());
      KanaEntry entry;
      entry.kana = row.kana;
      std::string_view rest = row.spellings;
      while (!rest.empty()) {
        const std::size_t bar = std::min(rest.find('|'), rest.size());
        std::u16string spelling(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(bar));
        t.byFirstLetter[static_cast<std::size_t>(spelling[0] - u'a')].emplace_back(
            SpellingKey(spelling), index);
        entry.spellings.push_back(std::move(spelling));
        rest.remove_prefix(std::min(bar + 1, rest.size()));
      }
      t.byKana.emplace(entry.kana, index);
      t.entries.push_back(std::move(entry));
    }
    for (KanaEntry& entry : t.entries) {
      if (entry.kana.size() != 2) continue;
      entry.base = t.byKana.at(entry.kana.substr(0, 1));
      entry.small = t.byKana.at(entry.kana.substr(1, 1));
    }
    for (auto& bucket : t.byFirstLetter) {
      std::stable_sort(bucket.begin(), bucket.end(), [](const auto& a, const auto& b) {
        return (a.first & 7u) > (b.first & 7u);
      });
    }
    t.syllabicN = t.byKana.at(std::u16string(1, kSyllabicN));
    t.smallTsu = t.byKana.at(std::u16string(1, kSmallTsu));
    return t;
  }();
  return table;
}

bool IsLowerLetter(char16_t c) {
  return c >= u'a' && c <= u'z';
}
bool IsVowel(char16_t c) {
  return c == u'a' || c == u'i' || c == u'u' || c == u'e' || c == u'o';
}
// A consonant whose doubling types っ: "nn" is ん instead.
bool IsDoublable(char16_t c) {
  return IsLowerLetter(c) && !IsVowel(c) && c != u'n';
}
// What may follow a lone "n" for ん without joining it into another kana
// ("n'" is ん by itself).
bool FollowsLoneN(char16_t c) {
  return !IsVowel(c) && c != u'y' && c != u'n' && c != u'\'';
}

std::u16string_view View(QStringView text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// One unit as read: its kana in the table, or -1 for a character typed as
// it stands ("-" among them), and where its keys are.
struct ReadUnit {
  int entry = -1;
  qsizetype start = 0;
  qsizetype length = 0;
};

bool ReadUnits(QStringView keys, std::vector<ReadUnit>& units) {
  const KanaTable& table = Table();
  units.clear();
  const qsizetype size = keys.size();
  for (qsizetype pos = 0; pos < size;) {
    const char16_t c = keys.at(pos).unicode();
    const char16_t next = pos + 1 < size ? keys.at(pos + 1).unicode() : u'\0';
    if (!IsLowerLetter(c)) {
      units.push_back({-1, pos, 1});
      ++pos;
    } else if (c == u'n' && (next == u'n' || (!IsVowel(next) && next != u'y'))) {
      const qsizetype length = next == u'n' || next == u'\'' ? 2 : 1;
      units.push_back({table.syllabicN, pos, length});
      pos += length;
    } else if (IsDoublable(c) && next == c) {
      units.push_back({table.smallTsu, pos, 1});
      ++pos;
    } else {
      // The keys ahead as the number of each length up to four letters; the
      // longest spelling they begin with is the unit.
      std::array<std::uint32_t, kLongestSpelling + 1> ahead{};
      for (std::size_t n = 1; n <= kLongestSpelling; ++n) {
        const qsizetype at = pos + static_cast<qsizetype>(n) - 1;
        if (at >= size || !IsLowerLetter(keys.at(at).unicode())) break;
        ahead[n] = SpellingKey(View(keys.mid(pos, static_cast<qsizetype>(n))));
      }
      qsizetype length = 0;
      for (const auto& [key, entry] : table.byFirstLetter[static_cast<std::size_t>(c - u'a')]) {
        if (ahead[key & 7u] != key) continue;
        length = static_cast<qsizetype>(key & 7u);
        units.push_back({entry, pos, length});
        break;
      }
      if (length == 0) return false;
      pos += length;
    }
  }

  // A kana and the small kana it combines with are one kana to the player,
  // who may type them together ("wi") or apart ("uli").
  std::size_t kept = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    ReadUnit unit = units[i];
    if (i + 1 < units.size() && unit.entry >= 0 && units[i + 1].entry >= 0) {
      const std::u16string& first = table.entries[static_cast<std::size_t>(unit.entry)].kana;
      const std::u16string& second =
          table.entries[static_cast<std::size_t>(units[i + 1].entry)].kana;
      if (first.size() == 1 && second.size() == 1 &&
          kCombiningSmall.find(second[0]) != std::u16string_view::npos) {
        const auto both = table.byKana.find(first + second);
        if (both != table.byKana.end()) {
          unit.entry = both->second;
          unit.length += units[i + 1].length;
          ++i;
        }
      }
    }
    units[kept++] = unit;
  }
  units.resize(kept);
  return true;
}

}  // namespace

std::optional<std::vector<KanaUnit>> ReadKanaUnits(QStringView keys) {
  std::vector<ReadUnit> read;
  if (!ReadUnits(keys, read)) return std::nullopt;
  const KanaTable& table = Table();
  std::vector<KanaUnit> units;
  for (const ReadUnit& r : read) {
    const QString written = keys.mid(r.start, r.length).toString();
    if (r.entry >= 0) {
      units.push_back(
          {QString::fromStdU16String(table.entries[static_cast<std::size_t>(r.entry)].kana),
           written, false});
    } else if (written == u"-") {
      units.push_back({QStringLiteral(u"ー"), written, false});
    } else {
      units.push_back({written, written, true});
    }
  }
  return units;
}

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
// apart with) puts its "l" spellings first for a player who types them so.
template <class Add>
void InPreferredOrder(const KanaEntry& entry, bool smallWithL, Add add) {
  const bool small = entry.kana.size() == 1 &&
                     std::u16string_view(u"ぁぃぅぇぉゃゅょゎゕゖっ").find(entry.kana[0]) !=
                         std::u16string_view::npos;
  if (!small || !smallWithL) {
    for (const std::u16string& s : entry.spellings) add(s);
    return;
  }
  for (const std::u16string& s : entry.spellings) {
    if (s.front() == u'l') add(s);
  }
  for (const std::u16string& s : entry.spellings) {
    if (s.front() != u'l') add(s);
  }
}

}  // namespace

bool SpellingFollower::Start(const QString& keys, bool smallWithL) {
  Stop();
  if (keys.isEmpty()) return false;
  static thread_local std::vector<ReadUnit> read;
  if (!ReadUnits(keys, read)) return false;

  const KanaTable& table = Table();
  keys_ = keys;
  const std::u16string_view all = View(keys_);
  for (std::size_t i = 0; i < read.size(); ++i) {
    const ReadUnit& r = read[i];
    const std::u16string_view written =
        all.substr(static_cast<std::size_t>(r.start), static_cast<std::size_t>(r.length));
    Unit unit;
    unit.FirstSpelling = static_cast<std::uint32_t>(spellings_.size());
    unit.Start = r.start;
    if (r.entry < 0) {
      AddSpelling(unit, written, {}, NextRule::Any);
    } else if (r.entry == table.syllabicN) {
      // The keys as written always count, a lone "n" at their end included.
      const bool lone = written.size() == 1;
      AddSpelling(unit, written, {},
                  lone && i + 1 < read.size() ? NextRule::NotVowelYN : NextRule::Any);
      for (const std::u16string& s : table.entries[static_cast<std::size_t>(r.entry)].spellings) {
        AddSpelling(unit, s, {}, NextRule::Any);
      }
      AddSpelling(unit, u"n", {}, NextRule::NotVowelYN);
    } else if (r.entry == table.smallTsu) {
      const bool doubled = written.size() == 1;
      const Spelling doubling{{}, {}, NextRule::Same, true};
      if (doubled) {
        spellings_.push_back(doubling);
        ++unit.SpellingCount;
      }
      InPreferredOrder(table.entries[static_cast<std::size_t>(r.entry)], smallWithL,
                       [&](const std::u16string& s) { AddSpelling(unit, s, {}, NextRule::Any); });
      if (!doubled) {
        spellings_.push_back(doubling);
        ++unit.SpellingCount;
      }
      // Input methods take "t" for っ before a "ch" spelling ("matcha").
      AddSpelling(unit, u"t", {}, NextRule::Ch);
    } else {
      const KanaEntry& entry = table.entries[static_cast<std::size_t>(r.entry)];
      AddSpelling(unit, written, {}, NextRule::Any);
      InPreferredOrder(entry, smallWithL,
                       [&](const std::u16string& s) { AddSpelling(unit, s, {}, NextRule::Any); });
      if (entry.base >= 0) {
        for (const std::u16string& b :
             table.entries[static_cast<std::size_t>(entry.base)].spellings) {
          InPreferredOrder(table.entries[static_cast<std::size_t>(entry.small)], smallWithL,
                           [&](const std::u16string& t) { AddSpelling(unit, b, t, NextRule::Any); });
        }
      }
    }
    units_.push_back(unit);
  }

  // Which first keys each unit can take, from the last unit back, so that a
  // key is only accepted when the rest of the question can still be typed.
  static const std::bitset<128> loneNFollowers = [] {
    std::bitset<128> followers;
    for (char16_t c = 0; c < 128; ++c) followers.set(c, FollowsLoneN(c));
    return followers;
  }();
  for (std::size_t i = units_.size(); i-- > 0;) {
    Unit& unit = units_[i];
    for (std::size_t a = 0; a < unit.SpellingCount; ++a) {
      const Spelling& s = SpellingOf(unit, a);
      if (s.Doubles) {
        if (i + 1 == units_.size()) continue;
        for (char16_t c = u'a'; c <= u'z'; ++c) {
          if (IsDoublable(c) && units_[i + 1].First.Has(c)) unit.First.Ascii.set(c);
        }
      } else if (CanFollow(i, s, s.At(0))) {
        const char16_t c = s.At(0);
        if (c < 128) {
          unit.First.Ascii.set(c);
        } else {
          unit.First.Other = true;
        }
      }
    }
    unit.TakesLoneN = unit.First.Other || (unit.First.Ascii & loneNFollowers).any();
    // Only a unit that can begin with "c" can begin with "ch"; most cannot.
    if (unit.First.Ascii.test(u'c')) {
      for (std::size_t a = 0; a < unit.SpellingCount && !unit.TakesCh; ++a) {
        const Spelling& s = SpellingOf(unit, a);
        unit.TakesCh = Admits(NextRule::Ch, u'\0', s, u'c') && CanFollow(i, s, u'c');
      }
    }
  }

  threads_.push_back(Thread{});
  following_ = true;
  return true;
}

void SpellingFollower::Stop() {
  following_ = false;
  keys_.clear();
  units_.clear();
  spellings_.clear();
  threads_.clear();
}

bool SpellingFollower::Allows(NextRule rule, char16_t need, char16_t first) {
  switch (rule) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN:
      return FollowsLoneN(first);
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

bool SpellingFollower::CanFollow(std::size_t unitIndex, const Spelling& spelling,
                                 char16_t first) const {
  const bool hasNext = unitIndex + 1 < units_.size();
  switch (spelling.Next) {
    case NextRule::Any:
      return true;
    case NextRule::NotVowelYN:
      return hasNext && units_[unitIndex + 1].TakesLoneN;
    case NextRule::Same:
      return hasNext && IsDoublable(first) && units_[unitIndex + 1].First.Has(first);
    case NextRule::Ch:
      return hasNext && units_[unitIndex + 1].TakesCh;
  }
  return false;
}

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
    if (index >= count) continue;
    const Unit& unit = units_[index];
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
      if (t.Rule == NextRule::Ch && !Admits(t.Rule, t.Need, s, key)) continue;
      if (!CanFollow(index, s, key)) continue;
      Thread chosen = t;
      chosen.SpellingIndex = static_cast<std::int16_t>(a);
      chosen.Offset = 1;
      if (a != 0) chosen.Deviations = static_cast<std::int16_t>(chosen.Deviations + 1);
      if (s.Size() == 1) {
        AfterSpelling(chosen, s, key);
      } else {
        Push(chosen);
      }
    }
  }
  if (next_.empty()) return false;
  std::swap(threads_, next_);
  return true;
}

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
        first = need;
      } else {
        first = u'\0';
        const Unit& next = units_[j + 1 < units_.size() ? j + 1 : j];
        const char16_t written = keys_.at(next.Start).unicode();
        if (IsDoublable(written) && next.First.Has(written)) {
          first = written;
        } else {
          for (char16_t c = u'a'; c <= u'z' && first == u'\0'; ++c) {
            if (IsDoublable(c) && next.First.Has(c)) first = c;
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
    rule = chosen->Next;
    need = chosen->Doubles ? first : u'\0';
  }
}

}  // namespace romaflux
